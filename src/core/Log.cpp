#include "core/Log.h"

#include "core/LogSinks.h"

namespace Zorvik {

namespace {

constinit LogList* openLogs = nullptr;

struct LogLifetime {
    LogLifetime() { openLogs = logs.get(); }
    ~LogLifetime() { openLogs = nullptr; }

    SharedPtr<LogList> logs = createLogs();
};

// The highest priority builds it before every other global of the program, and destroys it after them all.
[[gnu::init_priority(101)]] const LogLifetime lifetime;

void send(void (ILog::*kind)(const String&), const String& text) {
    if (!openLogs)
        return;
    for (const SharedPtr<ILog>& sink : *openLogs)
        (*sink.*kind)(text);
}

} // namespace

LogList* activeLogs() {
    return openLogs;
}

void echo(const String& text) {
    send(&ILog::message, text);
}

void logWarning(const String& text) {
    send(&ILog::warning, text);
}

void logError(const String& text) {
    send(&ILog::error, text);
}

bool logIssue(bool isError, const String& text) {
    send(isError ? &ILog::error : &ILog::warning, text);
    return false;
}

} // namespace Zorvik
