#include "model/ParsedAccount.h"
#include "platform/Clock.h"
#include "model/ParsedCategory.h"
#include "readers/QifParser.h"
#include "readers/ReaderDispatch.h"
#include "recognize/DateHelper.h"

#include <cstdint>

namespace {

// Parses the lines, stopping before line stopAt when it is not negative, and frees
// everything the parse made so that memory stays flat.
void Parse(const TTextLines& lines, const QString& format, qsizetype stopAt)
{
    const int accountsBefore = ParsedAccountList::Count();
    int delivered = 0;
    qsizetype line = 0;
    const int count =
        ParseStrings(&TQIFParser::ParseLines, lines, QStringLiteral("fuzz.qif"),
                     {.Progress =
                          [&](TLoadMode mode, int) {
                              return mode != TLoadMode::Progress || stopAt < 0 || line++ < stopAt;
                          },
                      .Transaction = [&](TParsedTransaction*) { ++delivered; },
                      .Category = [](TParsedCategory* C) { delete C; },
                      .Memorized = [&](TParsedTransaction*) { ++delivered; }},
                     {.QifDateOrder = format});
    if (delivered != count)
        __builtin_trap();
    while (ParsedAccountList::Count() > accountsBefore)
        delete ParsedAccountList::Accounts().last();
}

} // namespace

// The date order follows from the input's length, so the seed files need no control byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pinned =
        (TDateHelper::InitCurrentYear(2017),
         TClock::SetSource([] { return QDateTime(QDate(2014, 12, 27), QTime(12, 0)); }), true);
    Q_UNUSED(pinned);
    const TTextLines lines(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString format = TDateHelper::GetDateFormatByIndex(int(size % 4));
    Parse(lines, format, -1);
    Parse(lines, format, lines.Count() / 2);
    TQIFParser::TagValue record;
    for (qsizetype i = 0; i < lines.Count(); ++i)
        TQIFParser::ParseQIFLine(lines.Line(i), record);
    return 0;
}
