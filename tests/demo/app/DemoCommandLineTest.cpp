// The program's command line: nothing, --record FILE, --workers N.
#include "demo/app/DemoCommandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace velmoor::demo::test {
namespace {

TEST(DemoCommandLineTest, TakesRecordFileOrNothing)
{
    using Args = std::vector<std::string>;
    EXPECT_EQ(ParseDemoCommandLine(Args{}), DemoCommandLine{});
    EXPECT_EQ(ParseDemoCommandLine(Args{}).settings.contactSolver, TContactSolverKind::Sequential);
    EXPECT_EQ(ParseDemoCommandLine(Args{"--record", "run.txt"}).recordPath, "run.txt");
    // The two options are accepted in either order with each other's values intact.
    const DemoCommandLine batched = ParseDemoCommandLine(Args{"--solver", "batched", "--record", "run.txt"});
    EXPECT_EQ(batched.settings.contactSolver, TContactSolverKind::Batched);
    EXPECT_EQ(batched.recordPath, "run.txt");
    EXPECT_TRUE(ParseDemoCommandLine(Args{"--help"}).help);
    EXPECT_EQ(ParseDemoCommandLine(Args{"--workers", "4", "--record", "run.txt"}).settings.workerCount, 4);
    EXPECT_EQ(ParseDemoCommandLine(Args{}).settings.workerCount, 1);
    // An empty file name counts as a missing one, --help is accepted alone but not after another
    // option, and a very long argument is cut to 80 characters with its full size given.
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {Args{"run.txt"}, "unknown argument 'run.txt'"},
        {Args{"--record"}, "missing file name after --record"},
        {Args{"--record", ""}, "missing file name after --record"},
        {Args{"--record", "a", "--record", "b"}, "--record is given twice"},
        {Args{"--record", "a", "--help"}, "unknown argument '--help'"},
        {Args{"--solver"}, "missing contact solver after --solver (sequential or batched)"},
        {Args{"--solver", "fast"}, "unknown contact solver 'fast' (sequential or batched)"},
        {Args{"--solver", "batched", "--solver", "sequential"}, "--solver is given twice"},
        {Args{std::string(100000, 'x')}, "unknown argument '" + std::string(80, 'x') + "'... (100000 bytes)"},
        {Args{"--workers"}, "missing count after --workers"},
        {Args{"--workers", "0"}, "--workers needs a whole number from 1 to 256, not '0'"},
        {Args{"--workers", "2x"}, "--workers needs a whole number from 1 to 256, not '2x'"},
        {Args{"--workers", "2", "--workers", "3"}, "--workers is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ParseDemoCommandLine(c.args);
            // Reached only when the parser returned instead of throwing; an exception of another
            // type is not caught here and fails the test through the framework.
            ADD_FAILURE() << "accepted";
        } catch (const DemoCommandLineError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// The program itself. Every case here ends before a window would open, so no display is needed.
int RunProgram(const std::string& arguments, std::string& output)
{
    // The process id keeps test processes running side by side from sharing a log.
    const std::string log = testing::TempDir() + "velmoor-demos-" + std::to_string(::getpid()) + ".txt";
    // The shell splits the arguments into words, so they are passed unquoted, while both paths are
    // quoted against spaces. Standard error follows standard output into the log, since the
    // messages may come on either.
    const std::string command = std::string("\"") + VELMOOR_DEMOS_PROGRAM + "\" " + arguments + " > \"" + log + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(log);
    // assign replaces the old text, so a caller can reuse one string and still see only the latest
    // run.
    output.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    // system() gives a wait status, not an exit code. A command that did not exit normally gives
    // -1, which matches none of the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoProgramTest, RejectsOtherArgumentsWithTheUsageAndStatusTwo)
{
    std::string output;
    EXPECT_EQ(RunProgram("--fullscreen", output), 2);
    EXPECT_NE(output.find("velmoor-demos: unknown argument '--fullscreen'"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: velmoor-demos [--record FILE]"), std::string::npos) << output;
    EXPECT_EQ(RunProgram("--record", output), 2);
    EXPECT_EQ(RunProgram("--help", output), 0);
    EXPECT_NE(output.find("usage: velmoor-demos"), std::string::npos) << output;
    // A recording that cannot be written stops the program before its window opens.
    EXPECT_EQ(RunProgram("--record /nonexistent-folder/run.txt", output), 1);
    EXPECT_NE(output.find("velmoor-demos: cannot write the recording /nonexistent-folder/run.txt"), std::string::npos)
        << output;
}

// The program on SDL's dummy video driver (no display), recording, ended by a signal as a
// service manager or a closed terminal ends it: the run ends the ordinary way and the recording
// holds it, to the comment on its last world.
TEST(DemoProgramTest, ASignalEndsARecordedRunWithItsRecordingWritten)
{
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testing::TempDir() + "velmoor-demos-signal-" + std::to_string(::getpid()) + ".txt";
        const std::string log = path + ".log";
        // The wait below takes the file's existence as the sign that the program is ready, so a
        // leftover file would let the signal go out too early.
        std::remove(path.c_str());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test framework: _exit ends it if execl fails, without
        // running the exit handlers inherited from the parent.
        if (child == 0) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            // The redirected stream survives execl, so the program's messages reach the log that
            // the parent reads.
            std::freopen(log.c_str(), "w", stderr);
            ::execl(VELMOOR_DEMOS_PROGRAM, VELMOOR_DEMOS_PROGRAM, "--record", path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The file is made once the signals are caught; then some steps run.
        for (int i = 0; i < 600 && ::access(path.c_str(), F_OK) != 0; ++i) {
            ::usleep(50'000);
        }
        ::usleep(300'000);
        ::kill(child, c.signal);
        int status = 0;
        pid_t ended = 0;
        // WNOHANG makes waitpid return 0 while the child runs, so 600 turns of 50 ms bound the
        // wait at about 30 s.
        for (int i = 0; i < 600 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i) {
            ::usleep(50'000);
        }
        // The blocking waitpid after SIGKILL reaps the child and fills in status, so no process is
        // left behind for the next case.
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "still running 30 s after the signal";
        }
        std::ifstream errors(log);
        const std::string stderrText((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        std::remove(log.c_str());
        // This comes before the status check because a machine without the dummy driver would fail
        // it for a reason unrelated to signals. The skip leaves the whole test, remaining signals
        // included, so the recording is removed first.
        if (stderrText.find("Cannot start the video system") != std::string::npos) {
            std::remove(path.c_str());
            GTEST_SKIP() << "no dummy video driver: " << stderrText;
        }
        // A process ended by the signal's default action does not count as exited, so status 0
        // shows that the program caught the signal and finished by itself.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << stderrText;
        std::ifstream file(path);
        const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        EXPECT_TRUE(script.starts_with("# A run of velmoor-demos, recorded with --record.")) << script;
        // The closing comment must directly follow a wait action, which shows that the script was
        // completed and not cut off.
        EXPECT_NE(script.find(":wait\n# no world after step "), std::string::npos) << script;
        EXPECT_TRUE(script.ends_with("\n")) << script;
    }
}

}  // namespace
}  // namespace velmoor::demo::test
