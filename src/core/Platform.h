#pragma once

#include <cstdint>

namespace Zorvik {

class String;

/// Stands for the calling thread in `setThreadName`.
constexpr uint64_t CALLING_THREAD = 0xFFFFFFFF;

/// Logs the text as an error and, where there is a display, shows it. Returns when the user has closed the box.
void showMessageBox(const String& title, const String& text);

/// The number of processors that this process may run on, or 1 when the system won't tell.
[[nodiscard]] uint32_t getProcessorCount();

/// A steady clock that wraps after 2^32 ms. Take differences in `uint32_t`.
[[nodiscard]] uint32_t getMilliseconds();

/// Names a thread, given by its SDL id, for an attached debugger. Does nothing without one.
void setThreadName(uint64_t threadId, const char* name);

} // namespace Zorvik
