#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Runs a producer on a thread of its own that hands batches, in order, to the thread that
// consumes them, so that reading a file and making sense of it share the two cores. A few
// batches circulate between the two: a spent one goes back to be filled again, which keeps
// the memory touched small however long the input is.
//
// The producer is called with the pipe and fills batches until its input ends; an error it
// throws reaches the consumer at the batch where it happened. When the consumer stops early
// (or the pipe goes), the producer's next Fill returns null and it should return.
template <typename TBatch>
class TBatchPipe
{
public:
    using TProducer = std::function<void(TBatchPipe&)>;

    explicit TBatchPipe(TProducer producer, int batches = 4)
    {
        for (int i = 0; i < batches; ++i) {
            FStore.push_back(std::make_unique<TBatch>());
            FEmpty.push_back(FStore.back().get());
        }
        FThread = std::jthread([this, producer = std::move(producer)] { Produce(producer); });
    }

    TBatchPipe(const TBatchPipe&) = delete;
    TBatchPipe& operator=(const TBatchPipe&) = delete;

    ~TBatchPipe()
    {
        Stop();
        FThread.join();
    }

    // ---- Producer side ---------------------------------------------------------------

    // A batch to fill, as it was left by its last use; null once the consumer stopped.
    TBatch* Fill()
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FStopped || !FEmpty.empty(); });
        if (FStopped)
            return nullptr;
        TBatch* batch = FEmpty.back();
        FEmpty.pop_back();
        return batch;
    }

    void Hand(TBatch* batch)
    {
        {
            std::lock_guard lock(FMutex);
            FFull.push_back(batch);
        }
        FChanged.notify_all();
    }

    // ---- Consumer side ---------------------------------------------------------------

    // The next batch, or null when the producer is done; rethrows the producer's error.
    // The batch previously taken goes back to the producer.
    TBatch* Next()
    {
        std::unique_lock lock(FMutex);
        if (FTaken) {
            FEmpty.push_back(FTaken);
            FTaken = nullptr;
            FChanged.notify_all();
        }
        FChanged.wait(lock, [this] { return !FFull.empty() || FDone; });
        if (FFull.empty()) {
            if (FError)
                std::rethrow_exception(std::exchange(FError, nullptr));
            return nullptr;
        }
        FTaken = FFull.front();
        FFull.pop_front();
        return FTaken;
    }

    // No more batches are wanted: the producer ends at its next Fill.
    void Stop()
    {
        {
            std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
    }

private:
    void Produce(const TProducer& producer)
    {
        std::exception_ptr error;
        try {
            producer(*this);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(FMutex);
            FError = error;
            FDone = true;
        }
        FChanged.notify_all();
    }

    std::vector<std::unique_ptr<TBatch>> FStore;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<TBatch*> FEmpty;
    std::deque<TBatch*> FFull;
    TBatch* FTaken = nullptr;
    std::exception_ptr FError;
    bool FStopped = false;
    bool FDone = false;
    // Started once everything it uses is in place, and joined before any of it goes.
    std::jthread FThread;
};
