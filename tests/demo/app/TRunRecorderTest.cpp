// The recorder of a run: input changes numbered by the step that first sees them.
#include "demo/app/TRunRecorder.h"

#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

using TRunRecorderTest = ShellTest;

constexpr const char* kHeader =
    "# A run of velmoor-demos, recorded with --record. Replay it headless with\n"
    "#   velmoor-shot --script FILE\n"
    "# One action a line, as after velmoor-shot's --at: STEP:ACTION.\n";

TEST_F(TRunRecorderTest, WritesEachChangeAtTheStepThatFirstSeesIt)
{
    app->Init();
    const TRunRecorder recorder(*app, input());
    EXPECT_EQ(recorder.GetScript(), std::string(kHeader) + "# no world after step 0\n");

    input().MoveMouse(10, 10);
    input().MoveMouse(20, 30);  // only the last position before a step counts
    input().PressKey(platform::Key::D);
    Step();
    Step();
    input().HitKey(platform::Key::F1);
    input().ClickMouse(platform::MouseButton::Right);  // the program reads no right button
    input().HitKey(platform::Key::Digit0 + 7);         // nor this key
    input().PressMouse(platform::MouseButton::Left);
    Step();
    input().ReleaseKey(platform::Key::D);
    input().ReleaseMouse(platform::MouseButton::Left);
    input().PressKey(platform::Key::Left);
    Step(2);
    input().PressKey(platform::Key::A);  // after the last step: never seen by the run
    input().MoveMouse(1, 2);

    EXPECT_EQ(recorder.GetScript(), std::string(kHeader) +
                                        "1:hold:D:3\n"
                                        "1:move:20,30\n"
                                        "3:key:F1\n"
                                        "3:down\n"
                                        "4:up\n"
                                        "4:hold:LEFT:2\n"  // still held: through the last step
                                        "5:wait\n"
                                        "# no world after step 5\n");
}

}  // namespace
}  // namespace velmoor::demo::test
