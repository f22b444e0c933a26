/*
 * Compares the engine's containers, strings and shared pointers with their standard counterparts.
 * Most pairs run one template on both types, so that just the type differs; the map is set against
 * a sorted vector that is filled with the same keys. `TARGETS` pairs the results by registered
 * name, the engine's first, with a limit for each.
 */
#include "Allocations.h"
#include "Ratio.h"

#include "core/Array.h"
#include "core/Map.h"
#include "core/SharedPtr.h"
#include "core/String.h"

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Zorvik {
namespace {

constexpr uint32_t COUNT = 10'000;

template <class Container, class Append>
void appendNumbers(benchmark::State& state, Append append) {
    const Bench::Allocations allocations;
    for (auto _ : state) {
        // A new container each time, with nothing reserved, so growing from empty is part of the
        // time and of the allocations counted.
        Container numbers;
        for (uint32_t i = 0; i < COUNT; ++i)
            append(numbers, i);
        benchmark::DoNotOptimize(numbers.data());
        // Together with the escaped `data()`, this makes the compiler carry out the writes, though
        // nothing reads them.
        benchmark::ClobberMemory();
    }
    allocations.report(state);
}

void arrayAppend(benchmark::State& state) {
    appendNumbers<Array<uint32_t>>(state, [](auto& numbers, uint32_t i) { numbers.add(i); });
}

void vectorAppend(benchmark::State& state) {
    appendNumbers<std::vector<uint32_t>>(state, [](auto& numbers, uint32_t i) { numbers.push_back(i); });
}

template <class Container>
void walk(benchmark::State& state) {
    Container numbers;
    numbers.resize(COUNT, 1u);
    for (auto _ : state) {
        // The compiler must assume that the contents may have changed, so it can't work out the
        // sum once for all iterations.
        benchmark::DoNotOptimize(numbers);
        uint32_t sum = 0;
        // Each step needs the result of the one before, unlike in a plain sum: three ones give 1,
        // 4, 13. Overflow just wraps, as the type is unsigned.
        for (uint32_t number : numbers)
            sum = sum * 3 + number;
        benchmark::DoNotOptimize(sum);
    }
}

template <class Text>
void appendWords(benchmark::State& state) {
    Text word = "material";
    for (auto _ : state) {
        // Hides the word's value and length, or the compiler could tailor the append to these 8
        // characters.
        benchmark::DoNotOptimize(word);
        Text text;
        for (uint32_t i = 0; i < COUNT; ++i)
            text += word;
        benchmark::DoNotOptimize(text);
    }
}

template <class Text>
void appendCharacters(benchmark::State& state) {
    for (auto _ : state) {
        Text text;
        for (uint32_t i = 0; i < COUNT; ++i)
            text += static_cast<char>('a' + i % 16);
        benchmark::DoNotOptimize(text);
    }
}

template <class Handle>
void copyHandle(benchmark::State& state, const Handle& handle) {
    // The standard library counts without atomics until the process has had a second thread.
    std::thread([] {}).join();
    for (auto _ : state) {
        // The copy dies within the iteration, so one increment and one decrement are timed.
        // `handle` keeps its own reference, so the count never drops to zero here.
        Handle copy = handle;
        benchmark::DoNotOptimize(copy);
    }
}

void sharedPtrCopy(benchmark::State& state) {
    copyHandle(state, makeShared<zRefBase>());
}

void standardPtrCopy(benchmark::State& state) {
    copyHandle(state, std::make_shared<int>());
}

void mapInsert(benchmark::State& state) {
    for (auto _ : state) {
        // Seeded alike in each iteration and in `sortedVectorInsert`, so both insert the same
        // keys. This generator doesn't repeat a value within 10,000 draws, so each insertion
        // brings a new key.
        std::minstd_rand random;
        Map<uint32_t, uint32_t> map;
        for (uint32_t i = 0; i < COUNT; ++i)
            map.insert(random(), i);
        benchmark::DoNotOptimize(map);
    }
}

void sortedVectorInsert(benchmark::State& state) {
    using Pair = zPair<uint32_t, uint32_t>;
    for (auto _ : state) {
        std::minstd_rand random;
        std::vector<Pair> pairs;
        for (uint32_t i = 0; i < COUNT; ++i) {
            const auto key = static_cast<uint32_t>(random());
            // Inserting at the lower bound keeps the pairs sorted by key, at the price of moving
            // all later pairs up.
            pairs.insert(std::ranges::lower_bound(pairs, key, {}, &Pair::first), {key, i});
        }
        benchmark::DoNotOptimize(pairs);
    }
}

BENCHMARK(arrayAppend);
BENCHMARK(vectorAppend);
// Named explicitly, since an instance of a template would otherwise be registered with its
// template arguments, and `TARGETS` looks for the short name.
BENCHMARK(walk<Array<uint32_t>>)->Name("arrayWalk");
BENCHMARK(walk<std::vector<uint32_t>>)->Name("vectorWalk");
BENCHMARK(appendWords<String>)->Name("stringWords");
BENCHMARK(appendWords<std::string>)->Name("standardWords");
BENCHMARK(appendCharacters<String>)->Name("stringCharacters");
BENCHMARK(appendCharacters<std::string>)->Name("standardCharacters");
BENCHMARK(sharedPtrCopy);
BENCHMARK(standardPtrCopy);
BENCHMARK(mapInsert);
BENCHMARK(sortedVectorInsert);

const Bench::AtMost TARGETS[] = {
    {"Array append / std::vector", "arrayAppend", "vectorAppend", 1.25},
    {"Array walk / std::vector", "arrayWalk", "vectorWalk", 1.25},
    {"String append / std::string", "stringWords", "standardWords", 1.25},
    {"String append of characters / std::string", "stringCharacters", "standardCharacters", 1.25},
    {"SharedPtr copy / std::shared_ptr", "sharedPtrCopy", "standardPtrCopy", 1.25},
    {"Map insert / sorted std::vector", "mapInsert", "sortedVectorInsert", 2.0},
};

} // namespace
} // namespace Zorvik
