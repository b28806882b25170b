#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "platform/DayNumbers.h"
#include "platform/TextRules.h"
#include "recognize/RegionalSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Sections and their keys with values, as a person reading the file sees them: names
// without regard to ASCII letter case, the last of two equal keys in force.
using TIniModel = QMap<QByteArray, QMap<QByteArray, QByteArray>>;

QByteArray TrimSpaces(QByteArray text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.sliced(begin, end - begin);
}

// Reads the file the way a person does in an editor: CR, LF and CR LF each end a line,
// spaces and tabs around names and values do not count. False when some line is none of
// blank, comment, section header or key with its value, so that writing the file anew could
// not keep it.
bool ReadModel(QByteArray bytes, TIniModel& model)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QByteArray section;
    for (QByteArray line : bytes.replace('\r', '\n').split('\n')) {
        line = TrimSpaces(line);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.indexOf(']') != line.size() - 1)
                return false;
            section = TrimSpaces(line.sliced(1, line.size() - 2)).toLower();
            model[section];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return false;
        model[section][TrimSpaces(line.left(equals)).toLower()] =
            TrimSpaces(line.sliced(equals + 1));
    }
    // A header with no name and no key under it holds nothing.
    if (model.value(QByteArray()).isEmpty())
        model.remove(QByteArray());
    return true;
}

QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value read from the store never carries a line break or surrounding blanks.
void CheckClean(const QString& value)
{
    Check(!value.contains(u'\n') && !value.contains(u'\r'));
    Check(TrimBlank(value).size() == value.size());
}

template <typename T>
void CheckText(const TStorage& storage, const TSettingKey<T>& key, const TIniModel& model)
{
    const QString missing = u"\u2400absent"_qs;
    const QString value = storage.ReadString(key.Name, missing);
    if (value != missing)
        CheckClean(value);
    const QMap<QByteArray, QByteArray> main = model.value("main");
    const QByteArray name = key.Name.toUtf8().toLower();
    Check(value
          == (main.contains(name) ? TrimBlank(QString::fromUtf8(main.value(name))).toString()
                                  : missing));
}

void CheckList(const TStorage& storage, const TSettingKey<QStringList>& key)
{
    const QStringList list = ReadSetting(storage, key);
    if (!storage.ValueStored(key.Name)) {
        Check(list == key.Default);
        return;
    }
    const int count = storage.ReadInteger(key.Name, 0);
    Check(list.size() == qBound(0, count, 65536));
    for (const QString& item : list)
        CheckClean(item);
}

// Every key the program reads, the way it reads it; each read must give what model says.
void ReadEveryKey(const TStorage& storage, const TIniModel& model)
{
    using namespace SettingsKey;
    for (const TSettingKey<QStringView>* key : {&Installed, &Language, &LoadPath, &SavePath,
                                                &CurrencyFormat, &SharesFormat, &DateFormat}) {
        CheckText(storage, *key, model);
        CheckClean(ReadSetting(storage, *key));
    }
    for (const TSettingKey<bool>* key :
         {&OpenAfterSave, &CleanForQuotes, &FixReferences, &CsvFormulaGuard, &QifDateWholeFile,
          &SplitAmounts, &Maximized}) {
        CheckText(storage, *key, model);
        ReadSetting(storage, *key);
    }
    for (const TSettingKey<int>* key :
         {&InputDateFormat, &FormTop, &FormLeft, &FormWidth, &FormHeight}) {
        CheckText(storage, *key, model);
        ReadSetting(storage, *key, -7);
    }
    for (int systemOrder = 0; systemOrder < 3; ++systemOrder) {
        const int order = ReadInputDateFormat(storage, systemOrder);
        Check(order >= 0 && order <= 2);
    }
    for (const TSettingKey<QStringList>* key :
         {&CurrencyFormatList, &SharesFormatList, &DateFormatList})
        CheckList(storage, *key);

    TDate first = 0;
    TDate last = 0;
    TryEncodeDate(1, 1, 1, first);
    TryEncodeDate(9999, 12, 31, last);
    const TDate date = storage.ReadDate(Installed, -1e9);
    Check(date == -1e9 || (date >= first && date <= last));
    storage.ReadFloat(Installed, 0);
}

// The stored language picks the text of the column headers, as the command line does.
void UseLanguage(const TStorage& storage, const QString& programFolder)
{
    static TCorvaneTranslator translator(u"Ravelle"_qs, programFolder, QLocale::c());
    translator.SetLanguage(ReadSetting(storage, SettingsKey::Language, u"default"_qs));
    TranslateColumnHeaders(translator);
}

} // namespace

// The input is the settings file as the user left it. It goes where the program looks for
// it, is read through the program's start-up, every key is read, and then the first run's
// write goes through the store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Files on tmpfs where there is one: every write of the store goes to the disk.
    static const QTemporaryDir folder(
        (QFileInfo(u"/dev/shm"_qs).isWritable() ? u"/dev/shm"_qs : QDir::tempPath())
        + u"/ravelle-fuzz-XXXXXX"_qs);
    static const bool prepared = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(u"config"_qs)));
        QDir().mkpath(folder.filePath(u"config/Tamberlin"_qs));
        QDir().mkpath(folder.filePath(u"program"_qs));
        TRegionalSettings::SetCurrent(TRegionalSettings());
        return true;
    }();
    Q_UNUSED(prepared);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString fileName = folder.filePath(u"config/Tamberlin/Ravelle.ini"_qs);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    InitSettingsFiles(u"Ravelle"_qs);
    TStorage& storage = AppStorage();
    Check(storage.FileName() == fileName);
    TIniModel model;
    const bool understood = ReadModel(bytes, model);
    // The store may refuse more than a reader would, never less: what it takes in, it must
    // be able to write back.
    const bool accepted = !storage.Unreadable();
    if (accepted)
        Check(understood);
    // A refused file gives every key its default.
    static const TIniModel nothing;
    ReadEveryKey(storage, accepted ? model : nothing);
    UseLanguage(storage, folder.filePath(u"program"_qs));

    WriteSetting(storage, SettingsKey::Installed, u"45000"_qs);
    const QByteArray after = FileBytes(fileName);
    if (!accepted) {
        Check(after == bytes);
        return 0;
    }
    // Written anew, the file says what it said before, with the one change.
    model["main"]["installed"] = "45000";
    TIniModel rewritten;
    Check(ReadModel(after, rewritten));
    Check(rewritten == model);
    return 0;
}
