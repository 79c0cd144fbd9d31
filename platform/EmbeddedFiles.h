#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace velmoor::platform {

// Files compiled into the program, by name (for example "images\\logo.png", with a backslash).
// The CMake function velmoor_embed_files generates the function that registers a target's files;
// the program calls it once at start. The bytes are static data and are never copied.
class EmbeddedFiles {
public:
    // Registers (or replaces) a file under `name`.
    static void Register(std::string name, std::span<const uint8_t> bytes);
    // The bytes registered under `name`; an empty span when there is none.
    static std::span<const uint8_t> Find(std::string_view name);
    static bool Contains(std::string_view name);

private:
    static std::map<std::string, std::span<const uint8_t>, std::less<>>& Files();
};

}  // namespace velmoor::platform
