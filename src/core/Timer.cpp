/*
 * Adds up frame time until a period is full, then notifies observers before firing the event.
 */
#include "core/Timer.h"

#include "core/Log.h"

#include <cmath>
#include <limits>

namespace Zorvik {

Timer::Timer(float periodMs, bool loop) : period(periodMs), loop(loop) {
    if (loop && std::abs(period) < std::numeric_limits<float>::epsilon())
        logError("Timer set to loop with period 0 -> endless loop!");
}

void Timer::stop() {
    elapsedTime = 0.0f;
    running = false;
}

void Timer::update(float frameMs) {
    if (!running)
        return;
    elapsedTime += frameMs;
    if (elapsedTime < period)
        return;

    // A handler may drop the last other reference while the loop still needs the members.
    const SharedPtr<Timer> keepAlive = WeakPtr<Timer>(this).lock();
    for (bool mayRepeat = true; mayRepeat && elapsedTime >= period;) {
        notify(UPDATE_ALL);
        const float remainder = elapsedTime - period;
        // Looping with period 100, 250 elapsed ticks twice and keeps 50. Period 0 shrinks nothing,
        // so it ticks once.
        mayRepeat = loop && remainder < elapsedTime;
        elapsedTime = mayRepeat ? std::max(remainder, 0.0f) : 0.0f;
        if (!loop)
            running = false;
        elapsed.fire();
    }
}

} // namespace Zorvik
