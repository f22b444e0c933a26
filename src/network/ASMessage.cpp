/*
 * Writes the properties of a script object to a bit stream and builds an object from them again.
 * No names or types of properties are sent: both sides walk the class by index, so they need the
 * same declarations in the same order. PropertyWalk does the walk and keeps its limits, while
 * Writer and Reader handle the single values; script objects inside lead back to the walk. The
 * message's type goes ahead as one byte, which `ASMessage::read` doesn't take, so it has to be
 * consumed before.
 */
#include "network/ASMessage.h"

#include "core/Argument.h"
#include "core/Log.h"
#include "core/math/Transform.h"
#include "core/math/Vector2.h"
#include "network/BitStream.h"
#include "runtime/script/ASEngine.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace Zorvik::Network {

namespace {

constexpr uint32_t TEXT_LENGTH_BITS = 16;
// The largest number that the 16 bits of the length can hold; the two have to change together.
constexpr size_t MAX_TEXT_LENGTH = 65535;
constexpr uint32_t ROTATION_BITS = 16;
constexpr double ROTATION_STEPS = 65535.0;

// Script objects align their properties to four bytes at most, so numbers and handles are copied, not dereferenced.
static_assert(std::endian::native == std::endian::little, "A short number is copied as the start of a long one");

void* loadHandle(const void* address) {
    void* object = nullptr;
    std::memcpy(&object, address, sizeof object);
    return object;
}

// The components go from last to first, and `readValue` has to take them in the same order.
void writeValue(BitStream& stream, const Vector3& v) {
    for (const float component : {v.z, v.y, v.x})
        stream.writeFloat(component);
}

bool readValue(BitStream& stream, Vector3& v) {
    return stream.readFloat(v.z) && stream.readFloat(v.y) && stream.readFloat(v.x);
}

void writeValue(BitStream& stream, const Vector2& v) {
    for (const float component : {v.y, v.x})
        stream.writeFloat(component);
}

bool readValue(BitStream& stream, Vector2& v) {
    return stream.readFloat(v.y) && stream.readFloat(v.x);
}

void writeValue(BitStream& stream, const Vector4& v) {
    for (const float component : {v.w, v.z, v.y, v.x})
        stream.writeFloat(component);
}

bool readValue(BitStream& stream, Vector4& v) {
    return stream.readFloat(v.w) && stream.readFloat(v.z) && stream.readFloat(v.y) && stream.readFloat(v.x);
}

// Sends four signs and then x, y and z in 16 bits each, 52 bits in all. The size of w is left out,
// as a unit quaternion gives it from the other three.
void writeRotation(BitStream& stream, const Quaternion& q) {
    for (const float component : {q.w, q.x, q.y, q.z})
        stream.writeBool(component < 0);
    // `fmin` also turns NaN into 1, so the conversion to an integer stays in range. The product is
    // cut, not rounded: 0.5 becomes 32767 and comes back as about 0.49999.
    for (const double component : {q.x, q.y, q.z})
        stream.writeBits(static_cast<uint64_t>(std::fmin(std::abs(component), 1.0) * ROTATION_STEPS), ROTATION_BITS);
}

bool readRotation(BitStream& stream, Quaternion& q) {
    uint64_t signs = 0;
    // The sign written first, that of w, ends up as the highest of the four bits. A rotation with
    // only w negative gives 8, so the loop over the signs goes from z to w.
    if (!stream.readBits(signs, 4))
        return false;
    double wSquared = 1;
    for (float* component : {&q.x, &q.y, &q.z}) {
        uint64_t steps = 0;
        if (!stream.readBits(steps, ROTATION_BITS))
            return false;
        *component = static_cast<float>(static_cast<double>(steps) / ROTATION_STEPS);
        wSquared -= double{*component} * *component;
    }
    // Three full components would give 1 - 3 = -2, whose root is NaN, so negative values count as
    // 0.
    q.w = static_cast<float>(std::sqrt(std::max(wSquared, 0.0)));
    for (float* component : {&q.z, &q.y, &q.x, &q.w}) {
        if (signs & 1)
            *component = -*component;
        signs >>= 1;
    }
    return true;
}

void writeValue(BitStream& stream, const Transform& transform) {
    writeRotation(stream, transform.get_quaternion());
    writeValue(stream, transform.get_position());

    const Vector3& scale = transform.get_scale();
    const auto isOne = [](float component) { return std::abs(component - 1) < FLT_EPSILON; };
    const bool scaled = !(isOne(scale.x) && isOne(scale.y) && isOne(scale.z));
    stream.writeBool(scaled);
    if (scaled)
        writeValue(stream, scale);
}

bool readValue(BitStream& stream, Transform& transform) {
    // Held apart until the flag has been read too, so that input cut short before it leaves the
    // transform as it was.
    Quaternion rotation;
    Vector3 position;
    bool scaled = false;
    if (!readRotation(stream, rotation) || !readValue(stream, position) || !stream.readBool(scaled))
        return false;
    transform.setRotation(rotation);
    transform.setPosition(position);
    return !scaled || readValue(stream, transform.editScale());
}

bool writeText(BitStream& stream, std::string_view text) {
    if (text.size() > MAX_TEXT_LENGTH)
        return logIssue(true, concat("iNetMessage: A text can't be longer than ", MAX_TEXT_LENGTH, " bytes"));
    stream.writeBits(text.size(), TEXT_LENGTH_BITS);
    stream.writeAlignedBytes(asBytes(text));
    return true;
}

bool readValue(BitStream& stream, String& text) {
    uint64_t length = 0;
    ByteView bytes;
    if (!stream.readBits(length, TEXT_LENGTH_BITS) || !stream.readAlignedBytes(bytes, length))
        return false;
    const auto* characters = reinterpret_cast<const char*>(bytes.data());
    // The bytes carry no terminator, so the search for a zero stops at the received length.
    // Characters after a zero are dropped, though they have been taken from the stream.
    text = String(characters, strnlen(characters, length));
    return true;
}

/// Calls `visit` with the value as what it is.
template <class Visit>
bool visitValue(zObjectTypeID kind, void* value, Visit visit) {
    // The value is used in place, so `value` must point at the object itself and not at a handle
    // to it. A kind without a case fails.
    switch (kind) {
    case zObjectTypeID::String: return visit(*static_cast<String*>(value));
    case zObjectTypeID::Vector2: return visit(*static_cast<Vector2*>(value));
    case zObjectTypeID::Vector3: return visit(*static_cast<Vector3*>(value));
    case zObjectTypeID::Vector4: return visit(*static_cast<Vector4*>(value));
    case zObjectTypeID::Quaternion: return visit(*static_cast<Quaternion*>(value));
    case zObjectTypeID::Transform: return visit(*static_cast<Transform*>(value));
    }
    return false;
}

/// Holds the reference that a new script object comes with.
struct ReleaseObject {
    // Not called for null, so an empty result of `createObject` needs no check here.
    void operator()(void* object) const { type->GetEngine()->ReleaseScriptObject(object, type); }
    const asITypeInfo* type;
};
using NewObject = std::unique_ptr<void, ReleaseObject>;

/// Empty when the type is an interface, has no default constructor, or that raises an exception.
NewObject createObject(const asITypeInfo& type) {
    return {type.GetEngine()->CreateScriptObject(&type), {&type}};
}

/// The type of a property that is an object or a handle.
struct ObjectType {
    [[nodiscard]] bool isSupported() const { return kind || (id & asTYPEID_SCRIPTOBJECT); }

    /// That of the object, also for a handle.
    int id;
    bool isHandle;
    /// Null unless it is one of the engine's types that messages can carry.
    const zObjectTypeID* kind;
};

/// One pass over the objects of a message, to write or to read them.
class PropertyWalk {
public:
    PropertyWalk(BitStream& stream, asIScriptEngine& engine) : stream(stream), engine(engine) {}
    virtual ~PropertyWalk() = default;

    bool serializeProperties(asIScriptObject& object) {
        // Both limits count script objects, with the message itself as the first; texts and
        // vectors don't pass through here. The number of objects never goes down, but the depth
        // does when an object is done. An object that two handles share is sent twice, and a cycle
        // such as A to B to A ends at a limit instead of running forever.
        if (++depth > ASMessage::MAX_DEPTH || ++objects > ASMessage::MAX_OBJECTS)
            return logIssue(true, concat("iNetMessage: A message can't have more than ", ASMessage::MAX_DEPTH,
                                         " levels or ", ASMessage::MAX_OBJECTS, " objects"));
        for (asUINT index = 0; index < object.GetPropertyCount(); ++index) {
            if (!serializeProperty(object.GetPropertyTypeId(index), object.GetAddressOfProperty(index)))
                return false;
        }
        --depth;
        return true;
    }

protected:
    virtual bool serializePrimitive(int typeId, void* address) = 0;
    virtual bool serializeObject(const ObjectType& type, void* address) = 0;

    /// 0 for an enumeration.
    [[nodiscard]] uint32_t sizeOfNumber(int typeId) const {
        // The ids of the number types are consecutive. Bool lies below them, so the callers deal
        // with it before they ask for a size.
        const bool isNumber = typeId >= asTYPEID_INT8 && typeId <= asTYPEID_DOUBLE;
        return isNumber ? static_cast<uint32_t>(engine.GetSizeOfPrimitiveType(typeId)) : 0;
    }

    [[nodiscard]] const asITypeInfo& infoOf(const ObjectType& type) const { return *engine.GetTypeInfoById(type.id); }

    BitStream& stream;

private:
    bool serializeProperty(int typeId, void* address) {
        if (!address)
            return logIssue(true, "iNetMessage: Object serialization/deserialization failed! Couldn't resolve address "
                                  "of object property");
        // Without an object bit the id is that of a number, a bool or an enumeration, and the last
        // is refused for its size of 0.
        if (!(typeId & asTYPEID_MASK_OBJECT))
            return serializePrimitive(typeId, address);
        // A handle `Foo@` and an object `Foo` then share one id, by which the kinds are looked up.
        // The script object flag stays in it.
        const int id = typeId & ~(asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST);
        const zObjectTypeID* kind = ASEngine::of(engine)->typeKinds.get(static_cast<uint32_t>(id));
        return serializeObject({id, (typeId & asTYPEID_OBJHANDLE) != 0, kind}, address);
    }

    asIScriptEngine& engine;
    uint32_t depth = 0;
    uint32_t objects = 0;
};

class Writer final : public PropertyWalk {
public:
    using PropertyWalk::PropertyWalk;

private:
    bool serializePrimitive(int typeId, void* address) override {
        if (typeId == asTYPEID_BOOL) {
            stream.writeBool(*static_cast<const uint8_t*>(address) != 0);
            return true;
        }
        const uint32_t size = sizeOfNumber(typeId);
        if (size == 0)
            return logIssue(true, "iNetMessage: Trying to write primitive, while type is not a primitive. BUG!");
        // The upper bytes stay 0 and the value fills the lower ones: a 16-bit -2 becomes 65534, of
        // which 16 bits are sent. The reader copies the same bytes back, so the sign survives.
        uint64_t bits = 0;
        std::memcpy(&bits, address, size);
        stream.writeBits(bits, size * 8);
        return true;
    }

    bool serializeObject(const ObjectType& type, void* address) override {
        if (!type.isSupported())
            return logIssue(
                false, concat("iNetMessage: property of type ", infoOf(type).GetName(), " currently not supported"));
        // An embedded object is always there, so it goes without the bit that tells whether a
        // handle is set.
        if (!type.isHandle)
            return writeObject(type, address);
        void* object = loadHandle(address);
        stream.writeBool(object != nullptr);
        return !object || writeObject(type, object);
    }

    bool writeObject(const ObjectType& type, void* address) {
        if (type.kind)
            return visitValue(*type.kind, address, [this](const auto& value) { return write(value); });
        // The reader builds the declared class, and would take another one's properties for its own.
        auto& object = *static_cast<asIScriptObject*>(address);
        if (object.GetTypeId() != type.id)
            return logIssue(true, concat("iNetMessage: An object of type ", object.GetObjectType()->GetName(),
                                         " can't be sent in a property of type ", infoOf(type).GetName()));
        return serializeProperties(object);
    }

    // The text goes only up to its first zero character, which matches where the reader ends it.
    bool write(const String& text) { return writeText(stream, text.c_str()); }

    bool write(const auto& value) {
        writeValue(stream, value);
        return true;
    }
};

class Reader final : public PropertyWalk {
public:
    using PropertyWalk::PropertyWalk;

private:
    bool serializePrimitive(int typeId, void* address) override {
        if (typeId == asTYPEID_BOOL)
            return stream.readBool(*static_cast<bool*>(address));
        const uint32_t size = sizeOfNumber(typeId);
        if (size == 0)
            return logIssue(true, "iNetMessage: Trying to read primitive, while type is not a primitive. BUG!");
        uint64_t bits = 0;
        if (!stream.readBits(bits, size * 8))
            return false;
        std::memcpy(address, &bits, size);
        return true;
    }

    bool serializeObject(const ObjectType& type, void* address) override {
        if (!type.isSupported())
            throw ASMessage::Exception(
                concat("Registered iNetMessage contains properties that are currently not supported: ",
                       infoOf(type).GetName()));
        return type.isHandle ? readHandle(type, address) : readObject(type, address);
    }

    bool readHandle(const ObjectType& type, void* address) {
        bool present = false;
        if (!stream.readBool(present))
            return false;
        if (!present)
            return true;

        // It is stored only once it is filled: until then constructors run, and they might clear the property.
        NewObject object = createObject(infoOf(type));
        // On failure `object` releases what was built, and the property still holds its former
        // handle.
        if (!object || !readObject(type, object.get()))
            return false;
        // The constructor may have set the property already. Its old reference is picked up before
        // the handle is overwritten, and released at the end of the function, when the property
        // points at the new object.
        const NewObject replaced(loadHandle(address), object.get_deleter());
        const void* filled = object.release();
        std::memcpy(address, &filled, sizeof filled);
        return true;
    }

    bool readObject(const ObjectType& type, void* address) {
        if (type.kind)
            return visitValue(*type.kind, address, [this](auto& value) { return readValue(stream, value); });
        return serializeProperties(*static_cast<asIScriptObject*>(address));
    }
};

/// The search parses a declaration, which is too slow for each message, so the class remembers the answer.
asIScriptFunction* findGetType(asITypeInfo& type) {
    // Only the address matters: it is a key that no other object in the program has.
    static const char key = 0;
    const auto slot = reinterpret_cast<asPWORD>(&key);
    auto* method = static_cast<asIScriptFunction*>(type.GetUserData(slot));
    if (!method) {
        method = type.GetMethodByDecl("zUByte getType()");
        type.SetUserData(method, slot);
    }
    return method;
}

uint8_t askType(asIScriptObject& object) {
    asITypeInfo* objectType = object.GetObjectType();
    if (!objectType)
        throw ASMessage::Exception("Specified object has no object type o_O");

    asIScriptFunction* getType = findGetType(*objectType);
    if (!getType) {
        logError("NetworkPeer::registerMessageType: You just gave me an iNetMessage object, with no getType() "
                 "function!? whuh? HOW!?");
        throw ASMessage::Exception("iNetMessage: Specified object has no function 'getType'");
    }

    Argument result(uint8_t{UINT8_MAX});
    if (!ASEngine::of(*object.GetEngine())->executeFunction(getType, &object, nullptr, 0, &result))
        throw ASMessage::Exception("iNetMessage: Failed to execute function 'getType' on specified object");
    // The type is added to FIRST_BYTE and sent in 8 bits, so it has to be limited before.
    if (result.value.asUByte > ASMessage::MAX_TYPE)
        throw ASMessage::Exception(
            concat("iNetMessage: Invalid type id: Please choose a Type between 0-", uint32_t{ASMessage::MAX_TYPE}));
    return result.value.asUByte;
}

} // namespace

// Runs the script's `getType` once and throws if that gives no valid type. `write` uses the
// remembered number, whatever the script would answer later.
ASMessage::ASMessage(asIScriptObject& object) : handle(makeShared<ASScriptHandle>(&object)), type(askType(object)) {}

bool ASMessage::write(BitStream& stream) const {
    asIScriptObject& object = *handle->get();
    // Goes out before the properties are looked at, so after a false result the stream holds an
    // incomplete message that the caller has to discard.
    stream.writeBits(FIRST_BYTE + type, 8);
    return Writer(stream, *object.GetEngine()).serializeProperties(object);
}

asIScriptObject* ASMessage::read(BitStream& stream) const {
    // The held object only tells the class; the message is read into a new one.
    const asITypeInfo& objectType = *handle->get()->GetObjectType();
    NewObject object = createObject(objectType);
    if (!object)
        throw Exception(concat("Failed to (DEFAULT) construct object of type: ", objectType.GetName(),
                               " Please make sure it has a default constructor."));
    if (!Reader(stream, *objectType.GetEngine()).serializeProperties(*static_cast<asIScriptObject*>(object.get())))
        throw Exception(concat("Failed to read object of type: ", objectType.GetName(),
                               "make sure the correct type is registered for type ", uint32_t{type}));
    // The caller takes over the reference.
    return static_cast<asIScriptObject*>(object.release());
}

} // namespace Zorvik::Network
