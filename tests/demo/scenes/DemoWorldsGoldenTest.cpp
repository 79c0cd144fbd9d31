// The golden fingerprint of every demo world: the demo opened from the menu (the test screen,
// number 0, with F3), resumed, driven by a fixed script (the driving keys held, then a body
// dragged) and stepped a fixed number of times, then hashed (every body's position, rotation
// and velocities, bit for bit). Speed work and restructuring keep these values; a change that
// alters a demo's physics on purpose records the new value in a commit of its own and says why.
#include "support/DemoFixture.h"
#include "demo/shell/TSimulatorSettings.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::demo::test {
namespace {

using DemoWorldsGoldenTest = DemoTest;

TEST_F(DemoWorldsGoldenTest, EveryDemoWorldReachesItsRecordedStateBitForBit)
{
    const struct {
        int number;
        int steps;  // free steps after the script
        uint64_t hash;
    } cases[] = {
        {0, 200, 0x2abbdfbf41a5754bull},
        {1, 200, 0xccf23803d8c757b1ull},
        {2, 200, 0xc580c4770135719full},
        {3, 200, 0x35ec651044cc8aecull},
        {4, 300, 0x746d753eaa1e2f6ull},
        {5, 200, 0x2ba70fee0a59b829ull},
        {6, 200, 0x27fff635faf14142ull},
        {7, 200, 0x4fab19979dd7e92ull},
        {8, 200, 0xac26f01f7d2cff88ull},
        {10, 700, 0x60d1f3e0005e837cull},  // six balls fired, the first one expired
        {11, 200, 0xaa925034bc0e385dull},
        {12, 300, 0x60ea9e63ef2e5645ull},
        {13, 200, 0x3e86823cf3a54efull},
    };
    // One thread and four workers reach the same bits (every screen's simulator takes the count
    // from the current settings, as the command lines set them).
    const TSimulatorSettings saved = TSimulatorSettings::current;
    for (const int workers : {1, 4}) {
        TSimulatorSettings::current.workerCount = workers;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "demo " << c.number << ", " << workers << " workers");
            const std::shared_ptr<TDemoScreen> demo = c.number == 0 ? OpenTestScreen() : OpenDemo(c.number);
            ASSERT_NE(demo, nullptr);
            Resume();
            // The script: push right and turn for 40 steps, then drag whatever lies under
            // (512, 384) towards the upper left for 40 steps.
            input().PressKey(platform::Key::D);
            input().PressKey(platform::Key::Right);
            Step(40);
            input().ReleaseKey(platform::Key::D);
            input().ReleaseKey(platform::Key::Right);
            PressMouseAt(512, 384);
            for (int i = 0; i < 40; ++i) {
                input().MoveMouse(512 - 4 * i, 384 - 3 * i);
                Step();
            }
            ReleaseMouse();
            Step(c.steps);
            const uint64_t hash = velmoor::WorldFingerprint(*demo->physics);
            EXPECT_EQ(hash, c.hash) << "now 0x" << std::hex << hash;
            EXPECT_EQ(demo->physics->GetWorkerCount(), workers);
            PressEscape();
            QuitDemo();
        }
    }
    TSimulatorSettings::current = saved;
}

}  // namespace
}  // namespace velmoor::demo::test
