#include "platform/FramePacer.h"

#include <gtest/gtest.h>

namespace velmoor::platform {
namespace {

struct PaceCase {
    double period;
    double now;
    double nextSlot;
    uint32_t wait;
    double followingSlot;
};

TEST(FramePacerTest, PaceFrameWaitsForTheSlotOrNotAtAll)
{
    const PaceCase cases[] = {
        {10.0, 3.0, 10.0, 7, 20.0},   // early: wait for the slot
        {10.0, 9.0, 10.0, 1, 20.0},
        {10.0, 10.0, 10.0, 0, 20.0},  // exactly on time
        {10.0, 13.0, 10.0, 0, 20.0},  // a little late: next slot of the grid
        {10.0, 25.0, 10.0, 0, 30.0},  // late by more than a period: the missed slot is dropped
        {10.0, 40.0, 10.0, 0, 50.0},  // late onto a slot of the grid
        {1000.0 / 60.0, 0.0, 1000.0 / 60.0, 17, 2000.0 / 60.0},  // a fractional slot rounds the wait up
        {1000.0 / 60.0, 17.0, 2000.0 / 60.0, 17, 50.0},
    };
    for (const PaceCase& c : cases) {
        const FramePace pace = PaceFrame(c.now, c.nextSlot, c.period);
        EXPECT_EQ(pace.waitMilliseconds, c.wait) << "now " << c.now << " slot " << c.nextSlot;
        EXPECT_NEAR(pace.nextSlotMilliseconds, c.followingSlot, 1e-9) << "now " << c.now;
    }
}

TEST(FramePacerTest, HundredHertzKeepsTenMillisecondSlots)
{
    FramePacer pacer(100);
    uint32_t now = 1000;
    EXPECT_EQ(pacer.Pace(now), 0u);  // the first frame starts the grid
    for (int frame = 0; frame < 5; ++frame) {
        now += 3;  // drawing takes 3 ms
        const uint32_t wait = pacer.Pace(now);
        EXPECT_EQ(wait, 7u);
        now += wait;
    }
    EXPECT_EQ(now, 1050u);
}

TEST(FramePacerTest, CarriesFractionsOfAMillisecond)
{
    // 60 Hz: 16.67 ms per frame cannot be waited in whole milliseconds, but the slots keep their
    // fractions, so the waits mix 16 and 17 and sixty frames take exactly one second.
    FramePacer pacer(60);
    uint32_t now = 0;
    pacer.Pace(now);
    for (int frame = 0; frame < 60; ++frame) {
        const uint32_t wait = pacer.Pace(now);
        EXPECT_TRUE(wait == 16u || wait == 17u) << "frame " << frame << " waited " << wait;
        now += wait;
    }
    EXPECT_EQ(now, 1000u);
}

TEST(FramePacerTest, LateFramesDoNotWaitAndDoNotCatchUp)
{
    FramePacer pacer(100);
    pacer.Pace(0);                    // slots at 10, 20, 30, ...
    EXPECT_EQ(pacer.Pace(35), 0u);    // late: shown at once, next slot 40
    EXPECT_EQ(pacer.Pace(36), 4u);
    EXPECT_EQ(pacer.Pace(40), 10u);   // then back on the grid: slot 50
}

TEST(FramePacerTest, WorksAcrossTheClockWrap)
{
    FramePacer pacer(100);
    const uint32_t start = 0xFFFFFFF8u;
    pacer.Pace(start);
    EXPECT_EQ(pacer.Pace(start + 3u), 7u);            // 0xFFFFFFFB
    EXPECT_EQ(pacer.Pace(start + 10u + 4u), 6u);      // wrapped to 0x00000006; slot at 0x0000000C
}

}  // namespace
}  // namespace velmoor::platform
