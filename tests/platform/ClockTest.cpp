/*
 * Exercises the millisecond clock in both modes. A virtual clock moves only through Set, Advance
 * and Sleep, so its readings are checked exactly, while the real clock refuses Set and Advance and
 * is checked by a lower bound. Durations go through Clock::Elapsed, which must stay right when the
 * 32-bit count wraps.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"

namespace velmoor::platform {
namespace {

TEST(ClockTest, VirtualClockWrapsAt32Bits)
{
    Clock clock = Clock::Virtual(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which leaves 0x10 in 32 bits.
    clock.Advance(0x20);
    EXPECT_EQ(clock.GetMilliseconds(), 0x10u);
    EXPECT_EQ(Clock::Elapsed(0xFFFFFFF0u, clock.GetMilliseconds()), 0x20u);

    clock.Set(0xFFFFFFFFu);
    clock.Sleep(1);  // a virtual sleep advances the clock
    EXPECT_EQ(clock.GetMilliseconds(), 0u);
}

TEST(ClockTest, VirtualClockMovesOnlyWhenTold)
{
    Clock clock = Clock::Virtual(500);
    EXPECT_TRUE(clock.IsVirtual());
    EXPECT_EQ(clock.GetMilliseconds(), 500u);
    EXPECT_EQ(clock.GetMilliseconds(), 500u);
    clock.Sleep(12);
    clock.Advance(3);
    EXPECT_EQ(clock.GetMilliseconds(), 515u);
}

TEST(ClockTest, RealClockCannotBeSetAndNeverGoesBack)
{
    Clock clock = Clock::Real();
    EXPECT_FALSE(clock.IsVirtual());
    EXPECT_THROW(clock.Set(5), PlatformError);
    EXPECT_THROW(clock.Advance(5), PlatformError);
    const uint32_t first = clock.GetMilliseconds();
    clock.Sleep(2);
    // A lower bound only, since a real sleep may last longer than asked.
    EXPECT_GE(Clock::Elapsed(first, clock.GetMilliseconds()), 2u);
}

}  // namespace
}  // namespace velmoor::platform
