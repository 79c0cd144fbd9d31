#pragma once

#include <vector>

#include "engine/math/TObject.h"

namespace velmoor {

// Recycles objects: Fetch takes the most recently freed one (or makes a new one), Free puts one
// back without resetting it. The pool has no upper bound and never shrinks.
template <typename Handle>
class TPool : public TObject {
public:
    void InitPool(int count)
    {
        for (int i = 0; i < count; ++i) {
            _stack.push_back(_CreatePoolItem());
        }
    }
    Handle Fetch()
    {
        if (_stack.empty()) {
            return _CreatePoolItem();
        }
        Handle item = std::move(_stack.back());
        _stack.pop_back();
        return item;
    }
    void Free(Handle item) { _stack.push_back(std::move(item)); }
    int IdleCount() const { return static_cast<int>(_stack.size()); }

    std::vector<Handle> _stack;

protected:
    virtual Handle _CreatePoolItem() = 0;
};

}  // namespace velmoor
