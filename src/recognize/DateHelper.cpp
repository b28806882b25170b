#include "recognize/DateHelper.h"

#include "platform/Clock.h"
#include "platform/DayNumbers.h"
#include "recognize/MatchHelper.h"
#include "recognize/RegionalSettings.h"
#include "platform/TextRules.h"

#include <array>
#include <climits>

namespace {

// Dates read from free text carry this time of day, so that a day never slips into its
// neighbour when a viewer shifts it by a time zone.
constexpr double ThirteenHours = 780.0 / 1440.0;

// ---- Module state -------------------------------------------------------------------------

int SystemYear()
{
    return TClock::Today().year();
}

QString PreferredFrom(QStringView systemFormat)
{
    const QStringView trimmed = TrimBlank(systemFormat);
    if (!trimmed.isEmpty() && (trimmed[0] == u'Y' || trimmed[0] == u'y'))
        return u"M/D/Y"_qs;
    return systemFormat.toString();
}

struct TDateModule
{
    int StartUpYear = SystemYear();
    QString PreferredFormat = PreferredFrom(TRegionalSettings::Current().ShortDateFormat);
    QStringList Separators;
    QChar SeparatorsBuiltFor;
};

TDateModule& Module()
{
    static TDateModule module;
    return module;
}

// Where day, month and year stand in one of the default orders.
struct TOrderPositions
{
    int Day = 0;
    int Month = 0;
    int Year = 0;
};

const std::array<TOrderPositions, 3>& OrderPositions()
{
    static const std::array<TOrderPositions, 3> positions = [] {
        std::array<TOrderPositions, 3> result;
        const QStringList& orders = TDateHelper::GetDefaultDateFormats();
        for (size_t i = 0; i < result.size(); ++i) {
            const QStringList parts = orders[qsizetype(i)].split(u'/');
            for (int p = 0; p < int(parts.size()); ++p) {
                if (parts[p].startsWith(u'd'))
                    result[i].Day = p;
                else if (parts[p].startsWith(u'm'))
                    result[i].Month = p;
                else if (parts[p].startsWith(u'y'))
                    result[i].Year = p;
            }
        }
        return result;
    }();
    return positions;
}

// ---- Small text rules ---------------------------------------------------------------------

// An optional sign and ASCII digits; a value beyond the int range is no number either.
bool ToNumber(QStringView text, int& value)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        i = 1;
    if (i == text.size())
        return false;
    long long result = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
        result = result * 10 + (text[i].unicode() - u'0');
        if (result > INT_MAX)
            return false;
    }
    value = int(negative ? -result : result);
    return true;
}

int NumberOrZero(QStringView text)
{
    int value = 0;
    return ToNumber(text, value) ? value : 0;
}

void ReplaceFirst(QString& s, QStringView what, QStringView with)
{
    const qsizetype at = s.indexOf(what);
    if (at >= 0)
        s.replace(at, what.size(), with.data(), with.size());
}

void RemoveFirst(QString& s, QStringView what)
{
    ReplaceFirst(s, what, {});
}

// A bare month abbreviation, "MAR" or "Mar." or "(mar)", as the phrase test sees it.
bool IsBareMonth(const QString& text)
{
    static const QStringList keys =
        TMatchHelper::PrepareKeys(u"JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC"_qs);
    return TMatchHelper::MatchNormalised(TMatchHelper::Normalise(text), keys, true, true);
}

// ---- Month names --------------------------------------------------------------------------

struct TMonthWord
{
    const char16_t* Word;
    const char16_t* English;
    // The word is left alone when the text, ASCII upper-cased, already holds this.
    const char16_t* UnlessPresent = nullptr;
};

// The order matters: "Januarie" must go before the German "Januar" can claim its start,
// and the French "juin" becomes "June" before the abbreviation rule could make it "Jun".
constexpr TMonthWord MonthWords[] = {
    // Afrikaans
    {u"Januarie", u"January"},
    {u"Februarie", u"February"},
    {u"Maart", u"March"},
    {u"Mei", u"May"},
    {u"Junie", u"June"},
    {u"Julie", u"July"},
    {u"Augustus", u"August"},
    {u"Desember", u"December"},
    // Portuguese
    {u"janeiro", u"January"},
    {u"fevereiro", u"February"},
    {u"março", u"March"},
    {u"abril", u"April"},
    {u"maio", u"May"},
    {u"junho", u"June"},
    {u"julho", u"July"},
    {u"agosto", u"August"},
    {u"setembro", u"September"},
    {u"outubro", u"October"},
    {u"novembro", u"November"},
    {u"dezembro", u"December"},
    // Spanish
    {u"enero", u"January"},
    {u"febrero", u"February"},
    {u"marzo", u"March"},
    {u"abril", u"April"},
    {u"mayo", u"May"},
    {u"junio", u"June"},
    {u"julio", u"July"},
    {u"agosto", u"August"},
    {u"septiembre", u"September"},
    {u"octubre", u"October"},
    {u"noviembre", u"November"},
    {u"diciembre", u"December"},
    // French
    {u"janvier", u"January"},
    {u"février", u"February"},
    {u"mars", u"March"},
    {u"avril", u"April"},
    {u"mai", u"May"},
    {u"juin", u"June"},
    {u"juillet", u"July"},
    {u"août", u"August"},
    {u"septembre", u"September"},
    {u"octobre", u"October"},
    {u"novembre", u"November"},
    {u"décembre", u"December"},
    // French and Spanish abbreviations
    {u"fév", u"Feb"},
    {u"avr", u"Apr"},
    {u"aoû", u"Aug"},
    {u"déc", u"Dec"},
    {u"dic", u"Dec"},
    {u"juin", u"Jun"},
    {u"juil", u"Jul"},
    // German
    {u"Januar", u"January", u"JANUARY"},
    {u"Februar", u"February", u"FEBRUARY"},
    {u"März", u"March"},
    {u"MYE", u"May"},
    {u"Juni", u"June"},
    {u"Juli", u"July"},
    {u"Oktober", u"October"},
    {u"Dezember", u"December"},
};

// The ASCII letters of a text as bits, 'A' and 'a' alike. A text with any other character
// gets every bit: letter-case folding might turn that character into a letter of a word.
quint32 LetterMask(QStringView text)
{
    quint32 mask = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return ~0u;
        if (u >= u'a' && u <= u'z')
            mask |= 1u << (u - u'a');
        else if (u >= u'A' && u <= u'Z')
            mask |= 1u << (u - u'A');
    }
    return mask;
}

// A word can only occur in a text that has every one of its letters, so most words of the
// list are passed over without a search.
bool MayContain(quint32 textMask, const TMonthWord& entry)
{
    static const auto wordMasks = [] {
        std::array<quint32, std::size(MonthWords)> masks{};
        for (size_t i = 0; i < masks.size(); ++i)
            masks[i] = LetterMask(MonthWords[i].Word);
        return masks;
    }();
    const quint32 wordMask = wordMasks[size_t(&entry - MonthWords)];
    return (wordMask & ~textMask) == 0;
}

bool ContainsAsciiUpper(QStringView text, QStringView upperWord)
{
    for (qsizetype i = 0; i + upperWord.size() <= text.size(); ++i) {
        if (AsciiUpperStartsWith(text.mid(i), upperWord))
            return true;
    }
    return false;
}

bool NameStartsWith(const QStringList& names, int month, QStringView upperText)
{
    return month < names.size() && AsciiUpperStartsWith(names[month], upperText);
}

// ---- The rewrite chain --------------------------------------------------------------------

// "03/05/2017 12:30:00" and "12:30" lose their time: a colon at most three characters
// after the last space before it starts one.
QStringView WithoutTime(QStringView s)
{
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0)
        return s;
    const qsizetype space = colon > 0 ? s.lastIndexOf(u' ', colon - 1) : -1;
    if (colon - space > 3)
        return s;
    return space < 0 ? QStringView() : s.left(space);
}

// "5/3/2017 (UTC+1)": a zone note in brackets goes with everything after the first space.
void CutTimeZone(QString& s)
{
    const qsizetype space = s.indexOf(u' ');
    const qsizetype bracket = s.indexOf(u'(');
    const qsizetype utc = s.indexOf(u"UTC");
    if (space >= 0 && bracket >= 0 && utc >= 0 && space < bracket && bracket < utc)
        s.truncate(space);
}

// Marks, ordinal suffixes ("1ST", "2ND", "3RD", "4TH"), the Spanish "DE" and Quicken's
// apostrophe before the year ("12/31'16") go or become slashes.
void RewriteMarks(QString& s)
{
    s.remove(u'#');
    ReplaceFirst(s, u" - ", u"/");
    ReplaceFirst(s, u"-", u"/");
    ReplaceFirst(s, u"/ ", u"/");
    RemoveFirst(s, u"ST");
    s.replace(u"DE C"_qs, u"DEC"_qs);
    for (const char16_t* word : {u"DE ", u"ND", u"RD", u"THURSDAY", u"THUR", u"THU", u"TH"})
        RemoveFirst(s, word);
    ReplaceFirst(s, u"' ", u"/");
    ReplaceFirst(s, u"'", u"/");
    ReplaceFirst(s, u"'", u"/");
    s.remove(QChar(0x00C2));
    s.remove(QChar(0x00A0));
    s.remove(u'*');
}

// "5 MAR": a bare month after the first space joins the day with a slash, unless it
// follows a number too large to be a day ("2017 MAR").
void JoinMonthAfterSpace(QString& s)
{
    const qsizetype space = s.indexOf(u' ');
    if (space < 1 || s.contains(u'/') || s.contains(u','))
        return;
    const QString rest = s.mid(space + 1);
    if (!IsBareMonth(TDateHelper::MonthToEnglish(rest)))
        return;
    const bool restIsOneWord = !rest.contains(u' ') || rest.startsWith(u' ');
    if (restIsOneWord && NumberOrZero(QStringView(s).left(space)) >= 32)
        return;
    s.replace(u' ', u'/');
}

// "MAR5/MAR/2017": a month written before and after the day keeps only its first copy.
void CutRepeatedMonth(QString& s)
{
    const qsizetype slash = s.indexOf(u'/');
    if (slash < 4 || slash > 6 || slash + 4 > s.size())
        return;
    const QStringView head = QStringView(s).left(3);
    if (head != QStringView(s).mid(slash + 1, 3))
        return;
    if (IsBareMonth(TDateHelper::MonthToEnglish(head)))
        s.truncate(slash);
}

bool HasNonZeroDigit(QStringView s)
{
    for (QChar c : s) {
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

void RemoveDayNames(QString& s)
{
    static const char16_t* const names[][2] = {
        {u"MONDAY", u"MON"}, {u"TUESDAY", u"TUE"},  {u"WEDNESDAY", u"WED"}, {u"THURSDAY", u"THU"},
        {u"FRIDAY", u"FRI"}, {u"SATURDAY", u"SAT"}, {u"SUNDAY", u"SUN"},
    };
    for (const auto& name : names) {
        RemoveFirst(s, name[0]);
        RemoveFirst(s, name[1]);
    }
}

enum class TCharClass { Digit, Separator, Other };

TCharClass ClassOf(QChar c)
{
    if (IsAsciiDigit(c))
        return TCharClass::Digit;
    switch (c.unicode()) {
    case u' ':
    case u',':
    case u'-':
    case u'.':
    case u'/':
        return TCharClass::Separator;
    default:
        return TCharClass::Other;
    }
}

// "5MAR2017" becomes "5/MAR/2017": a slash wherever digits and other text meet.
QString SeparateRuns(QStringView s)
{
    QString result;
    result.reserve(s.size() + 4);
    TCharClass previous = TCharClass::Separator;
    for (QChar c : s) {
        const TCharClass current = ClassOf(c);
        if (current != TCharClass::Separator && previous != TCharClass::Separator
            && current != previous)
            result.append(u'/');
        result.append(c);
        previous = current;
    }
    return result;
}

// Every separator becomes a slash. A point after a month name or in third place would
// become one in particular, but as every point does, no rule of its own is needed.
void UnifySeparators(QString& s)
{
    s.replace(u',', u'/');
    for (const QString& separator : TDateHelper::GetDateSeparators()) {
        if (separator != u"/")
            s.replace(separator, u"/"_qs);
    }
}

// The whole chain up to the split into parts; false when the text holds no date at all.
bool Rewrite(QStringView text, QString& s)
{
    s = AsciiUpper(TrimBlank(WithoutTime(text)));
    CutTimeZone(s);
    RewriteMarks(s);
    JoinMonthAfterSpace(s);
    s.remove(u' ');
    CutRepeatedMonth(s);
    if (!HasNonZeroDigit(s) || s.startsWith(u"BALANCE"))
        return false;
    RemoveDayNames(s);
    s = SeparateRuns(TDateHelper::MonthToEnglish(TrimBlank(s)));
    UnifySeparators(s);
    return true;
}

// "12/31/2016", "2016-12-31", "31.12.16", "12/31'16": digits with slashes, dashes, points
// and at most two apostrophes. The chain only turns each of those marks into a slash
// (two apostrophes go before the runs are separated, a third would not), so the result
// is written straight into buffer. False for any other text.
template <qsizetype N>
bool RewritePlainNumeric(QStringView text, char16_t (&buffer)[N], qsizetype& length)
{
    const QStringView s = TrimBlank(text);
    if (s.size() > N || IsAsciiDigit(TRegionalSettings::Current().DateSeparator))
        return false;
    int apostrophes = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buffer[i] = c;
        } else if (c == u'/' || c == u'-' || c == u'.' || (c == u'\'' && ++apostrophes <= 2)) {
            buffer[i] = u'/';
        } else {
            return false;
        }
    }
    length = s.size();
    return true;
}

// ---- From parts to a day ------------------------------------------------------------------

struct TParts
{
    std::array<QStringView, 3> Part;
    QString AddedYear;
};

// Splits the rewritten text into day, month and year parts in written order.
bool SplitParts(QStringView s, int YearToUse, TParts& parts)
{
    const qsizetype slashes = s.count(u'/');
    if (slashes == 0 && s.size() == 8 && NumberOrZero(s.left(4)) > 1900) {
        parts.Part = {s.left(4), s.mid(4, 2), s.mid(6, 2)};
        return true;
    }
    if (slashes == 1 || slashes == 2) {
        const qsizetype first = s.indexOf(u'/');
        const qsizetype second = s.indexOf(u'/', first + 1);
        parts.Part[0] = s.left(first);
        if (slashes == 2) {
            parts.Part[1] = s.mid(first + 1, second - first - 1);
            parts.Part[2] = s.mid(second + 1);
            return true;
        }
        if (YearToUse < 1)
            return false;
        parts.Part[1] = s.mid(first + 1);
        parts.AddedYear = QString::number(YearToUse);
        parts.Part[2] = parts.AddedYear;
        return true;
    }
    if (s.size() == 6 || s.size() == 8) {
        parts.Part = {s.left(2), s.mid(2, 2), s.mid(4)};
        return true;
    }
    return false;
}

bool ReadDay(QStringView part, int& day)
{
    const QStringView trimmed = TrimBlank(part);
    day = NumberOrZero(trimmed);
    return trimmed.size() <= 2 && day >= 1;
}

// Two-digit years fall in a window that ends 29 years after the start-up year.
bool ReadYear(QStringView part, int& year)
{
    const QStringView trimmed = TrimBlank(part);
    if (trimmed.isEmpty())
        return false;
    const int y = NumberOrZero(trimmed);
    const int limit = TDateHelper::CurrentYear() + 30;
    if (!(y > 1901 || (y < 70 && y + 2000 < limit) || (y >= 70 && y + 1900 < limit)))
        return false;
    year = y >= 100 ? y : y + (y < 50 ? 2000 : 1900);
    return true;
}

bool ReadMonth(QStringView part, int& month)
{
    const QStringView trimmed = TrimBlank(part);
    if (trimmed.isEmpty())
        return false;
    month = NumberOrZero(trimmed);
    if (month == 0)
        month = TDateHelper::LocateMonth(trimmed);
    return month >= 1;
}

// 29 February of a year without one is still taken for a date, with the day number 0.
bool ReadCalendarDay(int year, int month, int day, TDate& value)
{
    if (TryEncodeDate(year, month, day, value))
        return true;
    value = 0;
    return month == 2 && day == 29 && !IsLeapYear(year);
}

bool TryOrder(const TParts& parts, const TOrderPositions& order, TDate& value)
{
    int day = 0, year = 0, month = 0;
    return ReadDay(parts.Part[order.Day], day) && ReadYear(parts.Part[order.Year], year)
           && ReadMonth(parts.Part[order.Month], month) && ReadCalendarDay(year, month, day, value);
}

// The orders are tried starting with the one asked for, each once, in list order. With
// readers, every order is tried and each one that reads the date sets its bit.
bool ReadDate(QStringView s, QStringView aDateFormat, int YearToUse, TDate& aDate,
              quint8* readers = nullptr)
{
    TParts parts;
    if (!SplitParts(s, YearToUse, parts))
        return false;
    const QStringList& orders = TDateHelper::GetDefaultDateFormats();
    qsizetype first = 0;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (aDateFormat.compare(orders[i], Qt::CaseInsensitive) == 0) {
            first = i;
            break;
        }
    }
    bool found = false;
    for (qsizetype k = 0; k < orders.size(); ++k) {
        const size_t order = size_t((first + k) % orders.size());
        TDate value = 0;
        if (!TryOrder(parts, OrderPositions()[order], value))
            continue;
        if (!found)
            aDate = value > 0 ? value + ThirteenHours : value;
        found = true;
        if (!readers)
            return true;
        *readers |= quint8(1u << order);
    }
    return found;
}

} // namespace

bool TDateHelper::ConvertDate(QStringView s, TDate& aDate, QStringView aDateFormat, int YearToUse)
{
    return Convert(s, aDate, aDateFormat, YearToUse, nullptr);
}

bool TDateHelper::ConvertDate(QStringView s, TDate& aDate, QStringView aDateFormat, int YearToUse,
                              quint8& readers)
{
    readers = 0;
    return Convert(s, aDate, aDateFormat, YearToUse, &readers);
}

bool TDateHelper::Convert(QStringView s, TDate& aDate, QStringView aDateFormat, int YearToUse,
                          quint8* readers)
{
    aDate = 0;
    if (YearToUse == 0)
        YearToUse = CurrentYear();
    const QString preferred = aDateFormat.isEmpty() ? PreferredDateFormat() : QString();
    const QStringView format = aDateFormat.isEmpty() ? QStringView(preferred) : aDateFormat;

    char16_t buffer[32];
    qsizetype length = 0;
    if (RewritePlainNumeric(s, buffer, length)) {
        const QStringView plain(buffer, length);
        return HasNonZeroDigit(plain) && ReadDate(plain, format, YearToUse, aDate, readers);
    }
    QString rewritten;
    return Rewrite(s, rewritten) && ReadDate(rewritten, format, YearToUse, aDate, readers);
}

const QStringList& TDateHelper::GetDefaultDateFormats()
{
    static const QStringList formats{u"m/d/y"_qs, u"d/m/y"_qs, u"y/m/d"_qs};
    return formats;
}

QString TDateHelper::GetDateFormatByIndex(int i, const QStringList* list)
{
    const QStringList& formats = list ? *list : GetDefaultDateFormats();
    if (i < 0)
        i = 0;
    return i < formats.size() ? formats[i] : QString();
}

int TDateHelper::GetDateFormatIndex(QStringView aShortDateFormat)
{
    const QString preferred = PreferredDateFormat();
    const QStringView format = aShortDateFormat.isEmpty() ? TrimBlank(preferred) : aShortDateFormat;
    if (format.isEmpty())
        return -1;
    const QChar first = format[0].toLower();
    const QStringList& formats = GetDefaultDateFormats();
    for (int i = 0; i < formats.size(); ++i) {
        if (formats[i].startsWith(first))
            return i;
    }
    return -1;
}

const QStringList& TDateHelper::GetDateSeparators()
{
    TDateModule& module = Module();
    const QChar system = TRegionalSettings::Current().DateSeparator;
    if (module.Separators.isEmpty() || module.SeparatorsBuiltFor != system) {
        module.Separators = QStringList{QString(system)};
        for (const char16_t* separator : {u"/", u"-", u".", u"'"}) {
            const QString text = QString::fromUtf16(separator);
            if (!module.Separators.contains(text))
                module.Separators.append(text);
        }
        module.SeparatorsBuiltFor = system;
    }
    return module.Separators;
}

int TDateHelper::LocateMonth(QStringView s)
{
    const QString english = AsciiUpper(MonthToEnglish(s));
    const QStringView t = TrimBlank(english);
    if (t.size() < 3)
        return 0;
    static const QStringList englishShort = TRegionalSettings::EnglishShortMonthNames();
    static const QStringList englishLong = TRegionalSettings::EnglishLongMonthNames();
    const TRegionalSettings& regional = TRegionalSettings::Current();
    for (int month = 0; month < 12; ++month) {
        if (NameStartsWith(englishShort, month, t) || NameStartsWith(englishLong, month, t)
            || NameStartsWith(regional.ShortMonthNames, month, t)
            || NameStartsWith(regional.LongMonthNames, month, t))
            return month + 1;
    }
    return 0;
}

QString TDateHelper::MonthToEnglish(QStringView s)
{
    QString result = s.toString();
    quint32 letters = LetterMask(result);
    for (const TMonthWord& entry : MonthWords) {
        if (!MayContain(letters, entry))
            continue;
        if (entry.UnlessPresent && ContainsAsciiUpper(result, entry.UnlessPresent))
            continue;
        const QStringView word(entry.Word);
        const qsizetype at = result.indexOf(word, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            result.replace(at, word.size(), QString::fromUtf16(entry.English));
            letters = LetterMask(result);
        }
    }
    return result;
}

void TDateHelper::InitCurrentYear(int aYear)
{
    Module().StartUpYear = aYear != 0 ? aYear : SystemYear();
}

int TDateHelper::CurrentYear()
{
    return Module().StartUpYear;
}

void TDateHelper::SetPreferredDateFormat()
{
    Module().PreferredFormat = PreferredFrom(TRegionalSettings::Current().ShortDateFormat);
}

QString TDateHelper::PreferredDateFormat()
{
    return Module().PreferredFormat;
}
