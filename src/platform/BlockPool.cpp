#include "platform/BlockPool.h"

#include <algorithm>
#include <new>

#include <pthread.h>
#include <sched.h>
#include <utility>

namespace {

constexpr size_t ChunkSize = 4 << 20;
constexpr size_t MostAhead = 2;
constexpr size_t PageSize = 4096;

std::byte* NewChunk()
{
    return static_cast<std::byte*>(::operator new(ChunkSize));
}

} // namespace

TBlockPool::TBlockPool(size_t blockSize)
    : FBlockSize((std::max(blockSize, sizeof(TFreeBlock)) + alignof(std::max_align_t) - 1)
                 & ~(alignof(std::max_align_t) - 1))
{
}

TBlockPool::~TBlockPool()
{
    if (FPreparer.joinable()) {
        FPreparer.request_stop();
        FPreparer.join();
    }
    for (std::byte* chunk : FChunks)
        ::operator delete(chunk);
    for (std::byte* chunk : FReady)
        ::operator delete(chunk);
}

void* TBlockPool::Allocate()
{
    std::lock_guard lock(FMutex);
    if (FFree)
        return std::exchange(FFree, FFree->Next);
    // The room left, not FNext + FBlockSize: that pointer may lie beyond the chunk, or be
    // computed from null before the first chunk, and either is undefined.
    if (size_t(FEnd - FNext) < FBlockSize)
        TakeChunk();
    return std::exchange(FNext, FNext + FBlockSize);
}

void TBlockPool::Free(void* block) noexcept
{
    std::lock_guard lock(FMutex);
    FFree = new (block) TFreeBlock{FFree};
}

// With the lock held.
void TBlockPool::TakeChunk()
{
    std::byte* chunk = nullptr;
    if (!FReady.empty()) {
        chunk = FReady.back();
        FReady.pop_back();
    } else {
        chunk = NewChunk();
    }
    FChunks.push_back(chunk);
    FNext = chunk;
    FEnd = chunk + ChunkSize;
    FAhead = std::min(MostAhead, FChunks.size());
    if (!FPreparer.joinable())
        FPreparer = std::jthread([this](std::stop_token stop) { Prepare(std::move(stop)); });
    FWanted.notify_one();
}

// A stop token is a shared handle, made to be passed by value.
void TBlockPool::Prepare(std::stop_token stop) // NOLINT(performance-unnecessary-value-param)
{
    // Only a core that would otherwise idle gains by it: with both cores busy reading a
    // file, the work would be taken from a thread that the load waits for.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    while (true) {
        {
            std::unique_lock lock(FMutex);
            if (!FWanted.wait(lock, stop, [this] { return FReady.size() < FAhead; }))
                return;
        }
        std::byte* chunk = NewChunk();
        volatile std::byte* touched = chunk;
        for (size_t at = 0; at < ChunkSize; at += PageSize)
            touched[at] = std::byte{0};
        std::lock_guard lock(FMutex);
        FReady.push_back(chunk);
    }
}
