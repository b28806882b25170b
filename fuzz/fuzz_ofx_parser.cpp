/*
 * Feeds arbitrary bytes as text to the OFX reader and traps when the transactions handed to the
 * callback differ in number from the count ParseStrings returns.
 */
#include "model/ParsedAccount.h"
#include "readers/OfxParser.h"
#include "readers/ReaderDispatch.h"

#include <cstdint>

// Every account the parse leaves behind is freed again so that memory stays flat.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const int accountsBefore = ParsedAccountList::Count();
    int delivered = 0;
    const int count =
        ParseStrings(&TOFXParser::ParseLines, TTextLines(text), QStringLiteral("fuzz.ofx"),
                     {.Transaction = [&](TParsedTransaction*) { ++delivered; }});
    if (delivered != count)
        __builtin_trap();
    // The loop ends only because deleting an account takes it off the list.
    while (ParsedAccountList::Count() > accountsBefore)
        delete ParsedAccountList::Accounts().last();
    return 0;
}
