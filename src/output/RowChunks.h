#pragma once

#include "platform/BatchPipe.h"

#include <QtGlobal>

#include <algorithm>

// Rows of a list are written in chunks of this many: small enough that the chunks waiting to
// be written take little memory, large enough that handing one over costs nothing.
constexpr int ChunkRows = 4096;

// Works through the rows 0 to count in chunks, in order: fill(first, last, chunk) turns the
// rows first to last into a chunk, take(chunk) writes it. On a large list a second thread
// fills every other chunk while this one fills the chunks between and takes them all in
// order, so what is written is the same either way. A chunk is cleared (Clear) before it is
// filled again; fill may run on either thread, take runs on this one.
template <typename TChunk, typename TFill, typename TTake>
void ForEachRowChunk(int count, TFill fill, TTake take)
{
    // Below this many rows a second thread costs more than it saves.
    constexpr int rowsWorthSharing = 20000;
    const auto chunkEnd = [count](int first) { return std::min(count, first + ChunkRows); };
    TChunk own;
    const auto fillOwn = [&](int first) {
        own.Clear();
        fill(first, chunkEnd(first), own);
        take(own);
    };
    if (count < rowsWorthSharing) {
        for (int first = 0; first < count; first += ChunkRows)
            fillOwn(first);
        return;
    }
    TBatchPipe<TChunk> odd([&](TBatchPipe<TChunk>& pipe) {
        for (int first = ChunkRows; first < count; first += 2 * ChunkRows) {
            TChunk* chunk = pipe.Fill();
            if (!chunk)
                return;
            chunk->Clear();
            fill(first, chunkEnd(first), *chunk);
            pipe.Hand(chunk);
        }
    });
    for (int first = 0; first < count; first += ChunkRows) {
        if ((first / ChunkRows) % 2 == 0) {
            fillOwn(first);
        } else {
            const TChunk* chunk = odd.Next();
            Q_ASSERT(chunk); // the other thread fills every odd chunk, or its error comes here
            take(*chunk);
        }
    }
}
