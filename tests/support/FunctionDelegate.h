#pragma once

#include "core/Delegate.h"

#include <functional>
#include <span>

namespace Zorvik::Test {

/// A delegate that calls a function, which returns false to be dropped. Delegates with one non-zero `id` are equal.
class FunctionDelegate : public Delegate {
public:
    using Function = std::function<bool(std::span<const Argument>)>;

    explicit FunctionDelegate(Function function, int id = 0) : Delegate(KIND), function(std::move(function)), id(id) {}

    bool invoke(const Argument* arguments, uint32_t count) override { return function({arguments, count}); }

    bool equals(const Delegate& other) const override {
        return id != 0 && other.getKind() == KIND && static_cast<const FunctionDelegate&>(other).id == id;
    }

private:
    static constexpr uint32_t KIND = 100;

    Function function;
    int id;
};

/// A delegate that ignores its arguments and stays subscribed.
[[nodiscard]] inline SharedPtr<Delegate> callDelegate(std::function<void()> action) {
    return makeShared<FunctionDelegate>([action = std::move(action)](std::span<const Argument>) {
        action();
        return true;
    });
}

} // namespace Zorvik::Test
