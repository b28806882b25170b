#include "platform/BlockPool.h"

#include <QTest>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Many blocks, beyond a few chunks, each filled with its own byte.
std::vector<unsigned char*> TakeAndFill(TBlockPool& pool, int count, size_t size, int mark)
{
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        std::memset(block, (mark + i) & 0xFF, size);
        blocks.push_back(block);
    }
    return blocks;
}

bool StillFilled(const std::vector<unsigned char*>& blocks, size_t size, int mark)
{
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t at = 0; at < size; ++at) {
            if (blocks[i][at] != ((mark + int(i)) & 0xFF))
                return false;
        }
    }
    return true;
}

} // namespace

class TestBlockPool : public QObject
{
    Q_OBJECT

private slots:
    // Blocks never overlap, are aligned for any object, and freed ones are used again.
    void blocksAreDistinctAlignedAndReused()
    {
        constexpr size_t Size = 300;
        TBlockPool pool(Size);
        const auto blocks = TakeAndFill(pool, 50000, Size, 0);
        QVERIFY(StillFilled(blocks, Size, 0));
        for (unsigned char* block : blocks)
            QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        pool.Free(blocks[7]);
        pool.Free(blocks[9]);
        const std::set<void*> reused{pool.Allocate(), pool.Allocate()};
        QCOMPARE(reused, (std::set<void*>{blocks[7], blocks[9]}));
    }

    // Two threads take and give back blocks at once while chunks are prepared ahead.
    void sharedByThreads()
    {
        constexpr size_t Size = 64;
        TBlockPool pool(Size);
        std::vector<unsigned char*> first;
        std::thread other([&] { first = TakeAndFill(pool, 100000, Size, 1); });
        const auto second = TakeAndFill(pool, 100000, Size, 2);
        other.join();
        QVERIFY(StillFilled(first, Size, 1));
        QVERIFY(StillFilled(second, Size, 2));
        for (unsigned char* block : first)
            pool.Free(block);
    }
};

QTEST_GUILESS_MAIN(TestBlockPool)
#include "TestBlockPool.moc"
