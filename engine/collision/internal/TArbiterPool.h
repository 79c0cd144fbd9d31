/*
 * Supplies default-constructed arbiters to the pool, in advance at creation and on demand once
 * none is idle.
 */
#pragma once

#include <memory>

#include "engine/collision/TArbiter.h"
#include "engine/collision/internal/TPool.h"

namespace velmoor {

class TArbiterPool : public TPool<std::shared_ptr<TArbiter>> {
public:
    static std::unique_ptr<TArbiterPool> Create(int size)
    {
        auto pool = std::make_unique<TArbiterPool>();
        // Needs the finished object, since InitPool calls the override below.
        pool->InitPool(size);
        return pool;
    }

protected:
    std::shared_ptr<TArbiter> _CreatePoolItem() override { return std::make_shared<TArbiter>(); }
};

}  // namespace velmoor
