#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

struct FIBITMAP;

namespace Zorvik {

struct DecodeAllowance;
struct ImageCost;

/// The file formats that can be decoded, numbered as FreeImage numbers them.
enum class ImageFormat { JPEG = 2, PNG = 13, TARGA = 17 };

/// One decoded image: 8-bit grey, 24-bit BGR or 32-bit BGRA. An empty one has no pixels and every measure is 0.
class FreeImageBitmap {
public:
    FreeImageBitmap() = default;
    /// A black image. It is left empty if the memory can't be had.
    FreeImageBitmap(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    FreeImageBitmap(const FreeImageBitmap&) = delete;
    FreeImageBitmap& operator=(const FreeImageBitmap&) = delete;
    ~FreeImageBitmap();

    /// Replaces the image. Other pixel layouts than the three above are converted to the nearest of them.
    /// A stream that doesn't decode as `format` leaves the bitmap empty, and nothing is logged. Nor is a file decoded
    /// that announces more pixels than it can hold, whose decoded and converted copies would take more than an image
    /// may, or whose decoding would walk it too often or take more than is left of `allowance` (see ImageBudget.h);
    /// then `refusal` says why, and otherwise it is left empty.
    bool load(std::istream& stream, ImageFormat format, std::string* refusal = nullptr,
              DecodeAllowance* allowance = nullptr);
    void unload();

    /// What `load` would cost if it decoded the image at the stream's position, from the image's header alone, which
    /// is cheap to read. Nothing when there is no header, or when `load` would refuse to decode what it announces
    /// (leaving aside any allowance). The stream is left where it was.
    [[nodiscard]] static std::optional<ImageCost> foretell(std::istream& stream, ImageFormat format);

    [[nodiscard]] uint32_t getWidth() const;
    [[nodiscard]] uint32_t getHeight() const;
    [[nodiscard]] uint32_t getBitsPerPixel() const;

    /// The bytes from one row to the next. Rows are padded to a multiple of four bytes.
    [[nodiscard]] uint32_t getPitch() const;

    /// The pixels, bottom row first.
    [[nodiscard]] const uint8_t* getBits() const;

    /// The OpenGL pixel format of `getBits`.
    [[nodiscard]] uint32_t getGLFormat() const;

    /// Pads the image at the top and the right with opaque magenta. The first new row and column repeat the old edge,
    /// so that filtering doesn't bleed the padding into the picture. False, with the image as it was, when the memory
    /// can't be had, or when the image and its padded copy, which exist at once, would take more than an image may
    /// (see ImageBudget.h).
    bool enlargeCanvas(uint32_t width, uint32_t height);

private:
    FIBITMAP* bitmap = nullptr;
};

} // namespace Zorvik
