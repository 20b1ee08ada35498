// AllocationCounter.h: counts the heap allocations of the whole process, C and C++ alike, so that Bullet, Detour,
// OpenAL, libvorbis and the standard library are all seen. Include it in exactly one source file of an executable:
// it replaces the C allocator's entry points with counting ones over glibc's own; under the address sanitizer, which
// owns the allocator, it installs the sanitizer's allocation hook instead.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace ovelka::test {
inline std::atomic<long> gAllocations{0};
// Allocations since the process started.
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
inline void CountAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace ovelka::test

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's allocator interface (the header comes with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace ovelka::test {
inline const bool gAllocationHookInstalled = [] {
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { CountAllocation(); },
                                              [](const volatile void*) {});
    return true;
}();
}  // namespace ovelka::test
#else
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) noexcept {
    ovelka::test::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    ovelka::test::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    ovelka::test::CountAllocation();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    ovelka::test::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif
