#pragma once

#include <vector>

#include "engine/math/TObject.h"

namespace velmoor {

// Recycles objects: Fetch takes the most recently freed one, Free puts one back without resetting
// it. The pool has no upper bound and never shrinks. When it runs dry it makes as many again
// as it has made so far (like a vector grows), so that a world whose number of pairs creeps up reaches its
// working size after a few growths instead of allocating at every new peak.
template <typename Handle>
class TPool : public TObject {
public:
    void InitPool(int count)
    {
        for (int i = 0; i < count; ++i) {
            _stack.push_back(_CreatePoolItem());
        }
        _created += count;
    }
    Handle Fetch()
    {
        if (_stack.empty()) {
            InitPool(_created > 1 ? _created : 1);
        }
        Handle item = std::move(_stack.back());
        _stack.pop_back();
        return item;
    }
    void Free(Handle item) { _stack.push_back(std::move(item)); }
    int IdleCount() const { return static_cast<int>(_stack.size()); }

protected:
    int _created = 0;

    virtual Handle _CreatePoolItem() = 0;

private:
    std::vector<Handle> _stack;
};

}  // namespace velmoor
