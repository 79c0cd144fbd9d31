// The README as a new user reads it: the demo table names the entries as the menu does, every
// program a section runs is built by a command of that section, and no command block starts
// with the comment that belongs to a command of the block before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/shell/MainMenuScreen.h"
#include "demo/shell/MenuEntry.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

// The README's sections ("## " headings), each as its lines.
std::map<std::string, std::vector<std::string>> ReadmeSections()
{
    std::ifstream file(std::filesystem::path(VELMOOR_SOURCE_DIR) / "README.md");
    std::map<std::string, std::vector<std::string>> sections;
    // Lines before the first heading are kept under this name, so no line of the file is lost.
    std::string section = "(top)";
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("## ")) {
            section = line.substr(3);
        }
        // The heading itself becomes the first line of its section. A "### " line does not match
        // the prefix above, so subsections stay in the section around them.
        sections[section].push_back(line);
    }
    return sections;
}

// The blocks of indented command lines outside fenced blocks (a blank line does not end one),
// continuation lines joined.
std::vector<std::vector<std::string>> CommandBlocks(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> blocks;
    bool fenced = false;
    bool inBlock = false;
    for (const std::string& line : lines) {
        // The flag flips before the test below, so on a closing fence it is already false; that is
        // why the test also looks for the fence marks themselves.
        if (line.starts_with("```")) {
            fenced = !fenced;
        }
        if (line.find_first_not_of(' ') == std::string::npos) {
            continue;  // a blank line does not end a block
        }
        if (fenced || line.starts_with("```") || !line.starts_with("    ")) {
            inBlock = false;
            continue;
        }
        // A block is opened only when a line is about to go into it, so no block is ever empty and
        // callers may use front().
        if (!inBlock) {
            blocks.emplace_back();
            inBlock = true;
        }
        std::string text = line.substr(line.find_first_not_of(' '));
        // The backslash is dropped and the next line appended, so "cmake --build build \" followed
        // by "--target x" becomes one command that the patterns can search whole.
        if (!blocks.back().empty() && blocks.back().back().ends_with("\\")) {
            blocks.back().back().pop_back();
            blocks.back().back() += " " + text;
        } else {
            blocks.back().push_back(text);
        }
    }
    return blocks;
}

using ReadmeTest = ShellTest;

TEST_F(ReadmeTest, TheDemoTableNamesTheEntriesAsTheMenuDoes)
{
    app->Init();
    const auto menu = Top<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    std::map<int, std::string> menuNames;
    // An entry shown as " 3 - Name" gives number 3 and "Name"; entries without a leading number
    // are passed over.
    const std::regex menuText(R"(^ *(\d+) - (.*)$)");
    for (const std::shared_ptr<MenuEntry>& entry : menu->GetEntries()) {
        std::smatch match;
        const std::string text = entry->GetDisplayName();
        if (std::regex_match(text, match, menuText)) {
            menuNames[std::stoi(match[1])] = match[2];
        }
    }
    // The map keeps one name per number, so a lost entry or two entries sharing a number also stop
    // the test here.
    ASSERT_EQ(menuNames.size(), 13u);
    std::map<int, std::string> tableNames;
    // Only rows whose first cell is a number match, which leaves out the table's heading and
    // ruler. The space before the closing bar stays outside the captured name, so it compares
    // equal to the menu's.
    const std::regex row(R"(^\| (\d+) \| ([^|]+) \|)");
    const std::map<std::string, std::vector<std::string>> sections = ReadmeSections();
    ASSERT_TRUE(sections.count("Commands (fresh Debian 12)"));
    for (const std::string& line : sections.at("Commands (fresh Debian 12)")) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            tableNames[std::stoi(match[1])] = match[2];
        }
    }
    EXPECT_EQ(tableNames, menuNames);
}

TEST(ReadmeCommandsTest, EveryProgramASectionRunsIsBuiltThereByACommandOfThatSection)
{
    // "build/demo/velmoor-demos" gives the directory "build" and the program "velmoor-demos". The
    // lookahead leaves the following space unread, so it can still introduce the next match.
    const std::regex run(R"((?:^|\s)(build[\w-]*)/[\w/.-]*/(velmoor-[\w-]+)(?=\s|$))");
    // The arguments end at the first & or ;, so a command chained after the build is not read as a
    // list of targets.
    const std::regex build(R"(cmake --build (\S+)([^&;]*))");
    const std::map<std::string, std::vector<std::string>> sections = ReadmeSections();
    for (const char* name : {"The headless runner", "Recording and replaying a run"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sections.count(name));
        // Filled from all blocks of the section before the check below, so the building command
        // may stand in another block than the run.
        std::set<std::pair<std::string, std::string>> built;  // (directory, target)
        std::vector<std::pair<std::string, std::string>> runs;
        for (const std::vector<std::string>& block : CommandBlocks(sections.at(name))) {
            for (const std::string& command : block) {
                for (std::sregex_iterator m(command.begin(), command.end(), build), end; m != end; ++m) {
                    std::istringstream words((*m)[2].str());
                    bool targets = false;
                    for (std::string word; words >> word;) {
                        // One --target may name several targets, and the next option ends the
                        // list: in "--target a b -j 4", a and b are taken, -j clears the flag and
                        // 4 is ignored. A build without --target adds nothing.
                        targets = word == "--target" || (targets && !word.starts_with("-"));
                        if (targets && word != "--target") {
                            built.insert({(*m)[1].str(), word});
                        }
                    }
                }
                for (std::sregex_iterator m(command.begin(), command.end(), run), end; m != end; ++m) {
                    runs.emplace_back((*m)[1].str(), (*m)[2].str());
                }
            }
        }
        // Without a run found, the loop below would pass having checked nothing.
        EXPECT_FALSE(runs.empty());
        for (const auto& [directory, program] : runs) {
            EXPECT_TRUE(built.count({directory, program})) << program << " is run from " << directory
                                                           << "/ but no command of the section builds it there";
        }
    }
}

TEST(ReadmeCommandsTest, NoCommandBlockStartsWithAComment)
{
    for (const auto& [name, lines] : ReadmeSections()) {
        for (const std::vector<std::string>& block : CommandBlocks(lines)) {
            EXPECT_FALSE(block.front().starts_with("# ")) << name << ": " << block.front();
        }
    }
}

}  // namespace
}  // namespace velmoor::demo::test
