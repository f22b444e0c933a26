#include "support/EngineLoad.h"

#include "support/Files.h"
#include "support/ScriptProcess.h"

#include <signal.h>

#include <sstream>

namespace Zorvik::Test {

using namespace std::chrono;

size_t EngineLoad::linesWith(const std::string& text) const {
    std::istringstream lines(output);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(text) != std::string::npos;
    return count;
}

EngineLoad loadInOwnEngine(const std::string& path, LoadAs as, seconds timeLimit) {
    return evaluateInOwnEngine(as == LoadAs::Model ? "pool.getModel(\"" + path + "\") !is null"
                                                   : "Level(Scene(Partition())).load(\"" + path + "\")",
                               timeLimit);
}

EngineLoad evaluateInOwnEngine(const std::string& condition, seconds timeLimit) {
    TempDir directory;
    const std::string script = directory.write(
        "load.as", "void main(Control@) {\n    ResourcePool pool;\n    echo(\"loading\");\n    const bool loaded = " +
                       condition + ";\n    echo(loaded ? \"outcome: loaded\" : \"outcome: refused\");\n}\n");
    ScriptProcess engine(script, timeLimit);
    EngineLoad result;
    steady_clock::time_point start;
    for (std::optional<std::string> line; (line = engine.readLine());) {
        if (line->ends_with("loading")) {
            start = steady_clock::now();
        } else if (line->find("outcome: ") != std::string::npos) {
            result.time = duration_cast<milliseconds>(steady_clock::now() - start);
            result.loaded = line->ends_with("loaded");
            break;
        }
    }
    result.peakBytes = engine.peakResidentBytes().value_or(0);
    kill(engine.id(), SIGINT);
    engine.wait();
    result.output = engine.output();
    return result;
}

} // namespace Zorvik::Test
