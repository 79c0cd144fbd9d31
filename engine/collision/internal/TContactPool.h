#pragma once

#include <memory>
#include <vector>

#include "engine/collision/TContact.h"
#include "engine/collision/internal/TPool.h"

namespace velmoor {

// The contact pool owns every contact it ever made; lists and the idle stack borrow them.
class TContactPool : public TPool<TContact*> {
public:
    static std::unique_ptr<TContactPool> Create(int size)
    {
        auto pool = std::make_unique<TContactPool>();
        pool->InitPool(size);
        return pool;
    }
    int CreatedCount() const { return static_cast<int>(_storage.size()); }

protected:
    TContact* _CreatePoolItem() override
    {
        _storage.push_back(std::make_unique<TContact>());
        return _storage.back().get();
    }

private:
    std::vector<std::unique_ptr<TContact>> _storage;
};

}  // namespace velmoor
