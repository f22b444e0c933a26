#pragma once

namespace Zorvik {

/// The root of the engine's polymorphic classes.
class zBase {
public:
    virtual ~zBase() = default;
};

} // namespace Zorvik
