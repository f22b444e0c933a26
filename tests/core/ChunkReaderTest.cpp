/*
 * Reads bytes from string streams, first as plain values and then as nested chunks. header()
 * builds the six bytes that open a chunk, and walk() returns the ids it meets and the error text
 * as one string, so each expectation shows both how far reading got and why it stopped.
 */
#include "core/ChunkReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Zorvik::Test {
namespace {

using Origin = BinaryReader::Origin;

TEST(BinaryReader, SwapsEachValueOfAForeignByteOrder) {
    std::istringstream stream("\x12\x34\x56\x78one;two");
    BinaryReader big(stream, ByteOrder::BigEndian);
    uint16_t halves[2];
    ASSERT_TRUE(big.readU16(halves, 2));
    EXPECT_EQ(halves[0], 0x1234);
    EXPECT_EQ(halves[1], 0x5678);

    BinaryReader little(stream);
    uint32_t whole;
    // Both readers share the stream's position, so the second one has to go back to the start.
    ASSERT_TRUE(little.seek(0, Origin::Begin) && little.readU32(&whole));
    EXPECT_EQ(whole, 0x78563412u);

    char line[8];
    // The count includes the delimiter, but the line does not.
    EXPECT_EQ(little.readLine(line, sizeof line, ';'), 4u);
    EXPECT_STREQ(line, "one");
    EXPECT_EQ(little.getErrorText(), "No Error");
}

TEST(BinaryReader, FailuresStick) {
    std::istringstream stream("ab");
    BinaryReader reader(stream);
    char bytes[4];
    EXPECT_FALSE(reader.read(bytes, 4));
    EXPECT_EQ(reader.getErrorText(), "Read beyond End of File");
    EXPECT_FALSE(reader.seek(0, Origin::Begin));
    EXPECT_EQ(reader.getErrorText(), "Could not jump to specified position");

    // Clearing the stream lets seeking work again, but the reader remembers its own failure and
    // reads nothing more.
    stream.clear();
    EXPECT_TRUE(reader.seek(0, Origin::Begin));
    EXPECT_FALSE(reader.read(bytes, 1));
    EXPECT_EQ(stream.tellg(), 0);

    stream.setstate(std::ios::failbit);
    BinaryReader fresh(stream);
    EXPECT_FALSE(fresh.read(bytes, 1));
    EXPECT_EQ(fresh.getErrorText(), "Unknown error while reading from stream");
}

// Two bytes of id and four of length, low byte first; the length counts these six bytes too, so 6
// is an empty chunk.
std::string header(char id, char length) {
    return {id, 0, length, 0, 0, 0};
}

/// The ids met, descending into 'p' and failing at 'f', and then the error text.
String walk(const std::string& bytes) {
    std::istringstream stream(bytes);
    BinaryReader reader(stream);
    ChunkReader chunks;
    chunks.setStream(&reader);
    String ids;
    const auto visit = [&](const auto& self) -> bool {
        return chunks.readChildren(chunks.getChunkLength(), 0, [&](uint16_t id) {
            ids += static_cast<char>(id);
            return id == 'p' ? self(self) : id != 'f' && chunks.skipChunk();
        });
    };
    const bool succeeded = chunks.readHeader() && visit(visit);
    return ids + (succeeded ? ": " : " failed: ") + chunks.getErrorText();
}

TEST(ChunkReader, WalksChildrenAndSkipsUnknownOnes) {
    EXPECT_EQ(walk(header('r', 6)), ": No Error");
    // 33 is 6 for r itself, 12 for p with a inside, 9 for b and 6 for c, so z lies outside and is
    // not met.
    EXPECT_EQ(walk(header('r', 33) + header('p', 12) + header('a', 6) + header('b', 9) + "xyz" + header('c', 6) +
                   header('z', 6)),
              "pabc: No Error");
}

TEST(ChunkReader, StopsAtABrokenChunk) {
    // A broken child header ends the walk without marking it as failed, while the callback's
    // refusal at f does.
    EXPECT_EQ(walk(header('r', 30) + header('a', 6)), "a: Failed reading chunk header: Read beyond End of File");
    EXPECT_EQ(walk(header('r', 18) + header('a', 5)), ": Failed reading chunk header: Invalid chunk length 5");
    EXPECT_EQ(walk(header('r', 24) + header('p', 12) + header('a', 0) + header('b', 6)),
              "p: Failed reading chunk header: Read beyond End of File");
    EXPECT_EQ(walk(header('r', 24) + header('p', 12) + header('f', 6) + header('b', 6)), "pf failed: No Error");
}

} // namespace
} // namespace Zorvik::Test
