#include "Ratio.h"

#include "core/Argument.h"
#include "runtime/script/ASEngine.h"

namespace Zorvik {
namespace {

constexpr int FEW = 1'000;
constexpr int MANY = 100'000;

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
)";

/// Times a script function, which is given the benchmark's argument.
void script(benchmark::State& state, const char* function, const char* preparation = nullptr) {
    const SharedPtr<ASEngine> host = makeShared<ASEngine>();
    asIScriptModule& module = *host->getEngine().GetModule("bench", asGM_ALWAYS_CREATE);
    module.AddScriptSection("bench", SCRIPT);
    module.Build();

    const Argument count(static_cast<int32_t>(state.range(0)));
    const auto run = [&](const char* name) {
        if (!host->executeFunction(module.GetFunctionByName(name), nullptr, &count, 1))
            state.SkipWithError("The script failed");
    };
    if (preparation)
        run(preparation);
    for (auto _ : state)
        run(function);
}

BENCHMARK_CAPTURE(script, addNumbers, "addNumbers")->Arg(FEW)->Arg(MANY);
BENCHMARK_CAPTURE(script, addStrings, "addStrings")->Arg(FEW)->Arg(MANY);
BENCHMARK_CAPTURE(script, dictionary, "accessDictionary", "fillDictionary")->Arg(FEW)->Arg(MANY);

const Bench::AtMost addNumbers{"Array<int>.add, 100,000 / 1,000 elements", "script/addNumbers/100000",
                               "script/addNumbers/1000", 2};
const Bench::AtMost addStrings{"Array<String>.add, 100,000 / 1,000 elements", "script/addStrings/100000",
                               "script/addStrings/1000", 2};
const Bench::AtMost dictionary{"Dictionary access, 100,000 / 1,000 entries", "script/dictionary/100000",
                               "script/dictionary/1000", 2};

} // namespace
} // namespace Zorvik
