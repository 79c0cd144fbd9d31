#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/TObject.h"

namespace velmoor {

/// The engine's ordered list of shared objects: insertion order, identity search.
/// Walk it by index or with a range-for over const references; containers keep their capacity
/// when cleared, so a list that reaches its working size stops allocating.
template <typename T>
class IList : public TObject {
public:
    /// The shared pointer the list holds.
    using Pointer = std::shared_ptr<T>;

    /// The number of elements.
    int Count() const { return static_cast<int>(_list.size()); }
    /// 1 when the list is empty, else 0.
    int IsEmpty() const { return _list.empty() ? 1 : 0; }
    /// Removes every element (the capacity stays).
    void Clear() { _list.clear(); }
    /// 1 when the very object is in the list, else 0.
    int Contains(const T* object) const
    {
        return std::find_if(_list.begin(), _list.end(), [object](const Pointer& p) { return p.get() == object; }) !=
                       _list.end()
                   ? 1
                   : 0;
    }
    /// 1 when the very object is in the list, else 0.
    int Contains(const Pointer& object) const { return Contains(object.get()); }
    /// Appends an element (no check for one already present).
    void Add(Pointer object) { _list.push_back(std::move(object)); }
    /// Removes the first element that is the object; nothing happens when it is absent.
    void Remove(const T* object)
    {
        auto it = std::find_if(_list.begin(), _list.end(), [object](const Pointer& p) { return p.get() == object; });
        if (it != _list.end()) {
            _list.erase(it);
        }
    }
    /// Removes the first element that is the object; nothing happens when it is absent.
    void Remove(const Pointer& object) { Remove(object.get()); }
    /// The element at position i (checked: throws std::out_of_range).
    const Pointer& AtIndex(int i) const { return _list.at(static_cast<size_t>(i)); }
    /// The element at position i (unchecked).
    const Pointer& operator[](int i) const { return _list[static_cast<size_t>(i)]; }

    /// The first element, for range-for.
    auto begin() const { return _list.begin(); }
    /// Past the last element.
    auto end() const { return _list.end(); }

private:
    std::vector<Pointer> _list;
};

}  // namespace velmoor
