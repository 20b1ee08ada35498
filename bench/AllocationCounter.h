// AllocationCounter.h: counts heap allocations of the whole process. Include it in exactly one source file of a
// benchmark: it replaces the global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free; GCC sees operator delete's free of operator new's pointer once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace ovelka::bench {
inline std::atomic<long> gAllocations{0};
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace ovelka::bench

void* operator new(std::size_t n) {
    ovelka::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
