#pragma once

#include "core/SharedPtr.h"

#include <concepts>
#include <cstdint>

namespace Zorvik {

enum zArgumentType : uint32_t {
    AT_BYTE,
    AT_UBYTE,
    AT_SHORT,
    AT_USHORT,
    AT_INT,
    AT_UINT,
    AT_FLOAT,
    AT_INT64,
    AT_UINT64,
    AT_DOUBLE,
    // Scripts can't name or make these two.
    AT_ADDRESS,
    AT_REFERENCE,
};

/// One argument of an event or a script call. The C++ type of the value picks its kind; a `bool` is an `AT_UBYTE`.
struct Argument {
    union Value {
        uint64_t asUInt64 = 0;
        int8_t asByte;
        uint8_t asUByte;
        int16_t asShort;
        uint16_t asUShort;
        int32_t asInt;
        uint32_t asUInt;
        float asFloat;
        int64_t asInt64;
        double asDouble;
    };

    Argument() = default;
    Argument(int8_t number) : type(AT_BYTE) { value.asByte = number; }
    Argument(uint8_t number) : type(AT_UBYTE) { value.asUByte = number; }
    Argument(int16_t number) : type(AT_SHORT) { value.asShort = number; }
    Argument(uint16_t number) : type(AT_USHORT) { value.asUShort = number; }
    Argument(int32_t number) : type(AT_INT) { value.asInt = number; }
    Argument(uint32_t number) : type(AT_UINT) { value.asUInt = number; }
    Argument(float number) : type(AT_FLOAT) { value.asFloat = number; }
    Argument(int64_t number) : type(AT_INT64) { value.asInt64 = number; }
    Argument(uint64_t number) : type(AT_UINT64) { value.asUInt64 = number; }
    Argument(double number) : type(AT_DOUBLE) { value.asDouble = number; }
    Argument(std::same_as<bool> auto flag) : Argument(static_cast<uint8_t>(flag)) {}

    /// A counted object, or null. The argument holds a reference to it.
    template <std::derived_from<zRefBase> T>
    Argument(T* object) : reference(object), type(AT_REFERENCE) {}
    template <std::derived_from<zRefBase> T>
    Argument(SharedPtr<T> object) : reference(std::move(object)), type(AT_REFERENCE) {}

    /// An object that is only lent: it must outlive the call.
    [[nodiscard]] static Argument byAddress(const void* object) {
        Argument argument;
        argument.address = const_cast<void*>(object);
        argument.type = AT_ADDRESS;
        return argument;
    }

    Value value;
    void* address = nullptr;
    SharedPtr<zRefBase> reference;
    zArgumentType type = AT_INT;
};

} // namespace Zorvik
