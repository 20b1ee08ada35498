// AllocationCounter.h: counts heap allocations of the whole process. Include it in exactly one source file of a
// benchmark (or of a test executable of its own): it replaces the global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The frees below match the mallocs of operator new (GCC cannot see that).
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
// The nothrow forms too: a library's nothrow allocation must meet the free below, not the sanitizer's own.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ovelka::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
