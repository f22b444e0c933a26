#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "core/String.h"

#include <fstream>
#include <mutex>

namespace Zorvik {

/// A receiver of log lines. It is called from any thread.
class ILog : public zBase {
public:
    virtual void message(const String& text) = 0;
    virtual void warning(const String& text) = 0;
    virtual void error(const String& text) = 0;
};

/// Prints to standard output.
class ConsoleLog : public ILog {
public:
    void message(const String& text) override;
    void warning(const String& text) override;
    void error(const String& text) override;
};

/// Writes time-stamped lines, each flushed at once. A file that can't be opened drops them without a report.
class LogFile : public ILog {
public:
    /// Empties the file.
    explicit LogFile(const String& path);

    void message(const String& text) override;
    void warning(const String& text) override;
    void error(const String& text) override;

private:
    void writeLine(std::string_view prefix, const String& text);

    std::ofstream file;
    std::mutex mutex;
};

using LogList = Array<SharedPtr<ILog>>;

/// "Zorvik.log" in the working directory, then the console.
[[nodiscard]] SharedPtr<LogList> createLogs();

/// The sinks in use, or null once they have been closed at exit. The list has no lock: change it only while no other
/// thread logs.
[[nodiscard]] LogList* activeLogs();

} // namespace Zorvik
