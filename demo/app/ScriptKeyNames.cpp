/*
 * Translates between key codes and script names with linear searches over one small table, which
 * the listing also reads in order, so a new row reaches all of them.
 */
#include "demo/app/ScriptKeyNames.h"

#include <algorithm>
#include <cctype>

#include "platform/Input.h"

namespace velmoor::demo {

namespace {

// Names here must be upper case: FindScriptKeyCode raises its input and compares exactly, so a row
// spelled "Left" would never match.
constexpr ScriptKeyName kKeys[] = {
    {"A", platform::Key::A},           {"S", platform::Key::S},         {"D", platform::Key::D},
    {"W", platform::Key::W},           {"LEFT", platform::Key::Left},   {"RIGHT", platform::Key::Right},
    {"ESCAPE", platform::Key::Escape}, {"SPACE", platform::Key::Space}, {"F1", platform::Key::F1},
    {"F3", platform::Key::F3},
};

}  // namespace

std::span<const ScriptKeyName> ScriptKeyNames() { return kKeys; }

const char* FindScriptKeyName(int code)
{
    for (const ScriptKeyName& key : kKeys) {
        if (key.code == code) {
            return key.name;
        }
    }
    return nullptr;
}

std::optional<int> FindScriptKeyCode(const std::string& name)
{
    std::string upper = name;
    // std::toupper is undefined for negative values other than EOF, so the lambda takes each
    // character as unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const ScriptKeyName& key : kKeys) {
        if (upper == key.name) {
            return key.code;
        }
    }
    return std::nullopt;
}

std::string ListScriptKeyNames()
{
    std::string names;
    for (const ScriptKeyName& key : kKeys) {
        names += names.empty() ? "" : " ";
        names += key.name;
    }
    return names;
}

}  // namespace velmoor::demo
