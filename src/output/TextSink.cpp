#include "output/TextSink.h"

#include "platform/TextRules.h"

#include <algorithm>

namespace {

// Large enough that a write call costs nothing next to the text in it, small enough that
// the few blocks in use stay in memory already touched.
constexpr qsizetype BlockSize = 1 << 20;

QByteArray EmptyBlock()
{
    QByteArray block;
    block.reserve(BlockSize + 4096);
    return block;
}

bool HasSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

TTextSink::TTextSink()
    : FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
}

TTextSink::TTextSink(const QString& fileName)
    : FFile(std::make_unique<TAtomicFileWriter>(fileName)),
      FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
}

void TTextSink::AddByteOrderMark()
{
    Q_ASSERT(FBlocks.empty() || FBlocks.front().isEmpty());
    Block().append("\xEF\xBB\xBF");
}

void TTextSink::Add(QStringView text)
{
    Encode(text, Block());
    Filled();
}

void TTextSink::AddLine(QStringView line)
{
    QByteArray& block = Block();
    Encode(line, block);
    block.append("\r\n", 2);
    Filled();
}

void TTextSink::AddBlocks(const TTextSink& kept)
{
    Q_ASSERT(FFile && !kept.FFile);
    if (!FBlocks.empty()) {
        FFile->Write(FBlocks.front());
        FBlocks.front().resize(0);
    }
    for (const QByteArray& block : kept.FBlocks)
        FFile->Write(block);
}

void TTextSink::Clear()
{
    Q_ASSERT(!FFile);
    if (FBlocks.empty())
        return;
    FBlocks.resize(1);
    FBlocks.front().resize(0);
}

bool TTextSink::Commit()
{
    Q_ASSERT(FFile);
    return (FBlocks.empty() || FFile->Write(FBlocks.front())) && FFile->Commit();
}

QString TTextSink::ErrorString() const
{
    return FFile ? FFile->ErrorString() : QString();
}

// A sink that writes a file fills one block again and again; a kept one starts a new block
// when the last is full.
QByteArray& TTextSink::Block()
{
    if (FBlocks.empty() || (!FFile && FBlocks.back().size() >= BlockSize))
        FBlocks.push_back(EmptyBlock());
    return FBlocks.back();
}

void TTextSink::Filled()
{
    if (FFile && FBlocks.back().size() >= BlockSize) {
        FFile->Write(FBlocks.back());
        FBlocks.back().resize(0);
    }
}

// Encoded straight into the block: no byte array per text. Nearly every text is ASCII, one
// byte a character. The encoder writes a broken surrogate pair as U+FFFD where
// QString::toUtf8 writes "?": such a text goes the slow way, so that every file reads as it
// always has.
void TTextSink::Encode(QStringView text, QByteArray& block)
{
    const qsizetype at = block.size();
    if (IsAscii(text)) {
        block.resize(at + text.size());
        std::copy_n(text.utf16(), text.size(), block.data() + at);
    } else if (HasSurrogate(text)) {
        block += text.toUtf8();
    } else {
        block.resize(at + FEncoder.requiredSpace(text.size()));
        block.resize(FEncoder.appendToBuffer(block.data() + at, text) - block.constData());
    }
}
