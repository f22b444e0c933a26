#pragma once

#include <cstdint>

namespace Zorvik {

/// What a load pays for the resources that it has its pool read for it, such as the textures that a model's materials
/// name. A loader hands one to `ResourcePool::ChargedLoad` for as long as it loads.
class LoadCharge {
public:
    virtual ~LoadCharge() = default;

    /// Charges the `bytes` that a resource read for the load holds for as long as it lives. False when the load can't
    /// afford them: the pool then lets the resource go, and the request that read it gets nothing.
    virtual bool charge(uint64_t bytes) = 0;
};

} // namespace Zorvik
