#pragma once

#include <string_view>

namespace Zorvik {

/// Set in the environment of a process that the engine starts to do one risky job for it, to the name of the job.
/// Such a process does that job instead of starting up.
constexpr const char* SUBPROCESS_VARIABLE = "ZORVIK_SUBPROCESS";

/// The job of importing one DAE or DXF file.
constexpr std::string_view IMPORT_JOB = "import";

/// Defined as true by a program that the engine alone starts, which then counts as a subprocess even when it is run by
/// hand. The log is opened while globals are built, before `main` could say so.
[[gnu::weak]] extern const bool IS_SUBPROCESS_PROGRAM;

/// Whether this process is one. It writes no log file: that would be the engine's, in the same directory. Only a job
/// that there is counts, so that a stray value in a player's environment can't keep the engine from starting up.
[[nodiscard]] bool isSubprocess();

} // namespace Zorvik
