/*
 * Gives scripts a `File` class over a buffered C stream, for text, lines and numbers of up to
 * eight bytes. `open` wraps the descriptor of a regular file in the stream, and the other methods
 * share that stream and its single position; with no file open, reads come back empty or zero.
 * Integers, floats and doubles all pass through `readUInt` and `writeUInt`, where the byte order
 * is applied. Written data may wait in the buffer until `close`, so a write error may show only
 * there.
 */
#include "core/Path.h"
#include "runtime/script/library/PortableClass.h"
#include "runtime/script/library/ScriptCounted.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>
#include <utility>

namespace Zorvik {

namespace {

constexpr int FAILURE = -1;
constexpr uint32_t MAX_NUMBER_BYTES = 8;

// A position of 2147483648 gives -1 instead of wrapping round. The -1 of a failed `ftell` passes
// through unchanged.
int toScriptPosition(long position) {
    return position <= INT_MAX ? static_cast<int>(position) : FAILURE;
}

/// The object behind the script type `File`. Nothing here logs or raises: failures show in the results alone.
class File final : public ScriptCounted {
public:
    static File* create() { return new File; }

    int open(const String& fileName, const String& mode) {
        // Runs before the mode is checked, so a failed `open` leaves no earlier file open either.
        close();
        if (mode != "r" && mode != "w" && mode != "a")
            return FAILURE;
        // Only regular files: a FIFO would hold the script until another process came, and a device may never end.
        const int flags = mode == "r" ? O_RDONLY : O_WRONLY | O_CREAT | (mode == "w" ? O_TRUNC : O_APPEND);
        FileDescriptor descriptor = openRegularFile(fileName.c_str(), flags);
        if (descriptor.get() < 0)
            return FAILURE;
        file = fdopen(descriptor.get(), (mode + "b").c_str());
        // From here on `fclose` closes the descriptor, so `descriptor` must give it up, or the
        // same number would be closed twice.
        if (file)
            (void)descriptor.release();
        return file ? 0 : FAILURE;
    }

    /// Also fails when what was still buffered can't be written.
    int close() { return file && std::fclose(std::exchange(file, nullptr)) == 0 ? 0 : FAILURE; }

    // Measures by seeking to the end and back. The seek writes out what is buffered, so that is
    // counted too.
    [[nodiscard]] int getSize() const {
        const long position = file ? std::ftell(file) : FAILURE;
        if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
            return FAILURE;
        const long size = std::ftell(file);
        std::fseek(file, position, SEEK_SET);
        return toScriptPosition(size);
    }

    // The end shows only once a read has run into it: after reading exactly 4 bytes of a 4-byte
    // file this is still false. With no file it is true, so loops that wait for the end stop.
    [[nodiscard]] bool isEndOfFile() const { return !file || std::feof(file) != 0; }
    [[nodiscard]] int getPos() const { return file ? toScriptPosition(std::ftell(file)) : FAILURE; }
    int setPos(int position) { return seek(position, SEEK_SET); }
    int movePos(int distance) { return seek(distance, SEEK_CUR); }

    /// Reads in pieces, so that asking for far more than there is costs no memory.
    String readString(uint32_t length) {
        String text;
        std::array<char, BUFSIZ> piece;
        while (file && length > 0) {
            const size_t wanted = std::min<size_t>(length, piece.size());
            const size_t read = std::fread(piece.data(), 1, wanted, file);
            text += std::string_view(piece.data(), read);
            // A short piece means the end or an error, and 0 ends the loop: with 10 bytes wanted
            // and 4 left, the text gets those 4.
            length = read == wanted ? length - read : 0;
        }
        return text;
    }

    /// With its line break, if it has one.
    String readLine() {
        std::string line;
        // `character` is an int so that the byte 0xFF, read as 255, differs from `EOF`. A blank
        // line still has its break, so an empty result means the end, an error or no file.
        for (int character = 0; file && character != '\n' && (character = std::getc(file)) != EOF;)
            line += static_cast<char>(character);
        return line;
    }

    uint64_t readUInt(uint32_t size) {
        size = std::min(size, MAX_NUMBER_BYTES);
        std::array<uint8_t, MAX_NUMBER_BYTES> bytes;
        // A number cut short by the end of the file gives 0, just as a stored 0 does. So does size
        // 0, for which `fread` returns 0.
        if (!file || std::fread(bytes.data(), size, 1, file) != 1)
            return 0;
        uint64_t value = 0;
        for (uint32_t i = 0; i < size; ++i)
            value |= uint64_t{bytes[i]} << shiftOfByte(i, size);
        return value;
    }

    int64_t readInt(uint32_t size) {
        // Shifting the sign bit to the top and back extends it: a single byte 0xFF moves by 56
        // bits and becomes -1. The clamp keeps size 0 from causing a shift by 64, which is
        // undefined.
        const uint32_t unusedBits = (MAX_NUMBER_BYTES - std::clamp(size, 1u, MAX_NUMBER_BYTES)) * CHAR_BIT;
        return static_cast<int64_t>(readUInt(size) << unusedBits) >> unusedBits;
    }

    float readFloat() { return std::bit_cast<float>(static_cast<uint32_t>(readUInt(sizeof(float)))); }
    double readDouble() { return std::bit_cast<double>(readUInt(sizeof(double))); }

    /// Returns the number of bytes written.
    int writeString(const String& text) {
        return file ? static_cast<int>(std::fwrite(text.c_str(), 1, text.length(), file)) : FAILURE;
    }

    /// The number writers return 1 when they have written, and otherwise 0.
    int writeUInt(uint64_t value, uint32_t size) {
        // Sizes above 8 write 8 bytes. Bytes of the value that don't fit are dropped: 300 written
        // in one byte is stored as 44.
        size = std::min(size, MAX_NUMBER_BYTES);
        std::array<uint8_t, MAX_NUMBER_BYTES> bytes{};
        for (uint32_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(value >> shiftOfByte(i, size));
        return file ? static_cast<int>(std::fwrite(bytes.data(), size, 1, file)) : 0;
    }

    // The cast keeps the two's complement bits, so -2 written in 2 bytes is -2 again after
    // `readInt(2)` in the same byte order.
    int writeInt(int64_t value, uint32_t size) { return writeUInt(static_cast<uint64_t>(value), size); }
    int writeFloat(float value) { return writeUInt(std::bit_cast<uint32_t>(value), sizeof(value)); }
    int writeDouble(double value) { return writeUInt(std::bit_cast<uint64_t>(value), sizeof(value)); }

    // Looked up for each number, so it may change between two of them, and `open` doesn't reset
    // it. Text is unaffected.
    bool mostSignificantByteFirst = false;

private:
    // Writes out what is still buffered when a script never called `close`, though a failure then
    // goes unnoticed.
    ~File() override { close(); }

    // Success also clears the end-of-file mark, so `isEndOfFile` is false until a read meets the
    // end again.
    int seek(int offset, int origin) { return file && std::fseek(file, offset, origin) == 0 ? 0 : FAILURE; }

    // The bytes 01 02 are shifted by 0 and 8 and give 513, or by 8 and 0 and give 258 when the
    // most significant comes first. The machine's own byte order plays no part.
    [[nodiscard]] uint32_t shiftOfByte(uint32_t index, uint32_t size) const {
        return (mostSignificantByteFirst ? size - 1 - index : index) * CHAR_BIT;
    }

    std::FILE* file = nullptr;
};

} // namespace

void registerScriptFile(asIScriptEngine& engine) {
    // The engine parses each declaration as it is registered, so `File` must be known before the
    // factory mentions it, and `String` before the methods do.
    declareReferenceType(engine, "File");
    PortableClass<File>(engine, "File", CallConvention::Native).counted();
    ScriptClass<File>(engine, "File")
        .factory("File @f()", &File::create)
        .property("bool mostSignificantByteFirst", &File::mostSignificantByteFirst)
        .method("int open(const String &in file, const String &in mode)", &File::open)
        .method("int close()", &File::close)
        .method("int getSize() const", &File::getSize)
        .method("bool isEndOfFile() const", &File::isEndOfFile)
        .method("String@+ readString(uint length)", &File::readString)
        .method("String@+ readLine()", &File::readLine)
        .method("int64 readInt(uint bytes)", &File::readInt)
        .method("uint64 readUInt(uint bytes)", &File::readUInt)
        .method("float readFloat()", &File::readFloat)
        .method("double readDouble()", &File::readDouble)
        .method("int writeString(const String &in)", &File::writeString)
        .method("int writeInt(int64 value, uint bytes)", &File::writeInt)
        .method("int writeUInt(uint64 value, uint bytes)", &File::writeUInt)
        .method("int writeFloat(float)", &File::writeFloat)
        .method("int writeDouble(double)", &File::writeDouble)
        .method("int getPos() const", &File::getPos)
        .method("int setPos(int position)", &File::setPos)
        .method("int movePos(int distance)", &File::movePos);
}

} // namespace Zorvik
