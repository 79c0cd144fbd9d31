// The benchmarks and the tools are programs around the product side by side: neither includes
// the other's files. What both need (the heap counter) lives in tools/support.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace velmoor::shot {
namespace {

TEST(ProgramLayersTest, TheBenchmarksAndTheToolsShareOnlyTheSupportLibrary)
{
    const struct {
        const char* folder;
        const char* mayNotInclude;  // a folder of the project
        const char* except;         // ... but this one inside it; "" for none
    } cases[] = {
        {"tools", "bench", ""},
        {"bench", "tools", "tools/support/"},
    };
    const std::filesystem::path root(VELMOOR_SOURCE_DIR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::regex include(std::string(R"re(#include\s+"()re") + c.mayNotInclude + R"re(/[^"]*)")re");
        int files = 0;
        for (const auto& item : std::filesystem::recursive_directory_iterator(root / c.folder)) {
            const std::string extension = item.path().extension().string();
            if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
                continue;
            }
            ++files;
            std::ifstream in(item.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch match;
                if (std::regex_search(line, match, include) && (*c.except == '\0' || !match[1].str().starts_with(c.except))) {
                    ADD_FAILURE() << std::filesystem::relative(item.path(), root).string() << ": " << line;
                }
            }
        }
        EXPECT_GT(files, 5);
    }
}

}  // namespace
}  // namespace velmoor::shot
