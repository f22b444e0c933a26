#pragma once

#include "core/Argument.h"
#include "core/SharedPtr.h"

namespace Zorvik {

/// What an `Event` calls.
class Delegate : public zRefBase {
public:
    /// Returns false to be dropped from the event.
    virtual bool invoke(const Argument* arguments, uint32_t count) = 0;

    /// Whether both call the same target. `other` may be of any class: compare `getKind` before casting it.
    [[nodiscard]] virtual bool equals(const Delegate& other) const = 0;

    [[nodiscard]] uint32_t getKind() const { return kind; }

protected:
    /// Each derived class has a `kind` of its own. Script delegates are 1.
    explicit Delegate(uint32_t kind, WeakPtr<zRefBase> target = {}) : target(std::move(target)), kind(kind) {}

    /// For delegates that call an engine object without keeping it alive.
    WeakPtr<zRefBase> target;

private:
    uint32_t kind;
};

} // namespace Zorvik
