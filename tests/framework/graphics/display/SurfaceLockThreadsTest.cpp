// Locks, blits, fills and a reader from several threads at once: every one of them sees a
// whole picture (one value in every pixel) and no write lands on a locked surface. Run
// under ThreadSanitizer, any access the locking fails to order is reported as a race.
#include "platform/surface/Surface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr int kSide = 24;
constexpr int kRounds = 400;

bool Uniform(const uint8_t* bits, int32_t pitch, uint32_t* value)
{
    uint32_t first;
    std::memcpy(&first, bits, 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint32_t v;
            std::memcpy(&v, bits + static_cast<size_t>(y) * pitch + x * 4, 4);
            if (v != first)
                return false;
        }
    *value = first;
    return true;
}

// One thread per kind of work on the same surface; each retries a refused (Busy) step.
struct Workers
{
    std::shared_ptr<Surface> target = Surface::CreateFlipping(kSide, kSide, kFormatXRGB8888);
    std::shared_ptr<Surface> source = Surface::Create(kSide, kSide, kFormatXRGB8888);
    std::atomic<int> torn{0};
    std::atomic<uint64_t> changes{0};

    Workers() { source->Fill(nullptr, 0x00222222); }

    void Locker(bool writes)
    {
        for (int i = 0; i < kRounds;) {
            LockedSurface l;
            if (target->Lock(&l) != SurfaceResult::Ok) {
                std::this_thread::yield();
                continue;
            }
            uint32_t v = 0;
            if (!Uniform(l.bits, l.pitch, &v))
                ++torn;
            if (writes) {
                const uint32_t mine = 0x00111111;
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x)
                        std::memcpy(l.bits + static_cast<size_t>(y) * l.pitch + x * 4, &mine, 4);
                std::this_thread::yield();
                if (!Uniform(l.bits, l.pitch, &v) || v != mine)
                    ++torn; // someone wrote under the lock
            }
            EXPECT_EQ(target->Unlock(), SurfaceResult::Ok);
            ++changes;
            ++i;
        }
    }

    void Filler()
    {
        for (int i = 0; i < kRounds;) {
            if (target->Fill(nullptr, 0x00333333 + static_cast<uint32_t>(i)) == SurfaceResult::Ok) {
                ++changes;
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    }

    void Blitter()
    {
        for (int i = 0; i < kRounds;) {
            if (target->Blit(nullptr, *source, nullptr, false) == SurfaceResult::Ok) {
                ++changes;
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    }

    // Flips with the back buffer (both surfaces taken at once) and copies the surface
    // onto itself (the copy of the source is taken apart from the blit).
    void FlipperAndSelfBlitter()
    {
        const SurfaceRect half{0, 0, kSide, kSide / 2}, lower{0, kSide / 2, kSide, kSide / 2};
        for (int i = 0; i < kRounds;) {
            const SurfaceResult r = (i % 2) ? target->Flip() : target->Blit(&lower, *target, &half, false);
            if (r == SurfaceResult::Ok) {
                ++changes;
                ++i;
            } else {
                EXPECT_EQ(r, SurfaceResult::Busy);
                std::this_thread::yield();
            }
        }
    }

    void Reader()
    {
        for (int i = 0; i < kRounds; ++i) {
            Surface::ReadAccess access(*target);
            const uint64_t before = target->ChangeCount();
            uint32_t v = 0;
            if (!Uniform(target->Pixels(), target->Pitch(), &v))
                ++torn;
            EXPECT_GE(target->ChangeCount(), before);
        }
    }
};

TEST(SurfaceThreads, ALockedSurfaceIsWrittenOnlyByItsHolderAndBlitsAndFillsAreWhole)
{
    Workers w;
    std::vector<std::thread> threads;
    threads.emplace_back([&] { w.Locker(true); });
    threads.emplace_back([&] { w.Locker(true); });
    threads.emplace_back([&] { w.Filler(); });
    threads.emplace_back([&] { w.Blitter(); });
    threads.emplace_back([&] { w.FlipperAndSelfBlitter(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(w.torn.load(), 0);
    EXPECT_FALSE(w.target->IsLocked());
    // Every unlock, fill and blit counts once, and none is lost between threads.
    EXPECT_EQ(w.target->ChangeCount(), w.changes.load());
}

TEST(SurfaceThreads, AReaderHoldsOffLocksBlitsAndFillsUntilItHasReadTheWholePicture)
{
    Workers w;
    std::vector<std::thread> threads;
    threads.emplace_back([&] { w.Reader(); });
    threads.emplace_back([&] { w.Locker(false); });
    threads.emplace_back([&] { w.Filler(); });
    threads.emplace_back([&] { w.Blitter(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(w.torn.load(), 0);
    EXPECT_EQ(w.target->ChangeCount(), w.changes.load());
    // Once everyone has gone the surface locks, and a fill is refused while it is locked.
    LockedSurface l;
    EXPECT_EQ(w.target->Lock(&l), SurfaceResult::Ok);
    EXPECT_EQ(w.target->Fill(nullptr, 0), SurfaceResult::Busy);
    EXPECT_EQ(w.target->Unlock(), SurfaceResult::Ok);
}

} // namespace
} // namespace platform
