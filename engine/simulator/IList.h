#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/TObject.h"

namespace velmoor {

// The engine's ordered list of shared objects: insertion order, identity search.
// Walk it by index or with a range-for over const references; containers keep their capacity
// when cleared, so a list that reaches its working size stops allocating.
template <typename T>
class IList : public TObject {
public:
    using Pointer = std::shared_ptr<T>;

    int Count() const { return static_cast<int>(_list.size()); }
    int IsEmpty() const { return _list.empty() ? 1 : 0; }
    void Clear() { _list.clear(); }
    int Contains(const T* object) const
    {
        return std::find_if(_list.begin(), _list.end(), [object](const Pointer& p) { return p.get() == object; }) !=
                       _list.end()
                   ? 1
                   : 0;
    }
    int Contains(const Pointer& object) const { return Contains(object.get()); }
    void Add(Pointer object) { _list.push_back(std::move(object)); }
    // Removes the first element that is the object; nothing happens when it is absent.
    void Remove(const T* object)
    {
        auto it = std::find_if(_list.begin(), _list.end(), [object](const Pointer& p) { return p.get() == object; });
        if (it != _list.end()) {
            _list.erase(it);
        }
    }
    void Remove(const Pointer& object) { Remove(object.get()); }
    const Pointer& AtIndex(int i) const { return _list.at(static_cast<size_t>(i)); }
    const Pointer& operator[](int i) const { return _list[static_cast<size_t>(i)]; }

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    std::vector<Pointer> _list;
};

}  // namespace velmoor
