#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// Blocks of one size for objects that a large statement makes by the million. They are cut
// from chunks of a few megabytes, and a thread of its own touches the next chunks before
// they are needed: the first touch of fresh memory (the system clearing its pages) is then
// done by a core that has nothing else to do, instead of in the middle of reading the
// file. Freed blocks are kept for the next objects; the memory stays with the process.
class TBlockPool
{
public:
    explicit TBlockPool(size_t blockSize);
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;
    ~TBlockPool();

    void* Allocate();
    void Free(void* block) noexcept;

private:
    struct TFreeBlock
    {
        TFreeBlock* Next;
    };

    void TakeChunk();
    void Prepare(std::stop_token stop);

    const size_t FBlockSize;
    std::mutex FMutex;
    std::condition_variable_any FWanted;
    TFreeBlock* FFree = nullptr;
    std::byte* FNext = nullptr;
    std::byte* FEnd = nullptr;
    // Touched and waiting to be used.
    std::vector<std::byte*> FReady;
    std::vector<std::byte*> FChunks;
    // How many chunks to keep ready: more the more a load has taken.
    size_t FAhead = 0;
    std::jthread FPreparer;
};
