#include "Allocations.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

constinit std::atomic<int> activeCounters = 0;
constinit std::atomic<uint64_t> totalAllocations = 0;

} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// Defining these in the program replaces them for every library too; `operator new` calls them.
extern "C" {

// NOLINTBEGIN(bugprone-reserved-identifier): the C library chose these names.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
// NOLINTEND(bugprone-reserved-identifier)

static void countAllocation() {
    // Benchmarks that don't count must not pay for a shared counter.
    if (activeCounters.load(std::memory_order_relaxed) > 0)
        totalAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* malloc(size_t size) noexcept {
    countAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    countAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept {
    countAllocation();
    return __libc_realloc(block, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    *block = aligned_alloc(alignment, size);
    return *block ? 0 : ENOMEM;
}

} // extern "C"

#endif

namespace Zorvik::Bench {

Allocations::Allocations() : countAtStart(totalAllocations) {
    ++activeCounters;
}

Allocations::~Allocations() {
    --activeCounters;
}

uint64_t Allocations::count() const {
    return totalAllocations - countAtStart;
}

void Allocations::report(benchmark::State& state) const {
    const auto total = static_cast<double>(count());
    state.counters["allocations"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

} // namespace Zorvik::Bench
