#pragma once

#include "core/Array.h"
#include "core/Event.h"
#include "core/SharedPtr.h"
#include "core/jobs/TaskGroup.h"
#include "runtime/input/ControlInput.h"

#include <atomic>
#include <exception>

namespace Zorvik {

class DebugBroker;
class Renderer;
class Scene;
class ScriptEngine;
class String;
class Timer;

/// The application: it owns the script engine and runs the frame loop. The main script is given it as its argument.
///
/// The main script and the frames run as one job of the pool, whose thread is called the script thread.
/// The main thread only pumps events meanwhile.
class Control : public zRefBase {
public:
    /// A frame that took longer counts as this long, so that a stall doesn't make the world jump.
    static constexpr uint32_t MAX_FRAME_MS = 250;

    Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() override;

    // For the main thread:

    /// Call it before `run`.
    void enterDebugMode();

    /// Runs the script's main function and then frames, until the script or the user quits. The frames run even if
    /// there is no script or it doesn't build. An exception on either thread ends the loop and is thrown from here.
    void run(const String& scriptPath);

    void shutdown();

    // For the script thread:

    /// One frame, at the time `nowMs` of `getMilliseconds`. False when it was the last.
    bool update(uint32_t nowMs);

    /// The timer is advanced for as long as the caller keeps it. Timers take their turns in the order of creation.
    [[nodiscard]] SharedPtr<Timer> createTimer(float periodMs, bool loop);

    /// The scene is updated for as long as the caller keeps it, once a frame for each time it was added.
    void addScene(Scene* scene);

    /// Undoes one `addScene`. The order of the other scenes may change.
    void removeScene(Scene* scene);

    /// The renderer draws its windows once a frame, after `stepped`. Null takes it away.
    void setRenderer(SharedPtr<Renderer> newRenderer);
    [[nodiscard]] Renderer* getRenderer() const { return renderer.get(); }

    /// Ends the loop once the current frame is complete.
    void quit() { keepRunning = false; }

    [[nodiscard]] ControlInput& get_Input() { return input; }

    /// Fired once a frame, with the frame time in milliseconds.
    Event stepped;

private:
    void startScriptJob(const String& path);
    void scriptJob(const String& path);
    void loadMainScript(const String& path);
    void updateScenes(float frameMs);
    void updateTimers(float frameMs);
    static void onScriptGroupDone(TaskGroup& group, uint32_t threadNumber);
    void stopRunning() { running = false; }

    ControlInput input;
    std::atomic<bool> keepRunning = true;
    SharedPtr<ScriptEngine> script;
    uint32_t lastTick;
    SharedPtr<Renderer> renderer;
    SharedPtr<DebugBroker> debugBroker;
    Array<WeakPtr<Timer>> timers;
    Array<WeakPtr<Scene>> scenes;

    TaskGroup scriptGroup;
    std::exception_ptr scriptJobFailure;
    bool running = false; ///< Whether the main thread has yet to hear that the script job is over.
};

} // namespace Zorvik
