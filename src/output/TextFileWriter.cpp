#include "output/TextFileWriter.h"

namespace {

// Large enough that a write call costs nothing next to the text in it.
constexpr qsizetype BlockSize = 1 << 20;

} // namespace

TTextFileWriter::TTextFileWriter(const QString& fileName)
    : FFile(fileName),
      FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
    FBlock.reserve(BlockSize + 4096);
}

void TTextFileWriter::Add(QStringView text)
{
    const qsizetype at = FBlock.size();
    FBlock.resize(at + FEncoder.requiredSpace(text.size()));
    char* end = FEncoder.appendToBuffer(FBlock.data() + at, text);
    FBlock.resize(end - FBlock.constData());
    if (FBlock.size() >= BlockSize) {
        FFile.Write(FBlock);
        FBlock.resize(0);
    }
}

bool TTextFileWriter::Commit()
{
    return FFile.Write(FBlock) && FFile.Commit();
}
