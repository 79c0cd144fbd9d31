/*
 * Keeps a map from names to byte views behind static calls; the bytes themselves stay with the
 * caller and must outlive their use here.
 */
#include "platform/EmbeddedFiles.h"

namespace velmoor::platform {

std::map<std::string, std::span<const uint8_t>, std::less<>>& EmbeddedFiles::Files()
{
    // Built on the first call, so registering works even during another file's static
    // initialisation.
    static std::map<std::string, std::span<const uint8_t>, std::less<>> files;
    return files;
}

void EmbeddedFiles::Register(std::string name, std::span<const uint8_t> bytes)
{
    Files()[std::move(name)] = bytes;
}

std::span<const uint8_t> EmbeddedFiles::Find(std::string_view name)
{
    const auto& files = Files();
    const auto it = files.find(name);
    return it == files.end() ? std::span<const uint8_t>() : it->second;
}

bool EmbeddedFiles::Contains(std::string_view name)
{
    const auto& files = Files();
    return files.find(name) != files.end();
}

}  // namespace velmoor::platform
