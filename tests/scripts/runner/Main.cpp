/*
 * Runs the given script test, prints its output and any failure, and exits with 0 for a pass, 1
 * for a failure or 2 for wrong usage.
 */
#include "support/ScriptVerdict.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s TEST.as\n", argv[0]);
        return 2;
    }
    Zorvik::Test::ScriptProcess process(argv[1]);
    const std::string failure = Zorvik::Test::judgeScriptTest(process);
    std::fputs(process.output().c_str(), stdout);
    if (!failure.empty())
        std::printf("FAILED: %s\n", failure.c_str());
    return failure.empty() ? 0 : 1;
}
