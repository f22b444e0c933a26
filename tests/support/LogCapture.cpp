/*
 * Swaps a recording sink in for the active log sinks, and swaps the old ones back at the end. Each
 * logged text goes under a mutex into two lists, that of its kind and the one of prefixed lines,
 * and readers work on a copy.
 */
#include "support/LogCapture.h"

#include "core/LogSinks.h"

#include <algorithm>

namespace Zorvik::Test {

namespace {

struct Record {
    LogCapture::Lines lines, messages, warnings, errors;
};

class RecordingLog : public ILog {
public:
    void message(const String& text) override { add(record.messages, "", text); }
    void warning(const String& text) override { add(record.warnings, "WARNING - ", text); }
    void error(const String& text) override { add(record.errors, "ERROR - ", text); }

    Record snapshot() {
        const std::lock_guard lock(mutex);
        return record;
    }

    void clear() {
        const std::lock_guard lock(mutex);
        record = {};
    }

private:
    void add(LogCapture::Lines& kind, std::string prefix, std::string_view text) {
        const std::lock_guard lock(mutex);
        kind.emplace_back(text);
        record.lines.push_back(prefix.append(text));
    }

    std::mutex mutex;
    Record record;
};

} // namespace

// `recorder` must stay declared above `otherSinks`, whose initializer uses it. It also keeps the
// recorder reachable once the swap has moved the list away.
struct LogCapture::State {
    SharedPtr<RecordingLog> recorder = makeShared<RecordingLog>();
    LogList otherSinks{recorder};
};

LogCapture::LogCapture() : state(std::make_unique<State>()) {
    activeLogs()->swap(state->otherSinks);
}

LogCapture::~LogCapture() {
    // The same swap undoes the first. Captures that overlap have to end in reverse order, or one
    // puts back the other's recorder.
    activeLogs()->swap(state->otherSinks);
}

LogCapture::Lines LogCapture::lines() const {
    return state->recorder->snapshot().lines;
}

LogCapture::Lines LogCapture::messages() const {
    return state->recorder->snapshot().messages;
}

LogCapture::Lines LogCapture::warnings() const {
    return state->recorder->snapshot().warnings;
}

LogCapture::Lines LogCapture::errors() const {
    return state->recorder->snapshot().errors;
}

// Searches the prefixed lines, so "ERROR" also finds every error. A line that holds the text twice
// counts once, and an empty text matches each line.
int LogCapture::count(std::string_view text) const {
    const auto hasText = [text](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(lines(), hasText));
}

void LogCapture::clear() {
    state->recorder->clear();
}

} // namespace Zorvik::Test
