#pragma once

#include "core/SharedPtr.h"
#include "core/ZorvException.h"
#include "runtime/script/ASScriptHandle.h"
#include "runtime/script/AngelScript.h"

namespace Zorvik::Network {

class BitStream;

/// A script object of the interface `iNetMessage`, with the type that it gives for itself. Script thread only.
///
/// On the wire a message is the byte `FIRST_BYTE + type` and then its properties, private ones too, in the order of
/// their declaration. Nothing names them, so both ends need classes of the same shape.
///
///     bool                 1 bit
///     other numbers        their 8 to 64 bits, big-endian
///     script class         its properties
///     handle               1 bit, and the object if that is set
///     String               the length in 16 bits, zeros up to a byte boundary, the text up to its first NUL
///     vectors, Quaternion  their floats, the last one first
///     Transform            the signs of the rotation's w, x, y and z; |x|, |y| and |z| in 65535ths; the position;
///                          1 bit, and the scale if that is set
///
/// A null handle and a scale of 1 leave in the received object what its constructor put there.
class ASMessage {
public:
    class Exception : public ZorvException {
    public:
        explicit Exception(const String& text) : ZorvException(text.c_str()) {}
    };

    static constexpr uint8_t FIRST_BYTE = 191;
    static constexpr uint8_t MAX_TYPE = 64;
    /// Limits on the script objects of one message, itself included. They also put an end to a cycle of handles.
    static constexpr uint32_t MAX_DEPTH = 256;
    static constexpr uint32_t MAX_OBJECTS = 65536;

    /// Keeps the object alive and calls its `getType`. Throws an `Exception` when that gives no valid type.
    explicit ASMessage(asIScriptObject& object);

    /// Logs why, and returns false, when the object holds something that can't be sent.
    [[nodiscard]] bool write(BitStream& stream) const;

    /// Builds another object of this one's class from a stream that stands after the type byte. The caller gets its
    /// one reference. Throws an `Exception` on failure.
    [[nodiscard]] asIScriptObject* read(BitStream& stream) const;

    [[nodiscard]] uint8_t getType() const { return type; }

private:
    SharedPtr<ASScriptHandle> handle;
    uint8_t type;
};

} // namespace Zorvik::Network
