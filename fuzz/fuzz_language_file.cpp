#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageFile.h"
#include "i18n/StoredLanguage.h"
#include "i18n/Translatable.h"
#include "i18n/TranslationRows.h"
#include "platform/TextRules.h"
#include "settings/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool HoldsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A window that keeps what the translator hands it.
class TRecordingWindow : public ITranslatable
{
public:
    explicit TRecordingWindow(const QString& section)
        : FSection(section)
    {
    }

    void Translate(quint16 iKey, const QString& value) override
    {
        Keys << iKey;
        // A text goes onto a label or a menu as it is: it must not bring line breaks or the
        // blanks the file has around it.
        Check(!HoldsLineBreak(value) && TrimBlank(value).size() == value.size());
    }
    QString GetTranslateSectionName() const override { return FSection; }
    void PostTranslate() override { ++PostTranslates; }

    QList<quint16> Keys;
    int PostTranslates = 0;

private:
    QString FSection;
};

// The key that a plain decimal entry name must give.
int PlainKey(const QString& line)
{
    const QString name = EntryNameOf(line);
    if (name.isEmpty() || name.size() > 5)
        return -1;
    for (QChar c : name) {
        if (!IsAsciiDigit(c))
            return -1;
    }
    const int key = name.toInt();
    return key <= 0xFFFF ? key : -1;
}

// Each window gets every entry of its section (or of the default section) once, in file
// order, and one PostTranslate.
void CheckWindow(TCorvaneTranslator& translator, const QList<TLanguageSection>& sections,
                 const QString& section)
{
    TRecordingWindow window(section);
    translator.Translate(&window);
    translator.RemoveForm(&window);
    Check(window.PostTranslates == 1);
    const QStringList entries = EntriesOfSection(sections, section);
    Check(window.Keys.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int plain = PlainKey(entries[i]);
        if (plain >= 0 && entries[i].contains(u'='))
            Check(window.Keys[i] == plain);
    }
}

// The translation editor shows the lines beside a reference and saves them; a save without
// an edit must give back the very lines it was shown.
void CheckEditor(TCorvaneTranslator& translator, const QStringList& lines, const QString& savedCode)
{
    static const QStringList reference = [&translator] {
        QStringList english;
        Check(translator.GetLanguageFile(u"en"_qs, english) && !english.isEmpty());
        return english;
    }();
    const QList<TTranslationRow> rows = BuildTranslationRows(lines, reference);
    Check(rows.size() == lines.size());
    for (const TTranslationRow& row : rows)
        Check(!row.IsEntry || !row.Name.contains(u'='));
    Check(TranslationRowLines(rows) == lines);
    Check(TranslationRowLines(BuildTranslationRows(reference, lines)) == reference);

    const QString saved = translator.GetFileName(savedCode, translator.GetPathToWrite());
    Check(SaveLanguageLines(saved, TranslationRowLines(rows)));
    QStringList reread;
    Check(translator.GetLanguageFile(savedCode, reread));
    Check(reread == lines);
}

} // namespace

// The input is a user's own language file, which wins over the built-in German text. It is
// read the way the program starts (stored language, user folder first), then goes through
// the column headers, windows of several sections and the translation editor.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Files on tmpfs where there is one: the editor's save goes to the disk every time.
    static const QTemporaryDir folder(
        (QFileInfo(u"/dev/shm"_qs).isWritable() ? u"/dev/shm"_qs : QDir::tempPath())
        + u"/ravelle-fuzz-XXXXXX"_qs);
    static TStorage settings;
    static const QString languageFolder = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(u"config"_qs)));
        QDir().mkpath(folder.filePath(u"config"_qs));
        QFile stored(folder.filePath(u"config/settings.ini"_qs));
        if (stored.open(QIODevice::WriteOnly))
            stored.write("[main]\nlanguage=de\n");
        stored.close();
        settings.AssignFile(stored.fileName());
        SetTranslatorAppName(u"Ravelle"_qs);
        return UserLanguageFolder(u"Ravelle"_qs);
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile file(languageFolder + u"de.lng"_qs);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    TCorvaneTranslator& translator = UseStoredLanguage(settings);
    Check(translator.Language() == u"de"_qs);
    Check(translator.GetTranslationType() == TTranlationLanguageFileType::tlftFile);
    TranslateColumnHeaders(translator);

    QStringList lines;
    Check(translator.GetLanguageFile(QString(), lines));
    Check(lines == SplitLanguageText(bytes));
    for (const QString& line : lines)
        Check(!HoldsLineBreak(line));
    const QList<TLanguageSection> sections = ParseLanguageLines(lines);
    for (const QString& section : {u"TfmMain"_qs, u"tfmabout"_qs, u"TfmSelfTranslate"_qs,
                                   DefaultSectionName.toString(), QString()})
        CheckWindow(translator, sections, section);
    CheckEditor(translator, lines, u"xx"_qs);
    return 0;
}
