#pragma once

#include "platform/DayNumbers.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

struct TIniDocument;

// A small key/value store over one INI file. Every value lives in the section "main"; a
// string list under key K keeps its count in main/K and its items under 0, 1, ... in the
// section "main_K". Section and key names are compared without regard to letter case.
//
// A file that exists but cannot be read, is larger than a few megabytes, or does not parse
// cleanly (another encoding than UTF-8, a line that is no section, key or comment), is left
// alone: its values give their defaults and it is never written, so that nothing the user
// keeps in it is lost.
//
// Every write is on disk when the call returns: the whole file is written to a temporary
// file beside it and renamed over it, so a failed write (full disk, read-only folder) leaves
// the previous file as it was. Failures are silent: a missing file, key or unreadable value
// gives the caller's default, and a write that cannot be saved is tried again at the next
// write or flush. With no file assigned, reads give their defaults and writes do nothing.
class TStorage
{
public:
    TStorage();
    // Flushes, then releases the file.
    ~TStorage();

    TStorage(const TStorage&) = delete;
    TStorage& operator=(const TStorage&) = delete;

    // Closes any open file and reads the named one; the file itself is created by the first
    // write. An empty name leaves the store with no file.
    void AssignFile(const QString& fileName);
    const QString& FileName() const { return FIniFileName; }
    // True when the assigned file exists but could not be read or understood.
    bool Unreadable() const { return FUnreadable; }
    // The folder of the file with a trailing "/", empty with no file.
    QString StorageFolder() const;

    // Surrounding blanks are not kept; a line break ends the stored text, so that a value
    // can never add lines (and with them keys) to the file.
    QString ReadString(QStringView key, const QString& defaultValue) const;
    void WriteString(QStringView key, const QString& value);
    // Decimal, or hexadecimal after "0x"; anything else gives the default.
    int ReadInteger(QStringView key, int defaultValue) const;
    void WriteInteger(QStringView key, int value);
    // Stored as 1 or 0 and read as an integer, non-zero being true.
    bool ReadBoolean(QStringView key, bool defaultValue) const;
    void WriteBoolean(QStringView key, bool value);
    // In the user's short date format; a date outside the years 1 to 9999 is not written.
    TDate ReadDate(QStringView key, TDate defaultValue) const;
    void WriteDate(QStringView key, TDate value);
    // With the user's decimal separator.
    double ReadFloat(QStringView key, double defaultValue) const;
    void WriteFloat(QStringView key, double value);
    // Replaces the list's contents; leaves it as it is when no file is assigned. Callers
    // that want to keep their own list when none is stored check ValueStored first.
    void ReadStringList(QStringView key, QStringList& list) const;
    // An empty list removes the count key and the item section.
    void WriteStringList(QStringView key, const QStringList& list);

    // True when main/key exists, also with an empty value.
    bool ValueStored(QStringView key) const;
    void DeleteValue(QStringView key);

    // Writes any change that has not reached the file yet.
    void Flush();
    // Closes the file and reads it again under the same name.
    void Reload();

private:
    void Close();
    const char* RawValue(const char* section, QStringView key) const;
    void SetValue(const char* section, QStringView key, QStringView value);
    void ChangedAndFlush();

    QString FIniFileName;
    std::unique_ptr<TIniDocument> FIni;
    // The comments after the last key or header: the INI reader keeps a comment only with the
    // key or header below it, and would drop these when the file is written back.
    std::string FTrailingComments;
    // Changes that have not reached the file yet.
    bool FUnsaved = false;
    // The name exists but is not a regular file that could be read and understood (a
    // folder, a pipe, a file without read permission, a file that does not parse): its
    // contents are unknown, so it is never replaced.
    bool FUnreadable = false;
};

// The application store: this product's own settings.
TStorage& AppStorage();
// The maker-wide store, which holds no key of this program.
TStorage& CompanyStorage();

// Assigns both stores their files under the user's roaming configuration folder A: the
// application file A/<productName>.ini and the company file A/tamberlin.ini when they exist
// directly in A (left by an older installation), otherwise the same names in the maker's
// folder A/Tamberlin/, which is created when missing. The two choices are independent.
void InitSettingsFiles(const QString& productName);
