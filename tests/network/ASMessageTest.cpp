/*
 * Turns script objects of a generated class M into bytes and back, and compares both directions
 * with bytes worked out by hand. define() builds a script whose global `sent` holds the object to
 * send. write() encodes that object, while read() decodes given bytes into a new one and hands it
 * to the script's verify(). define() has to come before the other helpers, which look up their
 * objects and functions in the module it built.
 */
#include "network/ASMessage.h"

#include "core/Argument.h"
#include "network/Loopback.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using namespace Network;
using testing::ElementsAre;
using testing::HasSubstr;

class ASMessageTest : public ScriptTest {
protected:
    /// Builds a class `M` of type 0. `fill` works on the `m` that is sent, `verify` on each `m` that is received.
    void define(std::string_view members, std::string_view fill = {}, std::string_view verify = "true") {
        // The first argument is the code to run, the second the declarations it needs. `alive`
        // stands above `sent` because constructing `sent` may already count with it. `members`
        // lands inside the body of M, so it may include a constructor, and `verify` has to be a
        // single expression, as it becomes the argument of check(). tree() hangs one subtree on
        // both sides: tree(16) creates only 16 nodes, but following its handles visits 2^16 - 1 =
        // 65,535.
        ASSERT_TRUE(
            run(concat("M@ m = sent; ", fill), concat(R"(
            int alive = 0;
            class Part { uint8 value = 7; Part() { ++alive; } ~Part() { --alive; } }
            class BigPart : Part { uint8 more; }
            class Node { Node@ left; Node@ right; }
            Node@ chain(int length) { Node node; if (length > 1) @node.left = chain(length - 1); return node; }
            Node@ tree(int depth) { Node node; if (depth > 1) @node.left = @node.right = tree(depth - 1); return node; }
            String repeat(uint count) { String text; while (text.length() < count) text += "x"; return text; }
            interface Shape {}
            class Circle : Shape {}
            enum Mood { CALM }
            M sent;
            class M : iNetMessage { zUByte getType() { return 0; } )",
                                                      members, "}\nvoid verify(M@ m) { check(", verify, "); }")));
    }

    [[nodiscard]] asIScriptModule& module() const { return *engine().GetModuleByIndex(0); }

    [[nodiscard]] void* global(const char* name) const {
        return module().GetAddressOfGlobalVar(module().GetGlobalVarIndexByName(name));
    }

    // `sent` is declared as an object, not a handle, so the variable's address is that of the
    // object itself. For an `M@` this cast would be wrong.
    [[nodiscard]] ASMessage message() const { return ASMessage(*static_cast<asIScriptObject*>(global("sent"))); }

    /// Nothing when the write fails.
    [[nodiscard]] Bytes write() const {
        BitStream stream;
        return message().write(stream) ? Bytes(stream.written().begin(), stream.written().end()) : Bytes();
    }

    /// Returns the text of the failure, if any.
    std::string read(ByteView bytes) {
        // Skips the type byte, so `bytes` must hold at least one byte.
        BitStream stream(bytes.subspan(1));
        try {
            // `sent` only supplies the class here. The result is a new object, whose reference is
            // released below.
            asIScriptObject* object = message().read(stream);
            const Argument argument = Argument::byAddress(object);
            EXPECT_TRUE(host->executeFunction(module().GetFunctionByName("verify"), nullptr, &argument, 1));
            object->Release();
            return {};
        } catch (const ASMessage::Exception& exception) {
            return exception.what();
        }
    }

    static constexpr const char* READ_FAILED =
        "Failed to read object of type: Mmake sure the correct type is registered for type 0";
};

TEST_F(ASMessageTest, WritesAndReadsBytesWorkedOutByHand) {
    // Fields follow each other bit by bit, and zeros fill up the last byte: a = false and b = 3
    // are 0 and 00000011, or 01 80. A string is a 16-bit length, then its characters from the next
    // whole byte; even an empty one skips to that byte. A handle starts with a bit that tells
    // whether an object follows, so null and then a Part of 255 are 0 1 11111111, or 7F C0.
    // Vectors go last component first.
    const struct {
        const char *members, *fill, *bytes, *verify;
    } cases[] = {
        {"", "", "BF", "true"},
        {"bool a; uint8 b;", "m.a = true; m.b = 255;", "BF FF 80", "m.a && m.b == 255"},
        {"bool a = true; private uint8 b = 3;", "m.a = false;", "BF 01 80", "!m.a"},
        {"int8 a; int16 b; int c; int64 d;", "m.a = -2; m.b = -3; m.c = -4; m.d = -5;",
         "BF FE FFFD FFFFFFFC FFFFFFFFFFFFFFFB", "m.a == -2 && m.b == -3 && m.c == -4 && m.d == -5"},
        {"uint16 a; uint b; uint64 c;", "m.a = 0x0102; m.b = 0x03040506; m.c = 0x0708090A0B0C0D0E;",
         "BF 0102 03040506 0708090A0B0C0D0E", "m.a == 0x0102 && m.b == 0x03040506 && m.c == 0x0708090A0B0C0D0E"},
        {"float a; double b;", "m.a = 1.5f; m.b = -2.5;", "BF 3FC00000 C004000000000000", "m.a == 1.5f && m.b == -2.5"},
        {"bool a; String b;", R"(m.a = true; m.b = "abc";)", "BF 800180 616263", R"(m.b == "abc")"},
        {R"(bool a = true; String b = "old"; bool c = true;)", R"(m.b = "";)", "BF 800000 80", R"(m.b == "" && m.c)"},
        {"String a;", R"(m.a = "a\0b";)", "BF 0001 61", R"(m.a == "a")"},
        {"Vector2 a;", "m.a = Vector2(1, 2);", "BF 40000000 3F800000", "m.a.x == 1 && m.a.y == 2"},
        {"Vector3 a;", "m.a = Vector3(1, 2, 3);", "BF 40400000 40000000 3F800000", "m.a == Vector3(1, 2, 3)"},
        {"Vector4 a;", "m.a = Vector4(1, 2, 3, 4);", "BF 40800000 40400000 40000000 3F800000",
         "m.a.x == 1 && m.a.y == 2 && m.a.z == 3 && m.a.w == 4"},
        {"Quaternion a;", "m.a.x = 1; m.a.y = 2; m.a.z = 3; m.a.w = 4;", "BF 40800000 40400000 40000000 3F800000",
         "m.a.x == 1 && m.a.y == 2 && m.a.z == 3 && m.a.w == 4"},
        // A scale of 1 isn't sent, and leaves the constructor's.
        {"Transform a; M() { a.setScale(5); }", "m.a.setScale(1); m.a.setPosition(1, 2, 3);",
         "BF 0 0000 0000 0000 40400000 40000000 3F800000 0",
         "m.a.quaternion.w == 1 && m.a.position == Vector3(1, 2, 3) && m.a.scale.x == 5"},
        {"Transform a;", "m.a.setRotation(Quaternion(-0.5f, 0.5f, 0.5f, -0.5f)); m.a.setScale(1, 1, 1.00000012f);",
         "BF C 7FFF 7FFF 7FFF 00000000 00000000 00000000 9FC00000 9FC00000 1FC00000 0",
         "m.a.quaternion.dot(Vector4(-0.5f, 0.5f, 0.5f, -0.5f)) > 0.9999f && m.a.scale.z > 1"},
        {"Transform a;", "m.a.relRotate(Quaternion(0.0f, 0.0f, -2.0f, 0.0f));",
         "BF 1 0000 0000 FFFF 00000000 00000000 00000000 0", "m.a.quaternion.z == -1 && m.a.quaternion.w == 0"},
        {"Part a; Part@ b; const Part@ c;", "m.a.value = 1; Part c; c.value = 255; @m.c = c;", "BF 01 7F C0",
         "m.a.value == 1 && m.b is null && m.c.value == 255"},
        // Nor is a null handle sent.
        {"Part@ a = Part(); Shape@ b;", "@m.a = null;", "BF 00", "m.a.value == 7"},
        {"String@ a; String@ b;", R"(@m.b = String("z");)", "BF 400040 7A", R"(m.a is null && m.b == "z")"},
    };
    // A Transform is four sign bits, 16 bits each for the sizes of x, y and z, the position, and
    // one bit that tells whether a scale follows. A size of 0.5 gives 0.5 * 65535 = 32767.5, cut
    // to 7FFF; w itself isn't sent, only its sign. The scale 1.00000012f is 3F800001, whose last
    // bit opens the second 9FC00000.
    for (const auto& [members, fill, hex, verify] : cases) {
        SCOPED_TRACE(concat(members, " ", fill));
        // An ASSERT inside define() ends only define(), so the failure has to be passed on here.
        ASSERT_NO_FATAL_FAILURE(define(members, fill, verify));
        const Bytes bytes = fromHex(hex);
        EXPECT_EQ(write(), bytes);
        EXPECT_EQ(read(bytes), "");
        // Padding is always less than a byte, so each cut removes at least one bit that is needed.
        for (size_t length = 1; length < bytes.size(); ++length)
            EXPECT_EQ(read(ByteView(bytes).first(length)), READ_FAILED) << "cut to " << length;
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(ASMessageTest, RefusesToWriteWhatCouldNotBeReadBack) {
    // These scripts compile and run; it is write() that fails. 65,536 is one more than a 16-bit
    // length can hold. chain(256) below M makes 257 levels, and `m.a = m` is a cycle that only the
    // limit on levels ends. tree(16) is still allowed, but the Part after it is one object too
    // many.
    const struct {
        const char *members, *fill, *complaint;
    } cases[] = {
        {"Mood a;", "", "ERROR - iNetMessage: Trying to write primitive, while type is not a primitive. BUG!"},
        {"Array<int> a;", "", "WARNING - iNetMessage: property of type Array currently not supported"},
        {"Timer@ a;", "", "WARNING - iNetMessage: property of type Timer currently not supported"},
        {"Action@ a;", "", "WARNING - iNetMessage: property of type Action currently not supported"},
        {"String a;", "m.a = repeat(65536);", "longer than 65535 bytes"},
        {"Part@ a;", "@m.a = BigPart();", "BigPart can't be sent in a property of type Part"},
        {"Shape@ a;", "@m.a = Circle();", "Circle can't be sent in a property of type Shape"},
        {"M@ a;", "@m.a = m;", "more than 256 levels"},
        {"Node@ a;", "@m.a = chain(256);", "more than 256 levels"},
        {"Node@ a; Part b;", "@m.a = tree(16);", "65536 objects"},
    };
    for (const auto& [members, fill, complaint] : cases) {
        SCOPED_TRACE(concat(members, " ", fill));
        ASSERT_NO_FATAL_FAILURE(define(members, fill));
        EXPECT_EQ(write(), Bytes());
        // One line only, so a refusal deep inside nested objects isn't reported again on the way
        // out.
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(complaint)));
    }
}

TEST_F(ASMessageTest, CarriesMessagesUpToTheLimits) {
    // M and 255 nodes make exactly 256 levels, and 65,535 is the largest length.
    define("Node@ a; String b;", "@m.a = chain(255); m.b = repeat(65535);", "m.b == sent.b");
    EXPECT_EQ(read(write()), "");

    // One more node than the 65,535 of the tree, in place of the null bit that ends the message.
    define("Node@ a; Node@ b;", "@m.a = tree(16);");
    Bytes bytes = write();
    // Each of the 65,535 nodes takes two handle bits, and M takes one each for `a` and `b`:
    // 131,072 bits, or 16,384 bytes after the type byte.
    ASSERT_EQ(bytes.size(), 1 + 2 * 65536 / 8);
    EXPECT_EQ(read(bytes), "");
    bytes.back() |= 1;
    // Supplies the two null bits of the added node, so the read fails on the number of objects and
    // not for lack of data.
    bytes.push_back(0);
    EXPECT_EQ(read(bytes), READ_FAILED);
}

TEST_F(ASMessageTest, RefusesToReadWhatItCannotBuild) {
    // In the last case `sent` is constructed while `alive` is 0 and raises it to 1. The object
    // that read() constructs next then runs into the null handle.
    const std::pair<const char*, const char*> cases[] = {
        {"Mood a;", READ_FAILED},
        {"Shape@ a;", READ_FAILED},
        {"M@ a;", READ_FAILED},
        {"Array<int> a;", "Registered iNetMessage contains properties that are currently not supported: Array"},
        {"M() { if (alive++ > 0) { Part@ none; none.value = 0; } }",
         "Failed to (DEFAULT) construct object of type: M Please make sure it has a default constructor."},
    };
    for (const auto& [members, failure] : cases) {
        ASSERT_NO_FATAL_FAILURE(define(members));
        // Bytes of FF set each handle bit, so `M@ a` asks for one M inside another until the limit
        // on levels stops it, long before the data run out.
        EXPECT_EQ(read(Bytes(100000, 0xFF)), failure) << members;
    }
}

TEST_F(ASMessageTest, ReleasesReplacedAndHalfReadObjects) {
    define("Part@ a = Part(); Part@ b;");
    const int& alive = *static_cast<int*>(global("alive"));
    // Two parts take 18 bits, a handle bit and eight bits of value each. The shorter entries break
    // off in the second part and in the first. M's constructor has by then put a Part of its own
    // into `a`.
    for (const char* hex : {"BF FF FF C0", "BF FF FF", "BF FF"}) {
        read(fromHex(hex));
        engine().GarbageCollect();
        // Only the Part that belongs to `sent` may be left.
        EXPECT_EQ(alive, 1) << hex;
    }
}

} // namespace
} // namespace Zorvik::Test
