#pragma once

#include <QIODevice>

// A read-only window of size bytes, starting at offset, into a stream that it does not own.
// Every read positions the base stream first, so several windows can share one base.
class TZipSubStream : public QIODevice
{
    Q_OBJECT

public:
    // Opened for reading.
    TZipSubStream(QIODevice* baseStream, qint64 offset, qint64 size);

    qint64 size() const override { return FSize; }
    // Below 0: "negative position"; beyond the size: "invalid position".
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QIODevice* FBaseStream;
    qint64 FOffset;
    qint64 FSize;
};
