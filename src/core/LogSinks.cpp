/*
 * Turns log messages into prefixed lines for standard output or a file, and builds the list of
 * sinks.
 */
#include "core/LogSinks.h"

#include "core/Subprocess.h"

#include <cstdio>

namespace Zorvik {

void ConsoleLog::message(const String& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void ConsoleLog::warning(const String& text) {
    std::printf("WARNING - %s\n", text.c_str());
}

void ConsoleLog::error(const String& text) {
    std::printf("ERROR - %s\n", text.c_str());
}

LogFile::LogFile(const String& path) : file(path.c_str()) {}

void LogFile::message(const String& text) {
    writeLine("", text);
}

void LogFile::warning(const String& text) {
    writeLine("WARNING - ", text);
}

void LogFile::error(const String& text) {
    writeLine("ERROR - ", text);
}

void LogFile::writeLine(std::string_view prefix, const String& text) {
    // The time is read under the lock too, so lines reach the file in the order of their stamps.
    const std::lock_guard lock(mutex);
    file << String(String().fromTime("%H:%M:%S"), ": ", prefix, text, "\n") << std::flush;
}

SharedPtr<LogList> createLogs() {
    auto logs = makeShared<LogList>();
    // Opening a `LogFile` empties it, so a subprocess must not open the one its parent writes.
    if (!isSubprocess())
        logs->add(makeShared<LogFile>("Zorvik.log"));
    logs->add(makeShared<ConsoleLog>());
    return logs;
}

} // namespace Zorvik
