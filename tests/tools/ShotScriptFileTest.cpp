// The headless runner's script files (--script) and frame sequences (--frames, --every).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/wait.h>

#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Png.h"
#include "tools/shot/ShotFrameWriter.h"
#include "tools/shot/ShotScript.h"
#include "ShotTestSupport.h"

namespace velmoor::shot {
namespace {

using Args = std::vector<std::string>;
namespace fs = std::filesystem;

// A path in the temporary folder that no other test (of this or a parallel run) uses.
std::string Scratch(const std::string& name)
{
    // The process number keeps parallel runs apart and the test's name keeps tests of one run
    // apart. The same name asked for twice in one test gives the same path, so the looping tests
    // remove their file before the next round. Call it only from a running test: outside one,
    // current_test_info() is null.
    return testing::TempDir() + "velmoor-script-" + std::to_string(::getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = Scratch(name);
    // Binary mode leaves the "\r\n" and the missing last newline of a script as written. The
    // unnamed stream closes at the end of this statement, so the text is in the file before the
    // path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ShotScriptFileTest, AScriptFileGivesTheActionsItsLinesWouldGiveAsAtArguments)
{
    // Each line tries one liberty of the format: a comment, an empty line, a Windows line end,
    // blanks around an action, a comment after a tab, a key name in lower case and a last line
    // without a newline.
    const std::string path = WriteFile("run.txt",
                                       "# a recording\n"
                                       "\n"
                                       "2:move:110,278\r\n"
                                       "  2:down  \n"
                                       "\t# indented comment\n"
                                       "2:up\n"
                                       "7:hold:d:3\n"
                                       "40:wait");
    // The script stands between two other options, so its actions must land in the list where the
    // option stood. The F1 key in front is one event the script lacks: with S script events this
    // list holds S + 1, and 2 * (S + 1) - 2 = 2S is the size expected of the repeated script
    // below.
    const ShotScript fromFile = ParseShotArguments(Args{"--at", "1:key:F1", "--script", path, "--shot", "9:a.png"});
    const ShotScript fromArguments = ParseShotArguments(Args{"--at", "1:key:F1", "--at", "2:move:110,278", "--at", "2:down",
                                                             "--at", "2:up", "--at", "7:hold:D:3", "--at", "40:wait",
                                                             "--shot", "9:a.png"});
    EXPECT_EQ(fromFile.events, fromArguments.events);
    EXPECT_EQ(fromFile.shots, fromArguments.shots);
    EXPECT_EQ(fromFile.LastStep(), 40);  // the wait makes the run last to its step
    // Repeated, a script adds its actions again, in command-line order within a step.
    EXPECT_EQ(ParseShotArguments(Args{"--script", path, "--script", path}).events.size(), 2 * fromFile.events.size() - 2);
    fs::remove(path);
}

TEST(ShotScriptFileTest, ABadScriptIsNamedByFileAndLine)
{
    const struct {
        std::string text;
        Args extra;
        std::string message;  // after "PATH"
    } cases[] = {
        {"1:down\n# fine\n3:jump\n", {}, ":3: unknown action 'jump' in '3:jump' (expected move, down, up, click, key, hold or wait)"},
        {"5:down:3\n", {}, ":1: expected STEP:down instead of '5:down:3'"},
        {"5:key:Q\n", {}, ":1: unknown key 'Q' in '5:key:Q' (expected one of A S D W LEFT RIGHT ESCAPE SPACE F1 F3)"},
        {"--at 5:down\n", {}, ":1: '--at 5' is not a valid step in '--at 5:down'"},
        {"0:wait\n", {}, ":1: '0' is not a valid step in '0:wait'"},
        {"5:wait:2\n", {}, ":1: expected STEP:wait instead of '5:wait:2'"},
        {"3:down\n20:hold:A:5\n4:up\n", {"--steps", "10"}, " lies after the last step (--steps 10), in PATH:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = WriteFile("bad.txt", c.text);
        Args args{"--script", path};
        // The extra arguments follow the script, so --steps 10 is read only after the option whose
        // lines it limits.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string expected = c.message;
        // A message with PATH in it gets the real path there, in place of those 4 characters; the
        // others begin with the path, so it is put in front.
        if (const size_t at = expected.find("PATH"); at != std::string::npos) {
            expected.replace(at, 4, path);
        } else {
            expected = path + expected;
        }
        ExpectShotArgumentsRefused(args, expected);
        fs::remove(path);
    }
    // This file is never written, while the folder below exists but cannot be read as a script;
    // the two failures have different messages.
    const std::string missing = Scratch("missing.txt");
    const std::string folder = testing::TempDir();
    // These errors belong to the command line, not to a script line, so the messages are complete
    // and need no path or line number added.
    const struct {
        Args args;
        std::string message;
    } argumentCases[] = {
        {{"--script", missing}, "cannot read the script '" + missing + "': No such file or directory"},
        {{"--script", folder}, "cannot read the script '" + folder + "': it is a directory"},
        {{"--script"}, "missing value after --script"},
        {{"--every", "5"}, "--every needs --frames DIR"},
        {{"--frames", "a", "--every", "0"}, "'0' is not a valid frame interval in '--every 0'"},
        {{"--frames", "a", "--every", "2", "--every", "3"}, "--every is given twice"},
        {{"--frames", "a", "--frames", "b"}, "--frames is given twice"},
        {{"--frames", ""}, "missing directory after --frames"},
    };
    for (const auto& c : argumentCases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectShotArgumentsRefused(c.args, c.message);
    }
}

// A line of any length is answered in a short message: each quote holds its first 80 characters.
TEST(ShotScriptFileTest, AMegabyteLineIsQuotedShortened)
{
    // 1 << 20 is 1048576 bytes. The quote of the whole line counts its "3:" as well, which leaves
    // room for 78 of the letters in 80 characters and makes 1048578 bytes; ":wait" adds 5 to the
    // other line, giving 1048581.
    const struct {
        const char* name;
        std::string line;
        std::string message;  // after "PATH:1: "
    } cases[] = {
        {"an unknown action", "3:" + std::string(1 << 20, 'j'),
         "unknown action '" + std::string(80, 'j') + "'... (1048576 bytes) in '3:" + std::string(78, 'j') +
             "'... (1048578 bytes) (expected move, down, up, click, key, hold or wait)"},
        {"a bad step", std::string(1 << 20, '7') + ":wait",
         "'" + std::string(80, '7') + "'... (1048576 bytes) is not a valid step in '" + std::string(80, '7') +
             "'... (1048581 bytes) (a whole number from 1 to 10000000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("long.txt", "1:down\n" + c.line + "\n");
        try {
            ParseShotArguments(Args{"--script", path});
            ADD_FAILURE() << "accepted";
        } catch (const ShotArgumentError& error) {
            // The whole text is compared, so anything left over from the long line would fail
            // here.
            EXPECT_EQ(std::string(error.what()), path + ":2: " + c.message);
        }
        fs::remove(path);
    }
}

TEST(ShotScriptFileTest, FramesGoesEveryNthFrameIntoNumberedFiles)
{
    const fs::path folder = fs::path(Scratch("frames")) / "made";  // made by the runner, parents too
    // With 10 steps, every fourth frame means steps 4 and 8. The click at step 5 falls between
    // them, so the two pictures differ.
    const Args args{"--frames", folder.string(), "--every", "4", "--steps", "10", "--at", "5:click:110,636"};
    std::map<int32_t, std::vector<uint32_t>> drawn;
    std::ostringstream out;
    std::ostringstream err;
    // Rasterising only the frames written still rasterises these.
    Args drawShotsOnly = args;
    drawShotsOnly.push_back("--draw-shots-only");
    EXPECT_EQ(RunShotScript(ParseShotArguments(drawShotsOnly), out, err), 0) << err.str();
    std::map<int32_t, std::vector<uint32_t>> drawnOnly;
    // These files are read back now because the second run writes the same names.
    for (const int32_t step : {4, 8}) {
        int width = 0;
        int height = 0;
        const fs::path path = folder / ShotFrameWriter::FrameName(step);
        EXPECT_TRUE(ReadPngFile(path.string(), width, height, drawnOnly[step])) << path;
    }
    // With the folder gone, the files found later can only come from the second run, which has to
    // make it again.
    fs::remove_all(folder);
    // The callback copies the frame from memory at each step it is given; the PNG files are
    // compared with these copies below.
    const int code = RunShotScript(ParseShotArguments(args), out, err, [&](int32_t step, platform::Graphics& graphics) {
        graphics.ReadFrame(drawn[step]);
    });
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("velmoor-shot: wrote 2 frames to " + folder.string()), std::string::npos) << out.str();
    // The click does not start a demo, so the run ends with no world to report.
    EXPECT_NE(out.str().find("velmoor-shot: no world after step 10"), std::string::npos) << out.str();
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. The list is compared as a whole, so an extra file
    // would fail as well as a missing one.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-00000004.png", "frame-00000008.png"}));
    for (const int32_t step : {4, 8}) {
        int width = 0;
        int height = 0;
        const fs::path path = folder / ShotFrameWriter::FrameName(step);
        std::vector<uint32_t> argb;
        EXPECT_TRUE(ReadPngFile(path.string(), width, height, argb)) << path;
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        EXPECT_TRUE(argb == drawn[step]) << "step " << step;
        EXPECT_TRUE(drawnOnly[step] == drawn[step]) << "step " << step << " with --draw-shots-only";
    }
    // If both frames were equal, a picture saved under the wrong step would go unnoticed above.
    EXPECT_FALSE(drawn[4] == drawn[8]);  // the about band opens between them
    fs::remove_all(folder.parent_path());

    // A folder that cannot be made: a file is in the way.
    const std::string blocked = WriteFile("blocked", "x");
    // A fresh stream, so that the message can only come from this run.
    std::ostringstream blockedErr;
    // The arguments themselves are well formed, so parsing accepts them and the failure shows up
    // as status 1 from the run; the program test below expects 2 for a rejected script.
    EXPECT_EQ(RunShotScript(ParseShotArguments(Args{"--frames", blocked + "/sub", "--steps", "2"}), out, blockedErr), 1);
    EXPECT_NE(blockedErr.str().find("cannot make the frame directory " + blocked + "/sub"), std::string::npos)
        << blockedErr.str();
    fs::remove(blocked);
}

// The program, as the README uses it: a rejected script writes nothing.
TEST(ShotScriptFileTest, TheProgramRejectsABadScriptWithStatusTwoAndWritesNothing)
{
    const std::string script = WriteFile("bad.txt", "1:move:5,5\n2:hold:A\n");
    const std::string shot = Scratch("shot.png");
    const std::string frames = Scratch("frames");
    const std::string log = Scratch("log.txt");
    // The shot and the frame folder are named before the script, so output made while the
    // arguments are still being read would be found below. The inner quotes keep paths with blanks
    // whole in the shell, and 2>&1 must come after the redirection to the log for errors to land
    // there too.
    const std::string command = std::string("\"") + VELMOOR_SHOT_PROGRAM + "\" --shot 1:\"" + shot + "\" --frames \"" +
                                frames + "\" --script \"" + script + "\" > \"" + log + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(log);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only if the
    // shell ended normally, so the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("velmoor-shot: " + script + ":2: expected STEP:hold:NAME:FRAMES instead of '2:hold:A'"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(frames));
    fs::remove(script);
    fs::remove(log);
}

}  // namespace
}  // namespace velmoor::shot
