#pragma once

#include "model/ImportCallbacks.h"
#include "model/ParsedTransaction.h"
#include "readers/LineSource.h"
#include "readers/LoadReport.h"
#include "readers/TextLines.h"

#include <QString>

// Reads OFX-family statements (OFX, QFX, QBO, OFC, ASO; SGML or XML form) into accounts
// and transactions. A tolerant tag scanner, not a validating parser: it looks only at the
// tags it knows, needs no closing tags, and reads what it can from a damaged file.
class TOFXParser
{
public:
    // Hands every transaction to callbacks.Transaction once the whole file is read
    // (balances need the complete list); no options apply to it. Returns the number of
    // transactions created. What it had to guess goes to report, when given.
    static int ParseLines(TLineSource& lines, const QString& filename,
                          const TReaderCallbacks& callbacks, const TReaderOptions& options = {},
                          TLoadReport* report = nullptr);

    // Whether the start of a file shows OFX: a line that begins with the SGML header
    // ("OFXHEADER:"), the XML processing instruction ("<?OFX") or the root element.
    static bool Recognises(QStringView start);
    // "YYYYMMDDHHMMSS.XXX[zone]" to a day number; the zone is ignored. 0 when the text
    // does not hold a valid date.
    static TDate OFXStrToDate(QStringView s);
};
