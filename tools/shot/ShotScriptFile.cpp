/*
 * Turns a script file into numbered action lines: opens the path, trims each line, drops blank and
 * comment lines, and throws ShotArgumentError when it can't read.
 */
#include "tools/shot/ShotScriptFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/shot/ShotScript.h"

namespace velmoor::shot {

namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<ShotScriptLine> ReadShotScriptFile(const std::string& path)
{
    // With an error code the check doesn't throw, so a missing path goes on to the open below,
    // which reports it.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw ShotArgumentError("cannot read the script '" + path + "': it is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ShotArgumentError("cannot read the script '" + path + "': " + std::strerror(errno));
    }
    std::vector<ShotScriptLine> lines;
    std::string line;
    // Skipped lines count too: an action after two comment lines gets number 3, its place in the
    // file.
    for (int32_t number = 1; std::getline(file, line); ++number) {
        std::string text = Trimmed(line);
        if (!text.empty() && text[0] != '#') {
            lines.push_back({number, std::move(text)});
        }
    }
    if (file.bad()) {
        throw ShotArgumentError("cannot read the script '" + path + "'");
    }
    return lines;
}

}  // namespace velmoor::shot
