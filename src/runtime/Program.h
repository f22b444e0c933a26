#pragma once

namespace Zorvik {

/// The whole life of the program, on the main thread: the command line, "config.ini", SDL and the main script.
/// Returns the exit code: 0, 1 when an engine exception ended the run, or -1 when SDL couldn't be initialised.
[[nodiscard]] int runProgram(int argc, char** argv);

} // namespace Zorvik
