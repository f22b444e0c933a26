#pragma once

#include "core/Event.h"
#include "support/FunctionDelegate.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik::Test {

/// Notes each firing of the events it watches as a line such as "down 97". An object argument shows as "@".
class EventTrace {
public:
    void watch(Event& event, const std::string& name) {
        event += makeShared<FunctionDelegate>([this, name](std::span<const Argument> arguments) {
            std::ostringstream line;
            line << name;
            for (const Argument& argument : arguments)
                print(line << ' ', argument);
            lines.push_back(line.str());
            return true;
        });
    }

    /// The lines since the last call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    /// The last object that was passed.
    SharedPtr<zRefBase> object;

private:
    void print(std::ostream& out, const Argument& argument) {
        if (argument.type == AT_REFERENCE) {
            object = argument.reference;
            out << '@';
        } else if (argument.type == AT_FLOAT) {
            out << argument.value.asFloat;
        } else {
            out << argument.value.asInt;
        }
    }

    std::vector<std::string> lines;
};

} // namespace Zorvik::Test
