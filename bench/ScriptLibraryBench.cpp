/*
 * Times AngelScript loops that work on arrays, strings and dictionaries, and sets an upper limit
 * on the ratio between pairs of these times. `script` builds the code in a fresh engine, runs an
 * optional preparation and then times one function, which gets the size as its argument. The
 * limits at the end name the results as strings, so a change to a registered name or size has to
 * be made there too.
 */
#include "Ratio.h"

#include "core/Argument.h"
#include "runtime/script/ASEngine.h"

namespace Zorvik {
namespace {

// Each size should divide the script's `TOTAL` of 100,000, as the adding functions make `TOTAL /
// count` arrays: 1,000 gives 100 arrays and 100,000 gives one, with 100,000 additions either way.
// A size of 30,000 would give 3 arrays and just 90,000 additions.
constexpr int FEW = 1'000;
constexpr int MANY = 100'000;
constexpr int ELEMENTS = 10'000;

// Each function handles the same total, in containers of `count` elements. So both sizes take as much fresh memory
// from the system, whose cost would otherwise be all that is measured.
constexpr const char* SCRIPT = R"(
    const int TOTAL = 100000;
    Array<String> keys;
    Dictionary dictionary;

    void addNumbers(int count) {
        Array<Array<int>> arrays(TOTAL / count);
        for (uint n = 0; n < arrays.length(); ++n) {
            Array<int>@ numbers = arrays[n];
            for (int i = 0; i < count; ++i)
                numbers.add(i);
        }
    }

    void addStrings(int count) {
        Array<Array<String>> arrays(TOTAL / count);
        for (uint n = 0; n < arrays.length(); ++n) {
            Array<String>@ names = arrays[n];
            for (int i = 0; i < count; ++i)
                names.add("name");
        }
    }

    void fillDictionary(int count) {
        for (int i = 0; i < count; ++i) {
            keys.add("key" + String(i));
            dictionary.set(keys[i], i);
        }
    }

    void accessDictionary(int count) {
        int value = 0;
        for (int i = 0; i < TOTAL; ++i) {
            dictionary.get(keys[i % count], value);
            dictionary.set(keys[i % count], value + 1);
        }
    }

    // Each loop over the elements of an array goes beside the same work on a local.
    class Thing {
        int n;
        void bump() { ++n; }
    }
    Array<Thing@> things;
    Array<Thing> values;
    Array<Vector3> vecs;
    Array<String> words;

    void fillArrays(int count) {
        for (int i = 0; i < count; ++i) {
            things.add(Thing());
            words.add("word" + String(i));
        }
        values.resize(count);
        vecs.resize(count);
    }

    void bumpThings(int count) {
        for (int i = 0; i < count; ++i)
            things[i].bump();
    }
    void bumpLocalThing(int count) {
        Thing@ thing = Thing();
        for (int i = 0; i < count; ++i)
            thing.bump();
    }

    void countValues(int count) {
        for (int i = 0; i < count; ++i)
            values[i].n++;
    }
    void countLocalValue(int count) {
        Thing value;
        for (int i = 0; i < count; ++i)
            value.n++;
    }

    void moveVectors(int count) {
        for (int i = 0; i < count; ++i)
            vecs[i].x += 1;
    }
    void moveLocalVector(int count) {
        Vector3 vector(0, 0, 0);
        for (int i = 0; i < count; ++i)
            vector.x += 1;
    }

    uint measureWords(int count) {
        uint total = 0;
        for (int i = 0; i < count; ++i)
            total += words[i].length();
        return total;
    }
    uint measureLocalWord(int count) {
        String word = "word1234";
        uint total = 0;
        for (int i = 0; i < count; ++i)
            total += word.length();
        return total;
    }
)";

/// Times a script function, which is given the benchmark's argument.
void script(benchmark::State& state, const char* function, const char* preparation = nullptr) {
    // With a new engine for every call, the script's global containers start empty.
    // `fillDictionary` counts on that: it reads back `keys[i]` as the key that it has just added.
    const SharedPtr<ASEngine> host = makeShared<ASEngine>();
    asIScriptModule& module = *host->getEngine().GetModule("bench", asGM_ALWAYS_CREATE);
    module.AddScriptSection("bench", SCRIPT);
    module.Build();

    const Argument count(static_cast<int32_t>(state.range(0)));
    const auto run = [&](const char* name) {
        if (!host->executeFunction(module.GetFunctionByName(name), nullptr, &count, 1))
            state.SkipWithError("The script failed");
    };
    // Outside the timed loop, and just once, since the preparations append: a second `fillArrays`
    // would leave 20,000 things and words. After a failure here, the loop below runs no
    // iterations.
    if (preparation)
        run(preparation);
    // The time includes freeing what the function allocates, as the arrays of `addNumbers` and
    // `addStrings` are locals of the script function.
    for (auto _ : state)
        run(function);
}

BENCHMARK_CAPTURE(script, addNumbers, "addNumbers")->Arg(FEW)->Arg(MANY);
BENCHMARK_CAPTURE(script, addStrings, "addStrings")->Arg(FEW)->Arg(MANY);
// The middle name, not the function's, goes into the result: `script/dictionary/1000`. With 1,000
// entries each key is used 100 times in a run, with 100,000 just once.
BENCHMARK_CAPTURE(script, dictionary, "accessDictionary", "fillDictionary")->Arg(FEW)->Arg(MANY);
BENCHMARK_CAPTURE(script, bumpThings, "bumpThings", "fillArrays")->Arg(ELEMENTS);
// The variant on a local gets the same preparation although its loop doesn't touch the arrays, so
// that the two sides differ in the loop alone.
BENCHMARK_CAPTURE(script, bumpLocalThing, "bumpLocalThing", "fillArrays")->Arg(ELEMENTS);
BENCHMARK_CAPTURE(script, countValues, "countValues", "fillArrays")->Arg(ELEMENTS);
BENCHMARK_CAPTURE(script, countLocalValue, "countLocalValue", "fillArrays")->Arg(ELEMENTS);
BENCHMARK_CAPTURE(script, moveVectors, "moveVectors", "fillArrays")->Arg(ELEMENTS);
BENCHMARK_CAPTURE(script, moveLocalVector, "moveLocalVector", "fillArrays")->Arg(ELEMENTS);
// The words run from `word0` to `word9999`, so 9,000 of the 10,000 have the same 8 characters in
// length as the local one.
BENCHMARK_CAPTURE(script, measureWords, "measureWords", "fillArrays")->Arg(ELEMENTS);
BENCHMARK_CAPTURE(script, measureLocalWord, "measureLocalWord", "fillArrays")->Arg(ELEMENTS);

// Work in proportion to the additions gives a ratio near 1. If each addition copied the whole
// array, one array of 100,000 would take about 5 billion element copies and 100 arrays of 1,000
// about 50 million, a ratio near 100.
const Bench::AtMost addNumbers{"Array<int>.add, 100,000 / 1,000 elements", "script/addNumbers/100000",
                               "script/addNumbers/1000", 2};
const Bench::AtMost addStrings{"Array<String>.add, 100,000 / 1,000 elements", "script/addStrings/100000",
                               "script/addStrings/1000", 2};
// Both sides make 100,000 reads and as many writes, so this compares the cost of one access in a
// large and in a small dictionary.
const Bench::AtMost dictionary{"Dictionary access, 100,000 / 1,000 entries", "script/dictionary/100000",
                               "script/dictionary/1000", 2};

// Indexing an array in a loop, against the same work on a local. Each target is 1.15 times the ratio that the code
// had before containers held what they lend, measured once on a loaded machine:
//
// | loop                                   | ratio then | target |
// | -------------------------------------- | ---------- | ------ |
// | `things[i].bump()`, script handles     | 2.45       | 2.8    |
// | `values[i].n++`, script objects        | 3.3        | 3.8    |
// | `vecs[i].x += 1`, `Vector3`            | 3.1        | 3.55   |
// | `words[i].length()`, `String`          | 1.33       | 1.53   |
const Bench::AtMost bumpThings{"things[i].bump() / on a local, 10,000 handles", "script/bumpThings/10000",
                               "script/bumpLocalThing/10000", 2.8};
const Bench::AtMost countValues{"values[i].n++ / on a local, 10,000 objects", "script/countValues/10000",
                                "script/countLocalValue/10000", 3.8};
const Bench::AtMost moveVectors{"vecs[i].x += 1 / on a local, 10,000 Vector3", "script/moveVectors/10000",
                                "script/moveLocalVector/10000", 3.55};
const Bench::AtMost measureWords{"words[i].length() / on a local, 10,000 String", "script/measureWords/10000",
                                 "script/measureLocalWord/10000", 1.53};

} // namespace
} // namespace Zorvik
