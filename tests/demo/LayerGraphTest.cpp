// The demo layer's folders depend on each other one way only:
//   app -> scenes -> shell -> debugview -> drawing -> (platform, engine)
// A file may include headers of its own folder and of the folders below it, never of one above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace velmoor::demo::test {
namespace {

const std::vector<std::string> kLayers = {"drawing", "debugview", "shell", "scenes", "app"};  // bottom first

int LayerOf(const std::string& folder)
{
    for (size_t i = 0; i < kLayers.size(); ++i) {
        if (kLayers[i] == folder) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(LayerGraphTest, NoDemoFolderIncludesAFolderAboveIt)
{
    const std::filesystem::path root = std::filesystem::path(VELMOOR_SOURCE_DIR) / "demo";
    const std::regex include(R"re(#include\s+"demo/([a-z]+)/)re");
    int files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) {
            continue;
        }
        const std::filesystem::path relative = std::filesystem::relative(item.path(), root);
        const int own = LayerOf(relative.begin()->string());
        if (own < 0) {
            continue;  // main.cpp, CMakeLists.txt
        }
        ++files;
        std::ifstream in(item.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, include)) {
                EXPECT_LE(LayerOf(match[1].str()), own) << relative.string() << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 20);
}

}  // namespace
}  // namespace velmoor::demo::test
