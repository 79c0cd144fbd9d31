// The headless runner: its command line, and scripted runs of the application.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/wait.h>

#include "platform/Argb.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Png.h"
#include "engine/simulator/TStopWatch.h"
#include "tools/shot/ShotScript.h"
#include "ShotTestSupport.h"

namespace velmoor::shot {
namespace {

// A file name in the temporary folder that no other run of these tests uses at the same time.
std::string ScratchPath(const std::string& name)
{
    return testing::TempDir() + "velmoor-shot-" + std::to_string(::getpid()) + "-" + name;
}

using Kind = ShotEvent::Kind;
using Args = std::vector<std::string>;

ShotEvent Event(int32_t step, Kind kind, int32_t x = 0, int32_t y = 0, int32_t key = 0)
{
    ShotEvent event;
    event.step = step;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.key = key;
    return event;
}

TEST(ShotArgumentsTest, ParsesActionsInAnyOrderAndSortsThemByStep)
{
    const ShotScript script = ParseShotArguments(Args{
        "--shot", "30:out/menu.png", "--at", "7:hold:f1:3", "--at", "5:click:110,636", "--at", "2:key:ESCAPE",
        "--at", "5:down", "--at", "5:up", "--at", "1:move:-4,800", "--shot", "2:a:b.PNG"});
    const std::vector<ShotEvent> expected = {
        Event(1, Kind::Move, -4, 800),
        Event(2, Kind::KeyHit, 0, 0, platform::Key::Escape),
        Event(5, Kind::Click, 110, 636),
        Event(5, Kind::Down),
        Event(5, Kind::Up),
        Event(7, Kind::KeyPress, 0, 0, platform::Key::F1),
        Event(10, Kind::KeyRelease, 0, 0, platform::Key::F1),
    };
    EXPECT_EQ(script.events, expected);
    EXPECT_EQ(script.shots, (std::vector<ShotPicture>{{30, "out/menu.png"}, {2, "a:b.PNG"}}));
    EXPECT_EQ(script.LastStep(), 30);

    struct Case {
        Args args;
        int32_t lastStep;
    };
    const Case cases[] = {
        {Args{}, 0},
        {Args{"--steps", "12"}, 12},
        {Args{"--steps", "0"}, 0},
        {Args{"--at", "4:hold:A:5"}, 8},  // held through step 8, released before step 9
        {Args{"--at", "4:key:space", "--shot", "3:x.png"}, 4},
        {Args{"--steps", "50", "--at", "10:hold:W:41"}, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseShotArguments(c.args).LastStep(), c.lastStep) << testing::PrintToString(c.args);
    }
    for (const char* key : {"A", "S", "D", "W", "LEFT", "RIGHT", "ESCAPE", "SPACE", "F1", "F3", "left"}) {
        EXPECT_NO_THROW(ParseShotArguments(Args{"--at", std::string("1:key:") + key})) << key;
    }
}

TEST(ShotArgumentsTest, RejectsMalformedArgumentsWithAClearMessage)
{
    struct Case {
        Args args;
        const char* message;
    };
    const Case cases[] = {
        {Args{"--frobnicate"}, "unknown argument '--frobnicate'"},
        {Args{"menu.png"}, "unknown argument 'menu.png'"},
        {Args{"--at"}, "missing value after --at"},
        {Args{"--steps"}, "missing value after --steps"},
        {Args{"--steps", "x"}, "'x' is not a valid number of steps"},
        {Args{"--steps", "-3"}, "'-3' is not a valid number of steps"},
        {Args{"--steps", "1", "--steps", "2"}, "--steps is given twice"},
        {Args{"--workers", "0"}, "'0' is not a valid worker count in '--workers 0'"},
        {Args{"--workers", "300"}, "'300' is not a valid worker count in '--workers 300' (a whole number from 1 to 256)"},
        {Args{"--workers", "2", "--workers", "2"}, "--workers is given twice"},
        {Args{"--at", "5"}, "expected --at STEP:ACTION instead of '--at 5'"},
        {Args{"--at", "0:down"}, "'0' is not a valid step in '--at 0:down'"},
        {Args{"--at", "x:down"}, "'x' is not a valid step"},
        {Args{"--at", "99999999999:down"}, "is not a valid step"},
        {Args{"--at", "5:jump"}, "unknown action 'jump' in '--at 5:jump'"},
        {Args{"--at", "5:down:3"}, "expected --at STEP:down instead of '--at 5:down:3'"},
        {Args{"--at", "5:key:Q"}, "unknown key 'Q' in '--at 5:key:Q'"},
        {Args{"--at", "5:key"}, "expected --at STEP:key:NAME"},
        {Args{"--at", "5:move:10"}, "expected a position X,Y"},
        {Args{"--at", "5:move:10,y"}, "expected a position X,Y (two whole numbers) instead of '10,y'"},
        {Args{"--at", "5:click"}, "expected --at STEP:click:X,Y"},
        {Args{"--at", "5:hold:A"}, "expected --at STEP:hold:NAME:FRAMES"},
        {Args{"--at", "5:hold:A:0"}, "'0' is not a valid number of frames"},
        {Args{"--shot", "menu.png"}, "expected --shot STEP:PATH.png instead of '--shot menu.png'"},
        {Args{"--shot", "3:menu.jpg"}, "the screenshot path in '--shot 3:menu.jpg' must end in .png"},
        {Args{"--shot", "3:.png"}, "must end in .png"},
        {Args{"--steps", "10", "--shot", "30:a.png"}, "the shot at step 30 lies after the last step (--steps 10)"},
        {Args{"--steps", "10", "--at", "8:hold:A:4"}, "an action at step 11 lies after the last step (--steps 10)"},
        {Args{"--solver"}, "missing value after --solver"},
        {Args{"--solver", "fast"}, "unknown contact solver 'fast' after --solver (sequential or batched)"},
        {Args{"--solver", "batched", "--solver", "batched"}, "--solver is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectShotArgumentsRefused(c.args, c.message);
    }
}

// Runs a script and keeps the frames drawn at the given steps.
std::map<int32_t, std::vector<uint32_t>> Frames(const Args& args, std::vector<int32_t> steps, int* exitCode = nullptr,
                                               std::string* errors = nullptr)
{
    std::map<int32_t, std::vector<uint32_t>> frames;
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunShotScript(ParseShotArguments(args), out, err, [&](int32_t step, platform::Graphics& graphics) {
        if (std::find(steps.begin(), steps.end(), step) != steps.end()) {
            graphics.ReadFrame(frames[step]);
        }
    });
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    if (errors != nullptr) {
        *errors = err.str();
    }
    return frames;
}

uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame.at(static_cast<size_t>(y) * 1024 + x); }

TEST(ShotRunTest, AScriptThatOpensAboutAndClosesItShowsTheBandThenTheMenuAgain)
{
    // About is clicked at step 2; the band is open 50 updates later; Close is clicked at step 55.
    auto script = Frames(Args{"--at", "2:click:110,636", "--at", "55:click:500,180", "--steps", "56"}, {1, 27, 54, 56});
    // The same run with the pointer moving the same way but no clicks.
    auto plain = Frames(Args{"--at", "2:move:110,636", "--at", "55:move:500,180", "--steps", "56"}, {1, 27, 54, 56});
    ASSERT_EQ(script.size(), 4u);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(script[1], plain[1]);
    EXPECT_EQ(script[56], plain[56]);  // the band has gone without a trace

    const uint32_t white = platform::Argb(255, 255, 255, 255);
    const uint32_t shade = platform::Argb(255, 125, 125, 125);  // 130/255 black over white
    // Half open at step 27 (25 updates): about 50 pixels high around y = 150.
    EXPECT_EQ(At(script[27], 5, 150), shade);
    EXPECT_EQ(At(script[27], 5, 130), shade);
    EXPECT_EQ(At(script[27], 5, 120), white);
    EXPECT_EQ(At(script[27], 5, 180), white);
    // Open at step 54 (52 updates): y 100..199, with "About" in white from x = 492 at y = 110.
    EXPECT_EQ(At(script[54], 5, 100), shade);
    EXPECT_EQ(At(script[54], 5, 199), shade);
    EXPECT_EQ(At(script[54], 5, 99), white);
    EXPECT_EQ(At(script[54], 5, 200), white);
    int inkOfAbout = 0;
    for (int y = 110; y < 126; ++y) {
        for (int x = 492; x < 532; ++x) {
            inkOfAbout += At(script[54], x, y) == white ? 1 : 0;
            EXPECT_EQ(At(plain[54], x, y), white);
        }
    }
    EXPECT_GT(inkOfAbout, 40);
    for (int x = 0; x < 1024; x += 8) {
        EXPECT_EQ(At(plain[54], x, 150), white);
    }
}

TEST(ShotRunTest, StopsWhenTheProgramQuitsAndReportsShotsNotTaken)
{
    int code = 0;
    std::string errors;
    const std::string path = ScratchPath("never.png");
    const auto frames = Frames(Args{"--at", "3:key:ESCAPE", "--shot", "10:" + path}, {3, 4}, &code, &errors);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(frames.size(), 1u);  // step 3 was drawn, then the program ended
    EXPECT_NE(errors.find("not written: the program quit at step 3"), std::string::npos) << errors;
    EXPECT_FALSE(std::ifstream(path).good());
}

// --draw-shots-only rasterises only the frames of the screenshots, and they come out as without it:
// the menu, and Demo 4 opened from it and driven, after the frame counter has counted (the frame
// rate it shows counts every frame, drawn or not). The debug view stays off: its panel shows
// measured times.
TEST(ShotRunTest, DrawingOnlyTheShotsGivesTheSamePictures)
{
    const std::string first = ScratchPath("only-3.png");
    const std::string second = ScratchPath("only-90.png");
    const Args script{"--steps", "90", "--at", "2:click:150,338", "--at", "4:click:130,184", "--at", "6:hold:D:20",
                      "--shot", "3:" + first, "--shot", "90:" + second};
    EXPECT_FALSE(ParseShotArguments(script).drawShotsOnly);
    Args drawingOnlyShots = script;
    drawingOnlyShots.insert(drawingOnlyShots.begin() + 2, "--draw-shots-only");
    ASSERT_TRUE(ParseShotArguments(drawingOnlyShots).drawShotsOnly);

    const auto all = Frames(Args(script.begin(), script.end() - 4), {3, 50, 90});  // without the shots
    const auto only = Frames(drawingOnlyShots, {3, 50, 90});
    std::remove(first.c_str());
    std::remove(second.c_str());
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(only.size(), 3u);
    EXPECT_TRUE(all.at(3) == only.at(3));
    EXPECT_TRUE(all.at(90) == only.at(90));
    EXPECT_FALSE(all.at(3) == all.at(50));
    EXPECT_TRUE(only.at(50) == only.at(3));  // step 50 was not drawn: the frame still shows step 3
}

// --solver batched reaches every screen: Demo 4 ends elsewhere than with the default solver,
// the same place in every run, and the setting is the run's only.
TEST(ShotRunTest, TheSolverOptionReachesTheScreensOfTheRunOnly)
{
    auto fingerprint = [](const Args& args) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunShotScript(ParseShotArguments(args), out, err), 0) << err.str();
        const std::string text = out.str();
        const size_t at = text.find("fingerprint ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find(' ', at + 12) - at);
    };
    const Args demo4{"--at", "2:click:150,338", "--at", "4:click:130,184", "--steps", "120"};
    Args batched = demo4;
    batched.insert(batched.end(), {"--solver", "batched"});
    const std::string first = fingerprint(batched);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fingerprint(batched), first);
    EXPECT_NE(fingerprint(demo4), first);
    EXPECT_EQ(demo::TSimulatorSettings::current, demo::TSimulatorSettings());
}

// Every screen's simulator takes --workers; Demo 8 (1,600 balls, every parallel phase of the
// broad phase at work) looks the same and ends in the same world with four workers as with one.
TEST(ShotRunTest, AnyWorkerCountGivesTheSamePictures)
{
    EXPECT_EQ(ParseShotArguments(Args{}).settings.workerCount, 1);
    const Args script{"--at", "2:click:150,458", "--at", "4:click:130,184", "--at", "6:hold:D:30", "--steps", "50"};
    Args withWorkers = script;
    withWorkers.insert(withWorkers.end(), {"--workers", "4"});
    ASSERT_EQ(ParseShotArguments(withWorkers).settings.workerCount, 4);
    const auto one = Frames(script, {25, 50});
    const auto four = Frames(withWorkers, {25, 50});
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_TRUE(one.at(25) == four.at(25));
    EXPECT_TRUE(one.at(50) == four.at(50));
}

// Fault: the debug view's timing panel read the real clock, so headless frames with F1 on
// differed between runs. The engine's clock now reads the runner's virtual one during a run.
TEST(ShotRunTest, FramesWithTheDebugViewOnAreTheSameInEveryRun)
{
    // Demo 4 (136 blocks), resumed, the debug view on.
    const Args script{"--at", "2:click:150,338", "--at", "4:click:130,184", "--at", "6:key:F1", "--steps", "20"};
    std::map<int32_t, int32_t> engineClock;
    std::vector<uint32_t> first;
    std::ostringstream out;
    std::ostringstream err;
    RunShotScript(ParseShotArguments(script), out, err, [&](int32_t step, platform::Graphics& graphics) {
        engineClock[step] = EngineClockMilliseconds();
        if (step == 20) {
            graphics.ReadFrame(first);
        }
    });
    EXPECT_NEAR(engineClock.at(20) - engineClock.at(8), 200, 1) << "12 steps of 1/60 s on the virtual clock";

    const auto second = Frames(script, {20});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first == second.at(20));
}

// The program itself, as the README uses it.
int RunProgram(const std::string& arguments, std::string& output)
{
    // One file per test: CTest runs the tests in parallel.
    const std::string log =
        ScratchPath(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
    const std::string command = std::string("\"") + VELMOOR_SHOT_PROGRAM + "\" " + arguments + " > \"" + log + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(log);
    output.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShotProgramTest, WritesTheMenuAsA1024By768Png)
{
    const std::string path = ScratchPath("menu.png");
    std::remove(path.c_str());
    std::string output;
    ASSERT_EQ(RunProgram("--shot 30:" + path, output), 0) << output;
    EXPECT_NE(output.find("wrote " + path), std::string::npos) << output;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(ReadPngFile(path, width, height, argb));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(argb.at(0), platform::Argb(255, 255, 255, 255));
    std::remove(path.c_str());
}

TEST(ShotProgramTest, ExitsWithStatusTwoAndAMessageOnAMalformedArgument)
{
    std::string output;
    EXPECT_EQ(RunProgram("--at 5:jump", output), 2);
    EXPECT_NE(output.find("velmoor-shot: unknown action 'jump' in '--at 5:jump'"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: velmoor-shot"), std::string::npos);
    EXPECT_EQ(RunProgram("--help", output), 0);
    EXPECT_NE(output.find("--shot STEP:PATH.png"), std::string::npos);
}

}  // namespace
}  // namespace velmoor::shot
