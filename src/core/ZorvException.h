#pragma once

#include "core/String.h"

namespace Zorvik {

/// A failure that can't be reported by a return value. The program's entry, every `Thread` and the job pool catch it
/// and show its text to the user.
class ZorvException {
public:
    explicit ZorvException(const char* text) : message(text) {}

    [[nodiscard]] const char* what() const { return message.c_str(); }

private:
    String message;
};

} // namespace Zorvik
