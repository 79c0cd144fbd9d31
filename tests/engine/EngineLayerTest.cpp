// The engine's two lowest folders depend on nothing above them: math/ on math/ only, geometry/
// on math/ and geometry/ (the distance grid samples a polygon, not a collision geometry). And the
// interface headers (those outside the internal/ folders, the ones installed) include no
// internal header, so that a program compiles against the interface alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace velmoor::test {
namespace {

TEST(EngineLayerTest, MathAndGeometryIncludeNothingAboveThem)
{
    const std::filesystem::path root = std::filesystem::path(VELMOOR_SOURCE_DIR) / "engine";
    const std::regex include(R"re(#include\s+"engine/([a-z]+)/)re");
    const struct {
        const char* folder;
        std::set<std::string> allowed;
    } layers[] = {
        {"math", {"math"}},
        {"geometry", {"math", "geometry"}},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.folder);
        int files = 0;
        for (const auto& item : std::filesystem::recursive_directory_iterator(root / layer.folder)) {
            if (!item.is_regular_file()) {
                continue;
            }
            ++files;
            std::ifstream in(item.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (std::regex_search(line, match, include)) {
                    EXPECT_TRUE(layer.allowed.count(match[1].str()) != 0)
                        << std::filesystem::relative(item.path(), root).string() << ": " << line;
                }
            }
        }
        EXPECT_GT(files, 5);
    }
}

TEST(EngineLayerTest, InterfaceHeadersIncludeNoInternalHeader)
{
    const std::filesystem::path root = std::filesystem::path(VELMOOR_SOURCE_DIR) / "engine";
    const std::regex internalInclude(R"re(#include\s+"engine/[a-z]+/internal/)re");
    int headers = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path relative = std::filesystem::relative(item.path(), root);
        if (!item.is_regular_file() || item.path().extension() != ".h" ||
            relative.string().find("internal/") != std::string::npos) {
            continue;
        }
        ++headers;
        std::ifstream in(item.path());
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_FALSE(std::regex_search(line, internalInclude)) << relative.string() << ": " << line;
        }
    }
    EXPECT_GT(headers, 50);
}

}  // namespace
}  // namespace velmoor::test
