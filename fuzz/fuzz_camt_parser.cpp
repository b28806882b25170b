#include "model/ParsedAccount.h"
#include "readers/CamtParser.h"
#include "readers/ReaderDispatch.h"

#include <cstdint>

// The input is the file's text. A file is read whole, or refused with nothing left behind;
// anything else (another exception, accounts left by a refusal, rows made but not delivered)
// is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TTextLines lines(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const int accountsBefore = ParsedAccountList::Count();
    int delivered = 0;
    try {
        const int count = ParseStrings(&TCamtParser::ParseLines, lines, QStringLiteral("fuzz.xml"),
                                       {.Transaction = [&](TParsedTransaction*) { ++delivered; }});
        if (count != delivered)
            __builtin_trap();
    } catch (const TCamtRefusal&) {
        if (ParsedAccountList::Count() != accountsBefore)
            __builtin_trap();
    }
    while (ParsedAccountList::Count() > accountsBefore)
        delete ParsedAccountList::Accounts().last();
    return 0;
}
