/*
 * Builds images, fonts and sounds in memory as byte strings, either field by field or by running a
 * command-line tool. The PNG builders share one routine that compresses row by row and differ only
 * in how they fill a row. The repair functions follow the lengths stored in a file from one chunk
 * or page to the next and rewrite the checksums in place, so those lengths have to be right for
 * the walk to stay in step.
 */
#include "support/SampleFiles.h"

#include "support/Files.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <span>

namespace Zorvik::Test {

using namespace std::string_literals;

namespace {

constexpr size_t OGG_HEADER_BYTES = 27;

/// The fixed header ends with the number of segments, whose sizes follow it.
size_t oggHeaderBytes(std::string_view page) {
    // The cast keeps counts above 127 positive where char is signed. The page must hold at least
    // the fixed header; with 3 segments the result is 30.
    return OGG_HEADER_BYTES + uint8_t(page[OGG_HEADER_BYTES - 1]);
}

} // namespace

std::string runTool(const std::string& command, std::string_view input) {
    TempDir directory;
    const std::string output = directory.path("output");
    // The redirections stand at the end of the line, so in a pipeline both would apply to the last
    // command only. The output is read before `directory` goes out of scope.
    const std::string line = command + " < '" + directory.write("input", input) + "' > '" + output + "'";
    EXPECT_EQ(std::system(line.c_str()), 0) << command;
    return readFile(output);
}

std::string imageFile(const std::string& arguments) {
    // Without the time stamps, the same arguments always give the same bytes.
    return runTool("convert -define png:exclude-chunks=date,time " + arguments + ":-");
}

std::string targaFile(uint16_t width, uint16_t height, std::string_view pixels, bool runLength) {
    const uint8_t imageType = runLength ? 10 : 2;
    // The header takes 18 bytes: no ID and no colour map, the image type, nine zeros for the
    // colour map's layout and the origin, the size, 24 bits per pixel, and a descriptor of 0,
    // which puts the bottom row first. The s suffix keeps the zero bytes in the literals.
    return "\0\0"s + littleEndian(imageType) + std::string(9, '\0') + littleEndian(width, height) + "\x18\0"s +
           std::string(pixels);
}

std::string greyTargaFile(uint16_t width, uint16_t height) {
    // Starting with a size_t makes the whole product one, so that large sizes don't overflow an
    // int.
    return targaFile(width, height, std::string(size_t{3} * width * height, '\x80'));
}

void repairPngChecksums(std::string& file) {
    constexpr size_t SIGNATURE_BYTES = 8;
    constexpr size_t FRAME_BYTES = 12; // Length, type and checksum.
    for (size_t at = SIGNATURE_BYTES; at + FRAME_BYTES <= file.size();) {
        auto* chunk = reinterpret_cast<uint8_t*>(&file[at]);
        const size_t length = size_t{chunk[0]} << 24 | chunk[1] << 16 | chunk[2] << 8 | chunk[3];
        at += FRAME_BYTES + length;
        // A chunk that claims more bytes than the file has ends the walk and stays as it is.
        if (at > file.size())
            return;
        // The checksum covers the type and the data but not the length. For an IHDR chunk at
        // offset 8 with 13 bytes of data, that is 17 bytes from offset 12. `at` is 33 by now, so
        // the loop below fills bytes 32 down to 29, lowest byte last, which makes it big-endian.
        const uLong checksum = crc32(0, chunk + 4, uInt(4 + length));
        for (size_t i = 0; i < 4; ++i)
            file[at - 1 - i] = char(checksum >> 8 * i);
    }
}

std::string pngChunk(std::string_view type, std::string_view data) {
    std::string chunk = bigEndian(uint32_t(data.size())) + std::string(type) + std::string(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    return chunk + bigEndian(uint32_t(crc32(0, bytes, uInt(chunk.size() - 4))));
}

namespace {

/// A PNG file whose rows, without their filter bytes, `fillRow` fills, packed at `level`.
std::string packedPngFile(uint32_t width, uint32_t height, PngKind kind, int level, std::string_view extraChunks,
                          const std::function<void(std::string& row)>& fillRow) {
    struct Pass {
        // The first pixel of a pass, and the steps to the next one across and down.
        uint32_t left, top, across, down;
    };
    constexpr Pass WHOLE[] = {{0, 0, 1, 1}};
    constexpr Pass ADAM7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // Grey and palette images have one channel. Together with the bit depth this gives the length
    // of a row, rounded up to whole bytes: 3 grey pixels of 1 bit take one byte.
    const size_t channels = kind.colourType == 2 ? 3 : kind.colourType == 4 ? 2 : kind.colourType == 6 ? 4 : 1;

    // Row by row, so that an image of hundreds of megabytes never needs them all at once.
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, level), Z_OK);
    std::string packed;
    const auto pack = [&](const std::string& bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = uInt(bytes.size());
        // A full output buffer means that zlib may hold more, so deflate() is called until it
        // leaves some room.
        do {
            char out[1 << 14];
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    for (const Pass& pass : kind.interlaced ? std::span<const Pass>(ADAM7) : std::span<const Pass>(WHOLE)) {
        // Rounds up, as a partly filled step still holds a pixel. In the second pass of ADAM7,
        // which starts at column 4, a width of 5 gives (5 - 4 + 7) / 8 = 1 and a width of 4 gives
        // none.
        const uint32_t passWidth = width > pass.left ? (width - pass.left + pass.across - 1) / pass.across : 0;
        const uint32_t passHeight = height > pass.top ? (height - pass.top + pass.down - 1) / pass.down : 0;
        // A pass without columns must not leave filter bytes in the stream. One without rows needs
        // no check, because the loop doesn't run.
        if (passWidth == 0)
            continue;
        // Each row starts with the byte that says it is not filtered.
        std::string row((passWidth * channels * kind.bitDepth + 7) / 8, '\0');
        for (uint32_t y = 0; y < passHeight; ++y) {
            fillRow(row);
            pack('\0' + row, Z_NO_FLUSH);
        }
    }
    // Gets out what zlib still holds and ends the stream, which has to happen before deflateEnd().
    pack({}, Z_FINISH);
    deflateEnd(&stream);

    // These are 13 bytes. The two zeros are the compression and filter methods, and the last byte
    // is 1 for an interlaced image.
    const std::string header =
        bigEndian(width, height) + littleEndian(kind.bitDepth, kind.colourType) + "\0\0"s + char(kind.interlaced);
    return "\x89PNG\r\n\x1A\n"s + pngChunk("IHDR", header) + std::string(extraChunks) + pngChunk("IDAT", packed) +
           pngChunk("IEND", "");
}

} // namespace

// The fill is a byte, not a pixel: at a depth of 4 bits, 0x5A gives pixels that alternate between
// 5 and 10.
std::string pngFile(uint32_t width, uint32_t height, PngKind kind, uint8_t fill, std::string_view extraChunks) {
    return packedPngFile(width, height, kind, Z_BEST_COMPRESSION, extraChunks,
                         [&](std::string& row) { std::fill(row.begin(), row.end(), char(fill)); });
}

std::string noisyPngFile(uint32_t width, uint32_t height, PngKind kind, uint8_t fill, uint8_t noise) {
    // The seed depends on the size alone, and the generator runs on from row to row, so the rows
    // differ but a repeated call gives the same file.
    std::minstd_rand random(width ^ height << 16);
    return packedPngFile(width, height, kind, Z_BEST_SPEED, {}, [&](std::string& row) {
        // A `noise` of 0 leaves every byte at `fill`. Sums above 255 wrap around: 250 + 10 becomes
        // 4.
        for (char& byte : row)
            byte = char(fill + random() % (uint32_t{noise} + 1));
    });
}

std::string greyPngFile(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t fill, std::string_view extraChunks) {
    return pngFile(width, height, {.bitDepth = bitDepth}, fill, extraChunks);
}

// Each integer is given the exact type of its field, because littleEndian() takes the width from
// it. The names end in an explicit zero byte. V comes before A, so the glyphs are not sorted by
// id, and the kerning applies to an A followed by a V.
FontFile::FontFile()
    : info(block(1, std::string(14, '\0') + "Sample\0"s)),
      common(
          block(2, littleEndian(uint16_t{18}, uint16_t{14}, uint16_t{64}, uint16_t{32}, uint16_t{1}) + "\0\1\2\3\4"s)),
      pages(block(3, "page.tga\0"s)), chars(block(4, glyph('V', 11) + glyph('A', 8))),
      kerning(block(5, littleEndian(uint32_t{'A'}, uint32_t{'V'}, int16_t{-2}))) {}

std::string FontFile::block(uint8_t type, std::string_view body) {
    // The size counts the body only, without the five bytes of type and size.
    return littleEndian(type, uint32_t(body.size())) + std::string(body);
}

std::string FontFile::glyph(uint32_t id, uint16_t width) {
    // An entry takes 20 bytes. The advance is one more than the width, so the V of width 11 moves
    // on by 12.
    return littleEndian(id, uint16_t{3}, uint16_t{5}, width, uint16_t{12}, int16_t{-1}, int16_t{2}, int16_t(width + 1),
                        uint8_t{0}, uint8_t{15});
}

std::string sineSamples(uint16_t channels, uint32_t rate, double frequency, uint32_t frames) {
    std::string samples;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // Computed afresh from the frame number, so rounding errors don't add up. At a rate of
        // 8000 and a frequency of 1000, frame 2 has a phase of π/2: channel 0 is at its peak of
        // 16384 and channel 1, at twice the phase, is at 0.
        const double phase = 2 * std::numbers::pi * frequency * frame / rate;
        for (int channel = 0; channel < channels; ++channel)
            samples += littleEndian(int16_t(std::lround(16384 * std::sin(phase * (channel + 1)))));
    }
    return samples;
}

std::string waveFile(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view samples) {
    const auto size = uint32_t(samples.size());
    const auto frameBytes = uint16_t(channels * bits / 8);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the head of the data chunk make 36. Stereo of 16 bits has frames of 4 bytes.
    return "RIFF" + littleEndian(36 + size) + "WAVEfmt " +
           littleEndian(uint32_t{16}, uint16_t{1}, channels, rate, rate * frameBytes, frameBytes, bits) + "data" +
           littleEndian(size) + std::string(samples);
}

std::string oggFile(std::string_view wave, int serial) {
    return runTool("oggenc --quiet --serial=" + std::to_string(serial) + " -", wave);
}

std::vector<std::string> oggPages(std::string_view file) {
    std::vector<std::string> pages;
    while (file.size() >= OGG_HEADER_BYTES) {
        // A page is its header, the table of segment sizes and the segments. With two segments of
        // 255 and 10 bytes that is 27 + 2 + 265 = 294. If the table itself is cut off, `size`
        // already exceeds what is left and the loop ends.
        size_t size = oggHeaderBytes(file);
        for (const char segment : file.substr(OGG_HEADER_BYTES, size - OGG_HEADER_BYTES))
            size += uint8_t(segment);
        if (size > file.size())
            break;
        pages.emplace_back(file.substr(0, size));
        file.remove_prefix(size);
    }
    return pages;
}

void repairOggChecksums(std::string& file) {
    auto* start = reinterpret_cast<uint8_t*>(file.data());
    for (const std::string& bytes : oggPages(file)) {
        const auto headerBytes = long(oggHeaderBytes(bytes));
        // The pages in the list are copies that only supply the sizes. The checksum has to be
        // written through `start`, which points into `file` and moves along by the same sizes. An
        // incomplete page at the end is not in the list and stays unchanged.
        ogg_page page{start, headerBytes, start + headerBytes, long(bytes.size()) - headerBytes};
        ogg_page_checksum_set(&page);
        start += bytes.size();
    }
}

} // namespace Zorvik::Test
