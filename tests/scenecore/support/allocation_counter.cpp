#include "scenecore/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new hands out malloc's memory, which its operator delete frees; GCC
// cannot see that pairing across the replacement and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
}

namespace test_support {
long allocationCount() noexcept {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace test_support

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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
