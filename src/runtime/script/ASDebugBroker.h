#pragma once

#include "runtime/script/DebugBroker.h"

#include <iosfwd>
#include <memory>

namespace AngelScript {
class CDebugger;
}

namespace Zorvik {

class ScriptEngine;

/// Pairs the console with the library's debugger. The debugger is not attached to the script context, so scripts run
/// just as they do without it.
class ASDebugBroker : public DebugBroker {
public:
    /// `engine` may be null.
    ASDebugBroker(std::istream& input, std::ostream& output, ScriptEngine* engine);
    ~ASDebugBroker() override;

    /// Drops the text that is waiting on standard input. Never waits for more.
    void update() override;

private:
    [[maybe_unused]] std::istream& input;
    [[maybe_unused]] std::ostream& output;
    std::unique_ptr<AngelScript::CDebugger> debugger;
    [[maybe_unused]] ScriptEngine* engine;
};

} // namespace Zorvik
