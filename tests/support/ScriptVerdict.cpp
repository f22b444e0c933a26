/*
 * Reads the output of a script process line by line and keeps the first reason to fail. Lines that
 * start with the request prefix change what the judge expects, and the others are held against
 * those expectations. When the output ends, the way the process exited is judged by the same
 * state.
 */
#include "support/ScriptVerdict.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Zorvik::Test {

namespace {

constexpr std::string_view REQUEST = "[test] ";
/// The last line of a failed build, after which the engine would run empty frames for ever.
constexpr std::string_view BUILD_FAILED = "Error loading main script";
/// The renderer prints this without a line break.
constexpr std::string_view CONTEXT_DELETED = "Deleted context!";

class Judge {
public:
    explicit Judge(ScriptProcess& process) : process(process) {}

    std::string run() {
        while (auto line = process.readLine()) {
            // Without a line break, the message sticks to the front of the next line, possibly
            // several times over. "Deleted context![test] done" has to become "[test] done" for
            // the request to be recognised.
            while (line->starts_with(CONTEXT_DELETED))
                line->erase(0, CONTEXT_DELETED.size());
            if (line->starts_with(REQUEST))
                obey(line->substr(REQUEST.size()));
            else
                observe(*line);
            // Before the script has started, read on to the last of the compiler's messages.
            if (!failure.empty() && (started || line->find(BUILD_FAILED) != std::string::npos))
                return failure;
        }
        judgeEnd(process.wait());
        return failure;
    }

private:
    void fail(const std::string& reason) {
        if (failure.empty())
            failure = reason;
    }

    void obey(const std::string& request) {
        const std::string verb = request.substr(0, request.find(' '));
        // A verb without a text would put the start beyond the end, where substr throws. For
        // "done" the minimum of 4 and 5 gives an empty text.
        const std::string text = request.substr(std::min(request.size(), verb.size() + 1));
        if (verb == "start")
            started = true;
        else if (verb == "done")
            done = true;
        else if (verb == "expect")
            expected.push_back(text);
        else if (verb == "allow")
            allowed.push_back(text);
        else if (verb == "signal")
            expectedSignal = std::stoi(text);
        else if (verb == "run")
            runCommand(text);
        else
            fail(request);
    }

    void runCommand(const std::string& command) {
        // The assignment is a command of its own, so the shell already knows ZORVIK_PID when it
        // expands the command after it. No output is read until the command ends.
        const std::string line =
            "cd '" + process.workingDirectory() + "' && ZORVIK_PID=" + std::to_string(process.id()) + " && " + command;
        if (std::system(line.c_str()) != 0)
            fail("the command failed: " + command);
    }

    void observe(const std::string& line) {
        const auto occurs = [&line](const std::string& text) { return line.find(text) != std::string::npos; };
        // One line uses up one expectation, so a text announced twice must be logged twice.
        // Allowed texts stay and cover any number of complaints.
        if (const auto match = std::find_if(expected.begin(), expected.end(), occurs); match != expected.end())
            expected.erase(match);
        else if (isComplaint(line) && std::none_of(allowed.begin(), allowed.end(), occurs))
            fail("unannounced: " + line);
    }

    // As fail keeps the first reason, the order of these checks ranks them: a timeout hides the
    // signal or exit code that comes with it.
    void judgeEnd(const ScriptProcess::Exit& exit) {
        if (exit.timedOut)
            fail("it ran out of time");
        if (exit.signal != expectedSignal)
            fail(exit.signal ? std::string("it was ended by a signal: ") + strsignal(exit.signal)
                             : "the announced signal didn't end it");
        if (exit.code != 0)
            fail("it ended with exit code " + std::to_string(exit.code));
        // A script that announced a signal may end without "done".
        if (!done && !expectedSignal)
            fail("it ended before it was done");
        if (!expected.empty())
            fail("announced but not logged: " + expected.front());
    }

    ScriptProcess& process;
    std::vector<std::string> expected;
    std::vector<std::string> allowed;
    int expectedSignal = 0;
    bool started = false;
    bool done = false;
    std::string failure;
};

} // namespace

std::string judgeScriptTest(ScriptProcess& process) {
    return Judge(process).run();
}

bool isComplaint(std::string_view line) {
    return line.starts_with("WARNING - ") || line.starts_with("ERROR - ");
}

} // namespace Zorvik::Test
