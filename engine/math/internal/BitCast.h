#pragma once

#include <cstring>
#include <type_traits>

namespace velmoor {

/// The object representation of `from` read as a `To` of the same size (what std::bit_cast does;
/// some standard libraries the engine is built with do not have it yet).
template <class To, class From>
To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast needs trivially copyable types");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace velmoor
