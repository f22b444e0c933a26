#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Zorvik::Bench {

/// Counts the heap allocations of all threads while it lives: `malloc`, `calloc`, `realloc`, the aligned forms and
/// `operator new`. A sanitizer brings its own allocator, so under one the count stays 0.
///
///     const Bench::Allocations allocations;
///     for (auto _ : state)
///         scene.update(16.0f);
///     allocations.report(state);
class Allocations {
public:
    Allocations();
    Allocations(const Allocations&) = delete;
    Allocations& operator=(const Allocations&) = delete;
    ~Allocations();

    [[nodiscard]] uint64_t count() const;

    /// Sets the counter "allocations" to the count per iteration.
    void report(benchmark::State& state) const;

private:
    uint64_t countAtStart;
};

} // namespace Zorvik::Bench
