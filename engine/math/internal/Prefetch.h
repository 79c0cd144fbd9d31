#pragma once

namespace velmoor {

// A hint to bring memory into the cache ahead of use; nothing where the compiler has no such hint.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace velmoor
