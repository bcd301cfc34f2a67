// Replaces the global operator new of the bench binary with a counting one, so that benchmarks can
// tell how many C++ allocations a piece of work makes. Allocations inside C libraries (SDL, Cairo,
// Pango) go through malloc and are not counted.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<int> traced{0};

void count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (traced.load(std::memory_order_relaxed) <= 0) {
        return;
    }
    // backtrace allocates with malloc, never with operator new, so this cannot recurse.
    if (traced.fetch_sub(1) > 0) {
        void* frames[24];
        const int depth = backtrace(frames, 24);
        std::fprintf(stderr, "allocation of %zu bytes:\n", size);
        backtrace_symbols_fd(frames + 1, depth - 1, 2);
    }
}

void* allocate(std::size_t size) {
    count(size);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    count(size);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

std::uint64_t bench::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void bench::traceAllocations(int count) {
    traced.store(count);
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
