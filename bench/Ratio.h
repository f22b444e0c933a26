#pragma once

#include <benchmark/benchmark.h>

/// Speed targets. Each is a ratio between two benchmarks of one run, so it means the same on every machine.
/// After the run, the program prints each ratio beside its target.
///
///     const Bench::AtMost arrayAppend{"Array append / std::vector", "arrayAppend", "vectorAppend", 1.25};
///
/// Benchmarks go by the name that Google Benchmark prints, up to its "/real_time" or "/iterations:" suffix. Their
/// wall-clock time is compared, per item for those that call `SetItemsProcessed`; or else the named `counter`.
namespace Zorvik::Bench {

/// `subject` costs at most `factor` times what `baseline` costs.
struct AtMost {
    AtMost(const char* title, const char* subject, const char* baseline, double factor, const char* counter = nullptr);
};

/// `subject` is at least `factor` times faster than `baseline`.
struct FasterBy {
    FasterBy(const char* title, const char* subject, const char* baseline, double factor);
};

/// `subject` leaves `counter`, such as a count of allocations, at no more than `limit`.
struct CounterAtMost {
    CounterAtMost(const char* title, const char* subject, const char* counter, double limit);
};

} // namespace Zorvik::Bench
