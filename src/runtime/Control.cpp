#include "runtime/Control.h"

#include "core/Log.h"
#include "core/Platform.h"
#include "core/Timer.h"
#include "core/ZorvException.h"
#include "core/jobs/ThreadPool.h"
#include "render/Renderer.h"
#include "runtime/CallQueue.h"
#include "runtime/EventLoop.h"
#include "runtime/script/ASDebugBroker.h"
#include "runtime/script/ASEngine.h"
#include "scene/Scene.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace Zorvik {

Control::Control() : lastTick(getMilliseconds()), scriptGroup(ThreadPool::global(), onScriptGroupDone, this) {
    script = makeShared<ASEngine>();
}

Control::~Control() {
    shutdown();
}

void Control::enterDebugMode() {
    echo("** DEBUG MODE **");
    if (!script)
        logError("Cannot debug: Script engine not set!");
    debugBroker = makeShared<ASDebugBroker>(std::cin, std::cout, script.get());
}

void Control::run(const String& scriptPath) {
    startScriptJob(scriptPath);

    std::exception_ptr failure;
    while (running) {
        try {
            EventLoop::global().pump(true);
        } catch (const ZorvException&) {
            // The pump must go on: on its way out the script job needs this thread to close its windows.
            failure = std::current_exception();
            quit();
        }
    }

    scriptGroup.getPool().wait(scriptGroup);
    if (failure || scriptJobFailure)
        std::rethrow_exception(failure ? failure : scriptJobFailure);
}

void Control::shutdown() {
    EventLoop::global().removeControl(*this);
    scriptGroup.getPool().wait(scriptGroup);
    setRenderer(nullptr);
    EventLoop::global().pump(false);
}

bool Control::update(uint32_t nowMs) {
    const auto frameMs = static_cast<float>(std::min(nowMs - std::exchange(lastTick, nowMs), MAX_FRAME_MS));

    updateScenes(frameMs);
    updateTimers(frameMs);
    if (script) {
        if (debugBroker)
            debugBroker->update();
        script->update();
    }
    stepped.fire(frameMs);
    if (const SharedPtr<Renderer> drawing = renderer) // A picking callback may replace it.
        drawing->render();

    EventLoop& eventLoop = EventLoop::global();
    eventLoop.update();
    input.update();
    return keepRunning && eventLoop.isRunning();
}

SharedPtr<Timer> Control::createTimer(float periodMs, bool loop) {
    auto timer = makeShared<Timer>(periodMs, loop);
    timers.add(timer);
    return timer;
}

void Control::addScene(Scene* scene) {
    if (scene)
        scenes.add(scene);
}

void Control::removeScene(Scene* scene) {
    scenes.remove(scene);
}

void Control::setRenderer(SharedPtr<Renderer> newRenderer) {
    const SharedPtr<Renderer> previous = std::exchange(renderer, std::move(newRenderer));
    if (!previous || previous == renderer)
        return;
    previous->finish();
    // A resource can be on the GPU of only one renderer at a time.
    previous->releaseCache();
}

void Control::startScriptJob(const String& path) {
    running = true;
    scriptGroup.getPool().submit(&scriptGroup, Job::calling([this, path] { scriptJob(path); }));
}

void Control::scriptJob(const String& path) {
    try {
        loadMainScript(path);
        while (update(getMilliseconds())) {
        }
    } catch (const ZorvException&) {
        scriptJobFailure = std::current_exception();
    }
    // The last frame may hold script objects, which must go before their engine.
    if (const SharedPtr<Renderer> drawing = renderer)
        drawing->finish();
    script.reset();
    setRenderer(nullptr);
}

void Control::loadMainScript(const String& path) {
    EventLoop::global().addControl(*this);
    if (path.isEmpty())
        return;

    echo("Control: Startup script: " + path);
    if (!script->load(path)) {
        logWarning("Error loading main script. Check log for details");
        return;
    }
    const Argument control(this);
    script->execute("void main(Control@)", &control, 1, nullptr);
}

void Control::updateScenes(float frameMs) {
    // By index, because handlers may add and remove scenes.
    for (uint32_t index = 0; index < scenes.count(); ++index) {
        if (const SharedPtr<Scene> scene = scenes[index].lock())
            scene->update(frameMs);
    }
    scenes.removeIf([](const WeakPtr<Scene>& scene) { return scene.expired(); });
}

void Control::updateTimers(float frameMs) {
    // By index, because handlers may create timers. Those have lived through none of this frame's time.
    const uint32_t count = timers.count();
    for (uint32_t index = 0; index < count; ++index) {
        if (const SharedPtr<Timer> timer = timers[index].lock())
            timer->update(frameMs);
    }
    timers.removeIf([](const WeakPtr<Timer>& timer) { return timer.expired(); });
}

void Control::onScriptGroupDone(TaskGroup& group, uint32_t) {
    mainCallQueue().post([control = static_cast<Control*>(group.getCallbackData())] { control->stopRunning(); });
}

} // namespace Zorvik
