#pragma once

#include "core/zRefBase.h"

namespace Zorvik {

/// What `Control` holds in debug mode.
class DebugBroker : public zRefBase {
public:
    /// Once a frame, on the script thread.
    virtual void update() = 0;
};

} // namespace Zorvik
