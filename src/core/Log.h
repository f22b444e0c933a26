#pragma once

#include "core/String.h"

namespace Zorvik {

// Each of these sends one line to every log sink. Any thread may log, also before and after `main`.

void echo(const String& text);
void logWarning(const String& text);
void logError(const String& text);

/// An error or a warning. Always returns false, so that a failing function can return the call.
bool logIssue(bool isError, const String& text);

} // namespace Zorvik
