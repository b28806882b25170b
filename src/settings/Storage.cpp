#include "settings/Storage.h"

#include "platform/AtomicFileWriter.h"
#include "platform/SystemUtils.h"

#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "platform/TextRules.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <SimpleIni.h>

#include <algorithm>
#include <string>

// SimpleIni's CSimpleIniA compares section and key names without regard to ASCII letter case,
// as INI files always have. It holds the file's bytes; the store speaks UTF-8 to it.
struct TIniDocument : CSimpleIniA
{
    TIniDocument()
        : CSimpleIniA(/*a_bIsUtf8=*/true)
    {
        SetSpaces(false);
    }
};

namespace {

const char MainSection[] = "main";

// A hand-edited count must not make a read allocate without bound; no list the program
// keeps comes near this.
constexpr int MaxListItems = 65536;

QByteArray ListSection(QStringView key)
{
    return QByteArrayLiteral("main_") + key.toUtf8();
}

enum class TFileState { Missing, Read, Unreadable };

// The program keeps a few kilobytes here; a file far larger is not the program's, and
// reading it whole at every start would cost its size in memory and time.
constexpr qint64 MaxSettingsFileSize = qint64{4} * 1024 * 1024;

// Only a regular file of a sensible size is read: opening a pipe or a device left under the
// settings name would block the program or read without end.
TFileState ReadSettingsFile(const QString& fileName, QByteArray& bytes)
{
    if (!QFileInfo::exists(fileName))
        return TFileState::Missing;
    return ReadRegularFile(fileName, MaxSettingsFileSize, bytes) ? TFileState::Read
                                                                 : TFileState::Unreadable;
}

// The blanks that the INI reader skips around names and values. Other white space counts as
// text to it: "\v[other]" is no header but a line without "=", which it drops.
QStringView TrimSpacesAndTabs(QStringView line)
{
    while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t'))
        line = line.sliced(1);
    while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
        line.chop(1);
    return line;
}

// Every line a section header, a key with its value, a comment or blank, all in UTF-8. The
// INI reader drops other lines without a word; writing the file back would lose them.
bool ParsesCleanly(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (bytes.contains('\0'))
        return false;
    // The reader skips one byte-order mark, as above; a second one starts the first line.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    // The INI reader ends a line at a lone CR too: "[main]\rnote\rlanguage=fr" is three
    // lines to it, and the note would be dropped.
    text.replace(u'\r', u'\n');
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        line = TrimSpacesAndTabs(line);
        // The reader takes a line that starts with "[" as a header up to its first "]" and
        // drops the rest of the line, "key=value" after it too. A key must not start with a
        // byte-order mark: written back first in the file, the reader would take it for the
        // file's mark and lose it.
        const bool header = line.startsWith(u'[');
        const bool clean = line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')
                           || (header && line.indexOf(u']') == line.size() - 1)
                           || (!header && !line.startsWith(u'\uFEFF') && line.indexOf(u'=') > 0);
        if (!clean)
            return false;
    }
    return true;
}

// The comment lines after the last key or header, each ended by a line feed; empty when no
// comment follows one. (Comments before the first key or header the reader keeps itself.)
std::string TrailingComments(QByteArray bytes)
{
    const QList<QByteArray> lines = bytes.replace('\r', '\n').split('\n');
    std::string comments;
    bool afterEntry = false;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        const bool comment = trimmed.startsWith(';') || trimmed.startsWith('#');
        if (!trimmed.isEmpty() && !comment) {
            comments.clear();
            afterEntry = true;
        } else if (comment && afterEntry) {
            comments += trimmed.toStdString() + '\n';
        }
    }
    return comments;
}

bool ReplaceFile(const QString& fileName, const std::string& contents)
{
    TAtomicFileWriter file(fileName);
    return file.Write(QByteArrayView(contents.data(), qsizetype(contents.size()))) && file.Commit();
}

bool ParseInteger(QStringView text, int& value)
{
    bool ok = false;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        const QStringView digits = text.mid(2);
        const bool hexDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        // Eight hex digits are the full 32 bits: 0xFFFFFFFF reads as -1.
        if (!hexDigits || digits.isEmpty() || digits.size() > 8)
            return false;
        value = int(digits.toUInt(&ok, 16));
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok;
}

// The user's short date notation names day, month and year with the letters d, m and y in
// either case; everything else in it is literal text, quotes aside. The year is always written with
// four digits: a two-digit year ("M/d/yy") would come back in the wrong century.
QString QtDateFormat(QStringView notation)
{
    QString format;
    QString literal;
    const auto endLiteral = [&format, &literal] {
        if (!literal.isEmpty())
            format.append(u'\'' + literal + u'\'');
        literal.clear();
    };
    for (qsizetype i = 0; i < notation.size(); ++i) {
        const QChar c = notation[i];
        const QChar letter = c.toLower();
        if (letter == u'y' || letter == u'd' || letter == u'm')
            endLiteral();
        if (letter == u'y') {
            if (i == 0 || notation[i - 1].toLower() != u'y')
                format.append(u"yyyy");
        } else if (letter == u'd') {
            format.append(letter);
        } else if (letter == u'm') {
            format.append(u'M');
        } else if (c != u'\'') {
            literal.append(c);
        }
    }
    endLiteral();
    return format;
}

bool DateInRange(TDate date)
{
    TDate first = 0;
    TDate last = 0;
    TryEncodeDate(1, 1, 1, first);
    TryEncodeDate(9999, 12, 31, last);
    return date >= first && date < last + 1;
}

QString RoamingFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// An older installation may have left the file directly in the roaming folder; it is used
// where it is. Otherwise the file lives in the maker's folder.
QString SettingsFileName(const QDir& roaming, const QString& fileName)
{
    if (QFileInfo(roaming.filePath(fileName)).isFile())
        return roaming.filePath(fileName);
    const QString makerFolder = roaming.filePath(u"Tamberlin"_qs);
    QDir().mkpath(makerFolder);
    return QDir(makerFolder).filePath(fileName);
}

} // namespace

TStorage::TStorage() = default;

TStorage::~TStorage()
{
    Close();
}

void TStorage::AssignFile(const QString& fileName)
{
    Close();
    FIniFileName = fileName;
    if (fileName.isEmpty())
        return;
    FIni = std::make_unique<TIniDocument>();
    QByteArray bytes;
    const TFileState state = ReadSettingsFile(fileName, bytes);
    FUnreadable = state == TFileState::Unreadable
                  || (state == TFileState::Read
                      && (!ParsesCleanly(bytes)
                          || FIni->LoadData(bytes.constData(), size_t(bytes.size())) < 0));
    if (FUnreadable)
        FIni->Reset();
    else if (state == TFileState::Read)
        FTrailingComments = TrailingComments(bytes);
    Flush();
}

QString TStorage::StorageFolder() const
{
    return FIniFileName.left(FIniFileName.lastIndexOf(u'/') + 1);
}

void TStorage::Close()
{
    Flush();
    FIni.reset();
    FTrailingComments.clear();
    FUnsaved = false;
    FUnreadable = false;
}

void TStorage::Flush()
{
    if (!FIni || !FUnsaved || FUnreadable)
        return;
    std::string contents;
    if (FIni->Save(contents) >= 0 && ReplaceFile(FIniFileName, contents + FTrailingComments))
        FUnsaved = false;
}

void TStorage::Reload()
{
    const QString fileName = FIniFileName;
    AssignFile(fileName);
}

const char* TStorage::RawValue(const char* section, QStringView key) const
{
    return FIni ? FIni->GetValue(section, key.toUtf8().constData()) : nullptr;
}

void TStorage::SetValue(const char* section, QStringView key, QStringView value)
{
    FIni->SetValue(section, key.toUtf8().constData(), FirstLine(value).toUtf8().constData());
}

void TStorage::ChangedAndFlush()
{
    FUnsaved = true;
    Flush();
}

bool TStorage::ValueStored(QStringView key) const
{
    return RawValue(MainSection, key) != nullptr;
}

QString TStorage::ReadString(QStringView key, const QString& defaultValue) const
{
    const char* raw = RawValue(MainSection, key);
    return raw ? TrimBlank(QString::fromUtf8(raw)).toString() : defaultValue;
}

void TStorage::WriteString(QStringView key, const QString& value)
{
    if (!FIni)
        return;
    SetValue(MainSection, key, value);
    ChangedAndFlush();
}

int TStorage::ReadInteger(QStringView key, int defaultValue) const
{
    int value = 0;
    return ParseInteger(ReadString(key, QString()), value) ? value : defaultValue;
}

void TStorage::WriteInteger(QStringView key, int value)
{
    WriteString(key, QString::number(value));
}

bool TStorage::ReadBoolean(QStringView key, bool defaultValue) const
{
    return ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

void TStorage::WriteBoolean(QStringView key, bool value)
{
    WriteInteger(key, value ? 1 : 0);
}

TDate TStorage::ReadDate(QStringView key, TDate defaultValue) const
{
    const QString format = QtDateFormat(TRegionalSettings::Current().ShortDateFormat);
    const QDate date = QDate::fromString(ReadString(key, QString()), format);
    TDate result = 0;
    return date.isValid() && TryEncodeDate(date.year(), date.month(), date.day(), result)
               ? result
               : defaultValue;
}

void TStorage::WriteDate(QStringView key, TDate value)
{
    if (!DateInRange(value))
        return;
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(value, year, month, day);
    const QString format = QtDateFormat(TRegionalSettings::Current().ShortDateFormat);
    WriteString(key, QDate(year, month, day).toString(format));
}

double TStorage::ReadFloat(QStringView key, double defaultValue) const
{
    const QChar separator = TRegionalSettings::Current().DecimalSeparator;
    QString text = ReadString(key, QString());
    if (separator != u'.') {
        if (text.contains(u'.'))
            return defaultValue;
        text.replace(separator, u'.');
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : defaultValue;
}

void TStorage::WriteFloat(QStringView key, double value)
{
    const QChar separator = TRegionalSettings::Current().DecimalSeparator;
    WriteString(key, QString::number(value, 'g', 15).replace(u'.', separator));
}

void TStorage::ReadStringList(QStringView key, QStringList& list) const
{
    if (!FIni)
        return;
    list.clear();
    const int count = std::min(ReadInteger(key, 0), MaxListItems);
    const QByteArray section = ListSection(key);
    for (int i = 0; i < count; ++i) {
        const char* raw = RawValue(section.constData(), QString::number(i));
        list.append(raw ? TrimBlank(QString::fromUtf8(raw)).toString() : QString());
    }
}

void TStorage::WriteStringList(QStringView key, const QStringList& list)
{
    if (!FIni)
        return;
    if (list.isEmpty())
        FIni->Delete(MainSection, key.toUtf8().constData());
    else
        SetValue(MainSection, key, QString::number(list.size()));
    const QByteArray section = ListSection(key);
    FIni->Delete(section.constData(), nullptr);
    for (qsizetype i = 0; i < list.size(); ++i)
        SetValue(section.constData(), QString::number(i), list.at(i));
    ChangedAndFlush();
}

void TStorage::DeleteValue(QStringView key)
{
    if (!FIni)
        return;
    FIni->Delete(MainSection, key.toUtf8().constData());
    ChangedAndFlush();
}

TStorage& AppStorage()
{
    static TStorage storage;
    return storage;
}

TStorage& CompanyStorage()
{
    static TStorage storage;
    return storage;
}

void InitSettingsFiles(const QString& productName)
{
    const QString roaming = RoamingFolder();
    // A relative folder (from a relative XDG_CONFIG_HOME) would put the files wherever the
    // program happens to start; without a folder the stores keep no file.
    if (QDir::isRelativePath(roaming)) {
        AppStorage().AssignFile(QString());
        CompanyStorage().AssignFile(QString());
        return;
    }
    const QDir folder(roaming);
    AppStorage().AssignFile(SettingsFileName(folder, productName + u".ini"_qs));
    CompanyStorage().AssignFile(SettingsFileName(folder, u"tamberlin.ini"_qs));
}
