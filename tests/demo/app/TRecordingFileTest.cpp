// The file of a recording: written once, by the program or, when the process exits without
// coming back to it (as the X library makes it exit when the window goes), at the exit.
#include "demo/app/TRecordingFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "demo/drawing/TDemoError.h"

namespace velmoor::demo::test {
namespace {

std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(TRecordingFileDeathTest, HoldsWhatWasRecordedHoweverTheProcessEnds)
{
    const std::string path = testing::TempDir() + "velmoor-recording-" + std::to_string(::getpid()) + ".txt";
    const struct {
        const char* name;
        std::function<void(TRecordingFile&)> end;  // then the process exits
        std::string contents;
    } cases[] = {
        {"exit in the middle of the run", [](TRecordingFile&) {}, "1:down\n# at exit\n"},
        {"written by the program, then exit", [](TRecordingFile& file) { file.Write("5:wait\n"); }, "5:wait\n"},
        {"written twice", [](TRecordingFile& file) { file.Write("5:wait\n"); file.Write("6:wait\n"); }, "5:wait\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                TRecordingFile file(path);
                file.WriteOnExit([] { return std::string("1:down\n# at exit\n"); });
                c.end(file);
                std::exit(3);
            },
            testing::ExitedWithCode(3), "");
        EXPECT_EQ(Contents(path), c.contents);
    }
    // Gone before the exit, the file is written at no exit.
    EXPECT_EXIT(
        {
            {
                TRecordingFile file(path);
                file.WriteOnExit([] { return std::string("never\n"); });
            }
            std::exit(4);
        },
        testing::ExitedWithCode(4), "");
    EXPECT_EQ(Contents(path), "");
    std::remove(path.c_str());

    EXPECT_THROW(TRecordingFile("/nonexistent-folder/run.txt"), TDemoError);
}

}  // namespace
}  // namespace velmoor::demo::test
