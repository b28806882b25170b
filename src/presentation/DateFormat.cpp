/*
 * Parses a date format once, in the constructor, into a list of elements, and then writes dates by
 * walking that list. Literal characters are gathered in FText and elements refer to them by start
 * and length, so the format passed in is not needed afterwards. Day and month names and the date
 * separator are looked up in the regional settings when a date is written. Each thread remembers
 * the last text it made, keyed by formatter, regional generation and day, and reuses it for a
 * repeat.
 */
#include "presentation/DateFormat.h"

#include "presentation/FormatText.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using TOutput = QVarLengthArray<QChar, 48>;

// The days that DecodeDate turns into the years 1 to 9999; it drops the time of day
// towards day 0, so a fraction beyond either end still belongs to the end day.
bool InDateRange(TDate date)
{
    static const TDate first = [] {
        TDate day = 0;
        TryEncodeDate(1, 1, 1, day);
        return day;
    }();
    static const TDate last = [] {
        TDate day = 0;
        TryEncodeDate(9999, 12, 31, day);
        return day;
    }();
    // Both bounds are open: last + 0.75 still counts as 31 December 9999, and last + 1 is refused.
    // NaN fails the comparisons and is refused too.
    return date > first - 1 && date < last + 1;
}

// Monday is 0, as in the regional day-name lists; day 0 was a Saturday.
int WeekdayIndex(TDate date)
{
    const long long day = (long long)std::trunc(date);
    // C++ remainders take the sign of the dividend, so negative ones are lifted by 7: day 0 gives
    // 5 (Saturday), and day -6 gives -1, then 6 (Sunday).
    return int(((day + 5) % 7 + 7) % 7);
}

quint64 NewFormatId()
{
    // Ids start at 1, which leaves 0 for a cache that holds no text yet. Atomic, so that
    // formatters made on different threads get different ids.
    static std::atomic<quint64> last{0};
    return ++last;
}

void AppendNumber(TOutput& out, int value, int width)
{
    // Four digits are enough for years up to 9999; value must not be negative. Digits are
    // collected last first and written in reverse, so 7 with width 2 gives 07.
    char16_t digits[4];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 4);
    for (int pad = count; pad < width; ++pad)
        out.append(u'0');
    while (count > 0)
        out.append(QChar(digits[--count]));
}

void AppendName(TOutput& out, const QStringList& names, int index)
{
    // A name list shorter than expected adds nothing, where at() would go past its end.
    if (index < names.size())
        out.append(names.at(index).constData(), names.at(index).size());
}

QChar AsciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(char16_t(c.unicode() + 32)) : c;
}

} // namespace

TDateFormat::TDateFormat(QStringView format)
    : FId(NewFormatId())
{
    Read(format.isEmpty() ? QStringView(TRegionalSettings::Current().ShortDateFormat) : format);
    // A format of nothing but literal text and separators, such as "--" or "/", is not valid,
    // since it would read the same for each day.
    const bool showsDate = std::any_of(FElements.begin(), FElements.end(), [](const TElement& e) {
        return e.Kind != TElementKind::Text && e.Kind != TElementKind::DateSeparator;
    });
    FValid = FValid && showsDate;
}

void TDateFormat::Read(QStringView format)
{
    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar c = format.at(pos);
        const QChar letter = AsciiLower(c);
        const qsizetype textStart = FText.size();
        if (IsQuote(c)) {
            // The read stands before && so that it runs even when FValid is already false: this
            // branch relies on it to advance pos, and the loop would not end otherwise.
            FValid = ReadQuotedText(format, pos, FText) && FValid;
            AddTextElement(FElements, FText, textStart);
        } else if (letter == u'd' || letter == u'm' || letter == u'y') {
            // A run of one letter is one element; its length picks which.
            qsizetype count = 1;
            while (pos + count < format.size() && AsciiLower(format.at(pos + count)) == letter)
                ++count;
            FElements.push_back({ElementFor(letter, count)});
            pos += count;
        } else {
            if (c == u'/') {
                FElements.push_back({TElementKind::DateSeparator});
            } else {
                FText.append(c);
                AddTextElement(FElements, FText, textStart);
            }
            ++pos;
        }
    }
}

TDateFormat::TElementKind TDateFormat::ElementFor(QChar letter, qsizetype count)
{
    if (letter == u'y')
        return count <= 2 ? TElementKind::Year2 : TElementKind::Year4;
    static const TElementKind days[] = {TElementKind::Day, TElementKind::Day2,
                                        TElementKind::DayShortName, TElementKind::DayLongName};
    static const TElementKind months[] = {TElementKind::Month, TElementKind::Month2,
                                          TElementKind::MonthShortName,
                                          TElementKind::MonthLongName};
    // Runs longer than four count as four: ddd gives index 2, the short name, and ddddd gives
    // index 3, the long name.
    const qsizetype index = std::min<qsizetype>(count, 4) - 1;
    return letter == u'd' ? days[index] : months[index];
}

QString TDateFormat::Format(TDate date) const
{
    QString text;
    AppendTo(text, date);
    return text;
}

void TDateFormat::AppendTo(QString& target, TDate date) const
{
    if (!InDateRange(date))
        return;
    // Rows one after the other often show one day, and a row shows it up to four times
    // (posted, initiated, settled, traded): each thread keeps the last text it made.
    struct TLastText
    {
        quint64 Format = 0;
        quint64 Regional = 0;
        long long Day = 0;
        QString Text;
    };
    thread_local TLastText last;
    // No element shows the time of day, so 45000.25 and 45000.75 can share one remembered text.
    const long long dayNumber = (long long)std::trunc(date);
    const quint64 regionalGeneration = TRegionalSettings::Generation();
    if (last.Format == FId && last.Regional == regionalGeneration && last.Day == dayNumber) {
        target.append(last.Text.constData(), last.Text.size());
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const TRegionalSettings& regional = TRegionalSettings::Current();
    TOutput out;
    for (const TElement& element : FElements) {
        switch (element.Kind) {
        case TElementKind::Text:
            out.append(FText.constData() + element.TextStart, element.TextLength);
            break;
        case TElementKind::Day:
            AppendNumber(out, day, 1);
            break;
        case TElementKind::Day2:
            AppendNumber(out, day, 2);
            break;
        case TElementKind::DayShortName:
            AppendName(out, regional.ShortDayNames, WeekdayIndex(date));
            break;
        case TElementKind::DayLongName:
            AppendName(out, regional.LongDayNames, WeekdayIndex(date));
            break;
        case TElementKind::Month:
            AppendNumber(out, month, 1);
            break;
        case TElementKind::Month2:
            AppendNumber(out, month, 2);
            break;
        case TElementKind::MonthShortName:
            AppendName(out, regional.ShortMonthNames, month - 1);
            break;
        case TElementKind::MonthLongName:
            AppendName(out, regional.LongMonthNames, month - 1);
            break;
        case TElementKind::Year2:
            AppendNumber(out, year % 100, 2);
            break;
        case TElementKind::Year4:
            AppendNumber(out, year, 4);
            break;
        case TElementKind::DateSeparator:
            out.append(regional.DateSeparator);
            break;
        }
    }
    target.append(out.constData(), out.size());
    last.Format = FId;
    last.Regional = regionalGeneration;
    last.Day = dayNumber;
    // Shrinking to 0 before appending, instead of assigning a new string, lets the buffer be used
    // again.
    last.Text.resize(0);
    last.Text.append(out.constData(), out.size());
}
