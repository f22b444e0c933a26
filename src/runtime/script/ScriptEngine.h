#pragma once

#include "core/zRefBase.h"

#include <cstdint>

namespace Zorvik {

class String;
struct Argument;

/// What `Control` needs of a scripting language. Everything runs on the script thread.
class ScriptEngine : public zRefBase {
public:
    /// Calls the function of the loaded script that has this declaration, and returns whether it ran to its end.
    /// The kind that `result` has on entry says how to read the returned value.
    virtual bool execute(const String& declaration, const Argument* arguments = nullptr, uint32_t count = 0,
                         Argument* result = nullptr) = 0;

    /// Builds the file, with all that it includes, in place of the script loaded before.
    virtual bool load(const String& path) = 0;

    /// The work of one frame.
    virtual void update() = 0;
};

} // namespace Zorvik
