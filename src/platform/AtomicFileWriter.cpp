#include "platform/AtomicFileWriter.h"

TAtomicFileWriter::TAtomicFileWriter(const QString& fileName)
    : FFile(fileName), FOk(FFile.open(QIODevice::WriteOnly))
{
}

bool TAtomicFileWriter::Write(QByteArrayView bytes)
{
    FOk = FOk && FFile.write(bytes.data(), bytes.size()) == bytes.size();
    return FOk;
}

bool TAtomicFileWriter::Commit()
{
    // The flush is checked first: QSaveFile (Qt 6.4) commits a file whose final flush
    // failed, which would put a truncated file in place of the old one.
    if (!FOk || !FFile.flush()) {
        FFile.cancelWriting();
        return false;
    }
    return FFile.commit();
}
