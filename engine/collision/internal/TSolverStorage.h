#pragma once

#include <cstddef>
#include <vector>

namespace velmoor {

// Grows a vector to twice what is needed when it runs short (and to a few dozen at least), so
// that a world whose number of contacts creeps up reaches its working size after a few growths
// instead of at every new peak. The contact solvers' arrays keep their capacity from step to step.
template <typename T>
void MakeRoom(std::vector<T>& items, size_t needed)
{
    constexpr size_t kLeastRoom = 64;
    if (items.capacity() < needed || items.capacity() < kLeastRoom) {
        items.reserve(needed > kLeastRoom / 2 ? 2 * needed : kLeastRoom);
    }
}

}  // namespace velmoor
