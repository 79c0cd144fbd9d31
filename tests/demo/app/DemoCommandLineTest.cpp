// The program's command line: nothing, --record FILE, --workers N.
#include "demo/app/DemoCommandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>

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
    EXPECT_EQ(ParseDemoCommandLine(Args{"--record", "run.txt"}).recordPath, "run.txt");
    EXPECT_TRUE(ParseDemoCommandLine(Args{"--help"}).help);
    EXPECT_EQ(ParseDemoCommandLine(Args{"--workers", "4", "--record", "run.txt"}).workers, 4);
    EXPECT_EQ(ParseDemoCommandLine(Args{}).workers, 1);
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {Args{"run.txt"}, "unknown argument 'run.txt'"},
        {Args{"--record"}, "missing file name after --record"},
        {Args{"--record", ""}, "missing file name after --record"},
        {Args{"--record", "a", "--record", "b"}, "--record is given twice"},
        {Args{"--record", "a", "--help"}, "unknown argument '--help'"},
        {Args{"--workers"}, "missing count after --workers"},
        {Args{"--workers", "0"}, "--workers needs a whole number from 1 to 256, not '0'"},
        {Args{"--workers", "2x"}, "--workers needs a whole number from 1 to 256, not '2x'"},
        {Args{"--workers", "2", "--workers", "3"}, "--workers is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            ParseDemoCommandLine(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const DemoCommandLineError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The program itself. Every case here ends before a window would open, so no display is needed.
int RunProgram(const std::string& arguments, std::string& output)
{
    const std::string log = testing::TempDir() + "velmoor-demos-" + std::to_string(::getpid()) + ".txt";
    const std::string command = std::string("\"") + VELMOOR_DEMOS_PROGRAM + "\" " + arguments + " > \"" + log + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(log);
    output.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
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

}  // namespace
}  // namespace velmoor::demo::test
