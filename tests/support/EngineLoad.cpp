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

std::string loadingScript(const std::string& path, LoadAs as) {
    const std::string announce = "    echo(\"loading\");\n    const bool loaded = ";
    const std::string outcome = ";\n    echo(loaded ? \"outcome: loaded\" : \"outcome: refused\");\n";
    if (as == LoadAs::PlayedLevel) {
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
)" + announce + "Level(scene).load(\"" +
               path + "\")" + outcome +
               R"(    if (scene.world.pickClosestObject(Vector3(-1000, 0.5f, 0.5f), Vector3(1000, 0.5f, 0.5f), null))
        echo("a body along x");
    scene.stepped += function(float seconds) { ++steps; };
    ctl.addScene(scene);
    ctl.stepped += onFrame;
}
)";
    }
    const std::string load = as == LoadAs::Model ? "pool.getModel(\"" + path + "\") !is null"
                                                 : "Level(Scene(Partition())).load(\"" + path + "\")";
    return "void main(Control@) {\n    ResourcePool pool;\n" + announce + load + outcome + "}\n";
}

} // namespace

EngineLoad loadInOwnEngine(const std::string& path, LoadAs as, seconds timeLimit) {
    TempDir directory;
    ScriptProcess engine(directory.write("load.as", loadingScript(path, as)), timeLimit);
    EngineLoad result;
    steady_clock::time_point start;
    for (std::optional<std::string> line; (line = engine.readLine());) {
        const auto now = steady_clock::now();
        if (line->ends_with("loading")) {
            start = now;
        } else if (line->find("outcome: ") != std::string::npos) {
            result.time = duration_cast<milliseconds>(now - start);
            result.loaded = line->ends_with("loaded");
            if (as != LoadAs::PlayedLevel)
                break;
            start = now;
        } else if (line->ends_with("a body along x")) {
            result.bodyAlongX = true;
        } else if (line->ends_with("frame")) {
            result.longestFrame = std::max(result.longestFrame, duration_cast<milliseconds>(now - start));
            start = now;
            ++result.frames;
            // The engine ends by itself.
            result.peakBytes = std::max(result.peakBytes, engine.peakResidentBytes().value_or(0));
        }
    }
    result.peakBytes = std::max(result.peakBytes, engine.peakResidentBytes().value_or(0));
    kill(engine.id(), SIGINT);
    engine.wait();
    result.output = engine.output();
    return result;
}

} // namespace Zorvik::Test
