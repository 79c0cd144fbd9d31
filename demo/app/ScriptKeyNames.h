#pragma once

#include <optional>
#include <span>
#include <string>

namespace velmoor::demo {

// The keys a script of input (velmoor-shot's --at actions, a recording of the program) names:
// the keys the program reads, and Space. The names are upper case; reading accepts any case.
struct ScriptKeyName {
    const char* name;
    int code;  // the platform's key code
};

std::span<const ScriptKeyName> ScriptKeyNames();
// The name of a key code, or null for a key that scripts do not name.
const char* FindScriptKeyName(int code);
// The key code of a name in any case, or nothing for an unknown name.
std::optional<int> FindScriptKeyCode(const std::string& name);
// The names, separated by spaces ("A S D W ...").
std::string ListScriptKeyNames();

}  // namespace velmoor::demo
