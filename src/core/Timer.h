#pragma once

#include "core/Event.h"
#include "core/Observable.h"

namespace Zorvik {

/// Tells its observers and fires `elapsed` when a period of frame time has passed. Script thread only.
/// It takes references to itself, so make it with `makeShared` or `new`, never on the stack.
class Timer : public Observable {
public:
    /// A new timer is stopped.
    Timer(float periodMs, bool loop);

    void start() { running = true; }
    /// Keeps the time counted so far, unlike `stop`.
    void pause() { running = false; }
    void stop();

    /// Ticks once for each whole period that has passed, or just once if the period is too small to count by.
    /// A handler may stop or drop this timer.
    void update(float frameMs);

    [[nodiscard]] bool isRunning() const { return running; }
    /// Milliseconds since the last tick.
    [[nodiscard]] float getElapsedTime() const { return elapsedTime; }

    Event elapsed;
    /// In milliseconds.
    float period;
    bool loop;

private:
    float elapsedTime = 0.0f;
    bool running = false;
};

} // namespace Zorvik
