#pragma once

#include "model/ImportCallbacks.h"
#include "readers/LineSource.h"
#include "readers/LoadReport.h"

#include <QString>
#include <QStringView>

#include <stdexcept>

// Reads ISO 20022 bank-to-customer messages: camt.053 statements, camt.052 account reports
// and camt.054 notifications, of any version, each statement (report, notification) as an
// account. The XML is streamed; a document type, entity declarations and nesting deeper than
// any camt message refuse the file, and so does XML that is broken or not camt.
class TCamtParser
{
public:
    // Hands every transaction to callbacks.Transaction once the whole file is read, so that
    // a refused file leaves nothing behind. Throws TCamtRefusal, which names the file and
    // says why, for a file it cannot read. Returns the number of transactions created.
    static int ParseLines(TLineSource& lines, const QString& filename,
                          const TReaderCallbacks& callbacks, const TReaderOptions& options = {},
                          TLoadReport* report = nullptr);

    // Whether the start of a file shows a camt message: its namespace or its message element.
    static bool Recognises(QStringView start);
};

// Why a file could not be read as camt, in the user's language.
class TCamtRefusal : public std::runtime_error
{
public:
    explicit TCamtRefusal(const QString& message)
        : std::runtime_error(message.toLocal8Bit().toStdString())
    {
    }
};
