/*
 * Wraps SDL, the scheduler, the clock and `/proc` in small functions that share no state.
 */
#include "core/Platform.h"

#include "core/Log.h"
#include "core/String.h"

#include <SDL_messagebox.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <fstream>
#include <string>

namespace Zorvik {

namespace {

// Linux allows 16 bytes with the closing zero and rejects longer names instead of cutting them.
constexpr size_t MAX_THREAD_NAME_LENGTH = 15;

bool isDebuggerPresent() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == "TracerPid:")
            return status >> word && word != "0";
    }
    return false;
}

} // namespace

void showMessageBox(const String& title, const String& text) {
    // Logged first, because the box blocks until the user closes it and may fail to appear.
    logError(title + ": " + text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

// Counts the processors that the calling thread may run on, which can be fewer than the machine
// has.
uint32_t getProcessorCount() {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof(processors), &processors) != 0)
        return 1;
    return static_cast<uint32_t>(CPU_COUNT(&processors));
}

uint32_t getMilliseconds() {
    using namespace std::chrono;
    // Wraps to 0 about every 49.7 days, so only unsigned differences between two readings are
    // meaningful.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void setThreadName(uint64_t threadId, const char* name) {
    // The main thread's name is also the one that ps and top give the process, so it's left alone in a normal run.
    if (!isDebuggerPresent())
        return;
    pthread_setname_np(threadId == CALLING_THREAD ? pthread_self() : threadId,
                       std::string(name).substr(0, MAX_THREAD_NAME_LENGTH).c_str());
}

} // namespace Zorvik
