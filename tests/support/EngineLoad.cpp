/*
 * Runs a script in an engine process of its own and measures the load from outside, by the moments
 * at which the script's echoed lines arrive. The two public functions build the script's text and
 * hand it to `runInOwnEngine`, which writes it to a temporary directory, starts the process and
 * reads its lines. The texts that the scripts echo and those that the reading loop matches belong
 * together, so a change to one needs the other.
 */
#include "support/EngineLoad.h"

#include "support/Files.h"
#include "support/ScriptProcess.h"

#include <signal.h>

#include <algorithm>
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

namespace {

// The condition is pasted between these two, so the echoes bracket it alone and the engine's start
// stays out of the measured time.
const std::string ANNOUNCE = "    echo(\"loading\");\n    const bool loaded = ";
const std::string OUTCOME = ";\n    echo(loaded ? \"outcome: loaded\" : \"outcome: refused\");\n";

std::string conditionScript(const std::string& condition) {
    return "void main(Control@) {\n    ResourcePool pool;\n" + ANNOUNCE + condition + OUTCOME + "}\n";
}

std::string playedLevelScript(const std::string& path) {
    // The engine holds scenes weakly.
    return R"(Control@ control;
Scene@ scene;
int steps = 0;
int stepsTold = 0;

// A frame that steps comes every 1/60 s of frames that don't, unless one of them takes longer.
void onFrame(float) {
    if (steps == stepsTold)
        return;
    stepsTold = steps;
    echo("frame");
    if (steps >= )" +
           std::to_string(PLAYED_STEPS) +
           R"()
        control.quit();
}

void main(Control@ ctl) {
    @control = ctl;
    @scene = Scene(Partition());
)" + ANNOUNCE +
           "Level(scene).load(\"" + path + "\")" + OUTCOME +
           R"(    if (scene.world.pickClosestObject(Vector3(-1000, 0.5f, 0.5f), Vector3(1000, 0.5f, 0.5f), null))
        echo("a body along x");
    scene.stepped += function(float seconds) { ++steps; };
    ctl.addScene(scene);
    ctl.stepped += onFrame;
}
)";
}

EngineLoad runInOwnEngine(const std::string& scriptText, LoadAs as, seconds timeLimit) {
    TempDir directory;
    ScriptProcess engine(directory.write("load.as", scriptText), timeLimit);
    EngineLoad result;
    steady_clock::time_point start;
    for (std::optional<std::string> line; (line = engine.readLine());) {
        const auto now = steady_clock::now();
        if (line->ends_with("loading")) {
            start = now;
        } else if (line->find("outcome: ") != std::string::npos) {
            result.time = duration_cast<milliseconds>(now - start);
            // A refused load ends in "refused". One that runs out of time prints no outcome, and
            // `loaded` keeps its false.
            result.loaded = line->ends_with("loaded");
            if (as != LoadAs::PlayedLevel)
                break;
            start = now;
        } else if (line->ends_with("a body along x")) {
            result.bodyAlongX = true;
        } else if (line->ends_with("frame")) {
            // The gap since the previous mark, which is the outcome for the first frame and the
            // frame before for later ones.
            result.longestFrame = std::max(result.longestFrame, duration_cast<milliseconds>(now - start));
            start = now;
            ++result.frames;
            // The engine ends by itself.
            result.peakBytes = std::max(result.peakBytes, engine.peakResidentBytes().value_or(0));
        }
    }
    // Has to be read before the signal, since an ended process has no peak to give. If it has
    // ended already, the maximum keeps what the frames recorded.
    result.peakBytes = std::max(result.peakBytes, engine.peakResidentBytes().value_or(0));
    kill(engine.id(), SIGINT);
    engine.wait();
    result.output = engine.output();
    return result;
}

} // namespace

EngineLoad loadInOwnEngine(const std::string& path, LoadAs as, seconds timeLimit) {
    switch (as) {
    case LoadAs::Model: return evaluateInOwnEngine("pool.getModel(\"" + path + "\") !is null", timeLimit);
    case LoadAs::Level: return evaluateInOwnEngine("Level(Scene(Partition())).load(\"" + path + "\")", timeLimit);
    case LoadAs::PlayedLevel: break;
    }
    return runInOwnEngine(playedLevelScript(path), as, timeLimit);
}

EngineLoad evaluateInOwnEngine(const std::string& condition, seconds timeLimit) {
    return runInOwnEngine(conditionScript(condition), LoadAs::Model, timeLimit);
}

} // namespace Zorvik::Test
