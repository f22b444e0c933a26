/*
 * Starts, detaches and joins SDL threads, handing the callables and the name to the new thread in
 * a heap record.
 */
#include "core/jobs/Thread.h"

#include "core/Platform.h"
#include "core/ZorvException.h"

#include <SDL_thread.h>

#include <memory>
#include <utility>

namespace Zorvik {

namespace {

struct StartRecord {
    boost::function<int()> body;
    boost::function<void()> finish;
    String name;
};

int threadEntry(void* data) {
    // The new thread owns the record from here; `start` deletes it only if no thread was created.
    const std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(data));
    // The thread names itself, since SDL only knows its id once it runs.
    setThreadName(CALLING_THREAD, record->name.c_str());
    int result = Thread::FAILED;
    try {
        result = record->body();
    } catch (const ZorvException& error) {
        showMessageBox("Error occurred in thread", error.what());
    }

    try {
        if (record->finish)
            record->finish();
    } catch (const ZorvException& error) {
        // A throw here replaces whatever exit code `body` returned.
        showMessageBox("Error occurred at thread exit", error.what());
        return Thread::FAILED;
    }
    return result;
}

} // namespace

Thread::~Thread() {
    SDL_DetachThread(handle);
}

bool Thread::start(boost::function<int()> body, const String& name, boost::function<void()> finish) {
    // The earlier handle is about to be overwritten; SDL ignores null.
    SDL_DetachThread(handle);

    auto* record = new StartRecord{std::move(body), std::move(finish), name};
    handle = SDL_CreateThread(threadEntry, name.c_str(), record);
    if (!handle) {
        delete record;
        return false;
    }
    return true;
}

int Thread::join() {
    int exitCode = 0;
    // Waiting frees the handle, so it is cleared to keep the destructor from detaching it again.
    SDL_WaitThread(std::exchange(handle, nullptr), &exitCode);
    return exitCode;
}

} // namespace Zorvik
