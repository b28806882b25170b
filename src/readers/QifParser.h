#pragma once

#include "model/ImportCallbacks.h"
#include "model/ParsedTransaction.h"
#include "readers/LineSource.h"
#include "readers/LoadReport.h"
#include "readers/TextLines.h"

#include <QString>

// Reads Quicken Interchange Format files (QIF, QMTF): account headers, transactions of
// every account type with their splits, category lists, memorized transactions and
// security lists; every other section is skipped. Unlike the OFX-family reader it hands
// each transaction, category and memorized transaction over as soon as its record ends.
class TQIFParser
{
public:
    // One line split into its field code and text. For "M" and "!" lines with a colon,
    // SubTag and Value are the trimmed texts around the first colon; FullValue is always
    // everything after the code.
    struct TagValue
    {
        QString Tag;
        QString SubTag;
        QString Value;
        QString FullValue;
    };

    // Reads in options.QifDateOrder, one of TDateHelper's date orders. Returns the number
    // of transactions and memorized transactions completed. What it had to guess goes to
    // report, when given.
    static int ParseLines(TLineSource& lines, const QString& filename,
                          const TReaderCallbacks& callbacks, const TReaderOptions& options = {},
                          TLoadReport* report = nullptr);

    // Whether the start of a file shows QIF: its first line that is not blank is a section
    // header ("!Type:Bank", "!Account", "!Option:AutoSwitch", "!Clear:AutoSwitch").
    static bool Recognises(QStringView start);
    static void ParseQIFLine(QStringView line, TagValue& record);
};
