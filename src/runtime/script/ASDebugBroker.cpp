#include "runtime/script/ASDebugBroker.h"

#include <angelscript/debugger.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <ios>

namespace Zorvik {

ASDebugBroker::ASDebugBroker(std::istream& input, std::ostream& output, ScriptEngine* engine)
    : input(input), output(output), debugger(std::make_unique<AngelScript::CDebugger>()), engine(engine) {
    std::ios::sync_with_stdio(true);
}

ASDebugBroker::~ASDebugBroker() = default;

void ASDebugBroker::update() {
    // A stream can't tell how much a terminal or a pipe has ready, so ask the descriptor.
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0)
        return;
    char dropped[4096];
    while (waiting > 0) {
        const ssize_t count = read(STDIN_FILENO, dropped, std::min<size_t>(waiting, sizeof dropped));
        if (count <= 0)
            return;
        waiting -= static_cast<int>(count);
    }
}

} // namespace Zorvik
