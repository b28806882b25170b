/*
 * Keeps the entries in a vector and maps each name's key to a position in it. Add and Find both
 * build the key with IndexKey, so a change there affects stored and requested names alike.
 */
#include "update/ZipEntries.h"

namespace {

QString AsciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        // Letters outside A to Z keep their case, so "Ä" and "ä" remain different names.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

QString IndexKey(const QString& name)
{
    return AsciiLower(NormalizeZipName(name));
}

} // namespace

QString NormalizeZipName(const QString& name)
{
    QString normal = name;
    normal.replace(u'\\', u'/');
    // This relies on the slashes being replaced already: "C:\lang\de.txt" is now "C:/lang/de.txt",
    // the match is at 1, and removing 3 characters leaves "lang/de.txt".
    const qsizetype drive = normal.indexOf(u":/"_qs, 1);
    if (drive > 0)
        normal.remove(0, drive + 2);
    if (normal.startsWith(u'/'))
        normal.remove(0, 1);
    return normal;
}

TZipEntry::TZipEntry(const TCentralDirectoryFile& cdFile, const TLocalFile& lFile)
    : FCdFile(cdFile),
      FLFile(lFile)
{
}

QString TZipEntry::ZipFileName() const
{
    return NormalizeZipName(FCdFile.FFileName);
}

bool TZipEntry::IsFolder() const
{
    return (FCdFile.FExternalFileAttributes & TCentralDirectoryFile::FolderAttribute) != 0;
}

TCompressionMethod TZipEntry::CompressionMethod() const
{
    return TCompressionMethod(FCdFile.FCompressionMethod & 0xFF);
}

void TZipEntries::Add(std::unique_ptr<TZipEntry> entry)
{
    // Count() is the position that push_back is about to fill, so the name is indexed first, while
    // entry still owns its object.
    FNameIndex.insert(IndexKey(entry->FileName()), Count());
    FIndexItem.push_back(std::move(entry));
}

const TZipEntry* TZipEntries::Find(const QString& fileName) const
{
    const auto found = FNameIndex.constFind(IndexKey(fileName));
    return found == FNameIndex.cend() ? nullptr : FIndexItem[size_t(*found)].get();
}

qint32 TZipEntries::GetUncompressedSize(const QString& fileName) const
{
    const TZipEntry* entry = Find(fileName);
    return entry ? qint32(entry->CdFile().FUnCompressedSize) : 0;
}
