// Replaces the global operator new and delete to count allocations and the bytes in use, for the
// benchmarks, the soak and every test program. Sizes are the allocator's usable sizes, read back
// on delete, so that unsized deletes count too. The engine allocates only through operator new (it uses the
// C++ standard library and nothing else).
#include "tools/support/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<long long> gLive{0};
std::atomic<std::size_t> gBytes{0};

void* Counted(void* p)
{
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gLive.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    return p;
}

void* Allocate(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const std::size_t a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    return Counted(std::aligned_alloc(a, rounded));
}

void Release(void* p) noexcept
{
    if (p != nullptr) {
        gBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
        gLive.fetch_sub(1, std::memory_order_relaxed);
        std::free(p);
    }
}

}  // namespace

long long velmoor::heap::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
long long velmoor::heap::LiveAllocations() { return gLive.load(std::memory_order_relaxed); }
std::size_t velmoor::heap::BytesInUse() { return gBytes.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

// The nothrow forms must come from here too: memory they hand out is given back through the
// replaced deletes above (std::stable_sort's buffer, for one), which pair with malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
