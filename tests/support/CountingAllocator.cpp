#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs below are matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
}  // namespace

namespace engine::test {
long AllocationCount() {
    return gAllocations.load();
}
}  // namespace engine::test

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
// stable_sort's scratch buffer comes from the nothrow form: it must pair with our delete too.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
