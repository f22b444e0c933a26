/*
 * Decodes JPEG, PNG and Targa streams into FreeImage bitmaps, checking the announced size before
 * FreeImage gets to allocate. `load` picks a decode function by format; each obtains the header,
 * asks `refuseOversize` and only then runs FreeImage, which reads through callbacks that treat its
 * handle as a `std::istream`. A result that `isUploadable` turns down is converted afterwards.
 * `foretell` judges an image from its header alone and rewinds the stream. The object owns a
 * single bitmap and releases it before taking on another.
 */
#include "scene/resources/FreeImageBitmap.h"

#include "core/Log.h"
#include "scene/resources/ImageBudget.h"
#include "scene/resources/Jpeg.h"
#include "scene/resources/Png.h"
#include "scene/resources/Targa.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace Zorvik {
namespace {

// `decode` casts one enum straight to the other, so their values have to agree.
static_assert(int(ImageFormat::JPEG) == FIF_JPEG && int(ImageFormat::PNG) == FIF_PNG &&
              int(ImageFormat::TARGA) == FIF_TARGA);

constexpr uint32_t FORMAT_LUMINANCE = 0x1909;
constexpr uint32_t FORMAT_LUMINANCE_ALPHA = 0x190A;
constexpr uint32_t FORMAT_BGR = 0x80E0;
constexpr uint32_t FORMAT_BGRA = 0x80E1;

// The handle must have been made from a `std::istream*`, as in `decode`. A pointer to a derived
// stream, turned into `void*` directly, need not have the same address.
std::istream& streamOf(fi_handle handle) {
    return *static_cast<std::istream*>(handle);
}

unsigned readStream(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    // The division at the end would otherwise be by zero.
    if (size == 0)
        return 0;
    std::istream& stream = streamOf(handle);
    stream.read(static_cast<char*>(buffer), std::streamsize(size) * count);
    // Decoders read ahead, so a short read is normal. One that gets nothing at all has missed something.
    if (count > 0 && stream.gcount() == 0)
        stream.setstate(std::ios::badbit);
    // Counts whole items, as `fread` does: 10 bytes read as items of 4 count as 2.
    return unsigned(stream.gcount() / size);
}

unsigned writeStream(void*, unsigned, unsigned, fi_handle) {
    logError("Trying to write read-only stream!");
    return 0;
}

int seekStream(fi_handle handle, long offset, int origin) {
    std::istream& stream = streamOf(handle);
    // The decoders expect a seek to recover from a short read or a failed seek, as it does on a C file.
    stream.clear();
    switch (origin) {
    case SEEK_SET: stream.seekg(offset, std::ios::beg); break;
    case SEEK_CUR: stream.seekg(offset, std::ios::cur); break;
    case SEEK_END: stream.seekg(offset, std::ios::end); break;
    default: logError("Unknown seek direction!");
    }
    return stream.good() ? 0 : -1;
}

// Gives -1 for a stream that has failed, which `readRest` and `foretell` check for before they
// rely on the position.
long tellStream(fi_handle handle) {
    return long(streamOf(handle).tellg());
}

FIBITMAP* decode(std::istream& stream, ImageFormat format, int flags) {
    static FreeImageIO io{readStream, writeStream, seekStream, tellStream};
    return FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(format), &io, &stream, flags);
}

/// The stream's bytes from its position to its end.
std::optional<std::string> readRest(std::istream& stream) {
    const long start = tellStream(&stream);
    if (start < 0 || seekStream(&stream, 0, SEEK_END) != 0)
        return std::nullopt;
    // Sized from the distance to the end: starting at 10 in a stream of 110 bytes gives 100. The
    // stream is at its end now and has to go back before the read.
    std::string bytes(size_t(tellStream(&stream) - start), '\0');
    if (seekStream(&stream, start, SEEK_SET) != 0 || !stream.read(bytes.data(), std::streamsize(bytes.size())))
        return std::nullopt;
    return bytes;
}

// Null with a text in `refusal` means that the image is too large, and null without one that the
// file couldn't be used.
FIBITMAP* decodeTarga(std::istream& stream, std::string& refusal, DecodeAllowance* allowance) {
    // Declared outside the block so that the raw file is freed before decoding starts. Only the
    // rewritten copy is in memory then.
    std::optional<std::string> plain;
    {
        const std::optional<std::string> file = readRest(stream);
        const std::optional<ImageHeader> header = file ? readTargaHeader(*file) : std::nullopt;
        if (!header)
            return nullptr;
        refusal = refuseOversize(*header, file->size(), TARGA_BYTES_PER_FILE_BYTE, allowance);
        if (!refusal.empty())
            return nullptr;
        plain = toPlainTarga(*file);
    }
    if (!plain)
        return nullptr;
    std::istringstream plainStream(std::move(*plain));
    return decode(plainStream, ImageFormat::TARGA, 0);
}

FIBITMAP* decodePng(std::istream& stream, std::string& refusal, DecodeAllowance* allowance) {
    std::optional<PlainPng> png = readPlainPng(stream, refusal);
    if (!png)
        return nullptr;
    // The size check uses the rewritten file's length, so it has to come before that string is
    // moved away.
    refusal = refuseOversize(png->header, png->file.size(), PNG_BYTES_PER_FILE_BYTE, allowance);
    if (!refusal.empty())
        return nullptr;
    std::istringstream plain(std::move(png->file));
    return decode(plain, ImageFormat::PNG, 0);
}

/// FreeImage allocates whatever size the header announces, before it has seen a pixel.
FIBITMAP* decodeJpeg(std::istream& stream, std::string& refusal, DecodeAllowance* allowance) {
    const long start = tellStream(&stream);
    const std::optional<ImageHeader> header = readJpegHeader(stream);
    if (!header || seekStream(&stream, 0, SEEK_END) != 0)
        return nullptr;
    refusal = refuseOversize(*header, uint64_t(tellStream(&stream) - start), JPEG_BYTES_PER_FILE_BYTE, allowance);
    // Reading the header and measuring the length moved the stream, and FreeImage has to start
    // where the image does. The seek also clears the error flags, so `bad()` below tells only of
    // what happened during decoding.
    if (!refusal.empty() || seekStream(&stream, start, SEEK_SET) != 0)
        return nullptr;
    FIBITMAP* image = decode(stream, ImageFormat::JPEG, 0);
    // The decoder makes up the rest of a file that is cut short.
    if (image && stream.bad()) {
        FreeImage_Unload(image);
        return nullptr;
    }
    return image;
}

bool isUploadable(FIBITMAP* image) {
    if (FreeImage_GetImageType(image) != FIT_BITMAP)
        return false;
    const unsigned bits = FreeImage_GetBPP(image);
    // Palette images have 8 bits as well, but their bytes are indexes into the palette. Only greys
    // that run from black upward can be uploaded as they are.
    if (bits == 8)
        return FreeImage_GetColorType(image) == FIC_MINISBLACK && !FreeImage_IsTransparent(image);
    return bits == 24 || bits == 32;
}

/// 16-bit grey is narrowed to 8 bits, and anything else that can't be uploaded becomes BGRA if it has transparency and
/// BGR if not.
uint32_t uploadedBitsOf(FIBITMAP* image) {
    if (FreeImage_GetImageType(image) == FIT_UINT16)
        return 8;
    return FreeImage_IsTransparent(image) ? 32 : 24;
}

// FreeImage makes a new bitmap and leaves the source alone, so the caller has to unload both. Null
// if the conversion fails.
FIBITMAP* convert(FIBITMAP* image, uint32_t bits) {
    switch (bits) {
    case 8: return FreeImage_ConvertTo8Bits(image);
    case 24: return FreeImage_ConvertTo24Bits(image);
    default: return FreeImage_ConvertTo32Bits(image);
    }
}

/// Repeats the edge of the `width` by `height` picture at the bottom left of `canvas` one pixel outward.
void repeatEdges(FIBITMAP* canvas, uint32_t width, uint32_t height) {
    const uint32_t canvasWidth = FreeImage_GetWidth(canvas);
    const uint32_t canvasHeight = FreeImage_GetHeight(canvas);
    const size_t pixelBytes = FreeImage_GetBPP(canvas) / 8;
    // FreeImage counts rows from the bottom, so row `height` is the first one above the picture.
    const auto pixel = [&](uint32_t x, uint32_t y) { return FreeImage_GetScanLine(canvas, int(y)) + x * pixelBytes; };

    // For a picture of 3 by 2 on a canvas of 4 by 4, row 1 is copied to row 2, and then column 2
    // to column 3 in rows 0 to 2. Row 3 keeps its fill colour.
    if (height < canvasHeight)
        std::copy_n(pixel(0, height - 1), std::min(width, canvasWidth) * pixelBytes, pixel(0, height));
    if (width < canvasWidth) {
        // This includes the new row, which gives the corner the colour of both its neighbours.
        for (uint32_t y = 0; y < std::min(height + 1, canvasHeight); ++y)
            std::copy_n(pixel(width - 1, y), pixelBytes, pixel(width, y));
    }
}

} // namespace

// `bitmap` is null if FreeImage can't allocate it.
FreeImageBitmap::FreeImageBitmap(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
    : bitmap(FreeImage_Allocate(int(width), int(height), int(bitsPerPixel))) {}

FreeImageBitmap::~FreeImageBitmap() {
    unload();
}

// The previous bitmap is gone even if this load fails. `refusal`, where given, is overwritten on
// each call, so no text from an earlier one remains.
bool FreeImageBitmap::load(std::istream& stream, ImageFormat format, std::string* refusal, DecodeAllowance* allowance) {
    unload();
    std::string reason;
    switch (format) {
    case ImageFormat::JPEG: bitmap = decodeJpeg(stream, reason, allowance); break;
    case ImageFormat::PNG: bitmap = decodePng(stream, reason, allowance); break;
    case ImageFormat::TARGA: bitmap = decodeTarga(stream, reason, allowance); break;
    }
    if (refusal)
        *refusal = std::move(reason);
    if (bitmap && !isUploadable(bitmap)) {
        // What the header foretold has been checked already; this holds even where the decoder chose otherwise.
        const uint32_t bits = uploadedBitsOf(bitmap);
        std::string tooLarge = refuseConversion(getWidth(), getHeight(), getBitsPerPixel(), bits);
        // The source must last until `convert` returns, so both bitmaps exist for a moment. It is
        // unloaded even if the conversion is refused or fails, and `bitmap` is then null.
        FIBITMAP* converted = tooLarge.empty() ? convert(bitmap, bits) : nullptr;
        unload();
        bitmap = converted;
        if (refusal && !tooLarge.empty())
            *refusal = std::move(tooLarge);
    }
    return bitmap != nullptr;
}

std::optional<ImageCost> FreeImageBitmap::foretell(std::istream& stream, ImageFormat format) {
    const long start = tellStream(&stream);
    if (start < 0 || seekStream(&stream, 0, SEEK_END) != 0)
        return std::nullopt;
    const auto fileBytes = uint64_t(tellStream(&stream) - start);
    if (seekStream(&stream, start, SEEK_SET) != 0)
        return std::nullopt;
    std::optional<ImageHeader> header;
    uint64_t bytesPerFileByte = 0;
    switch (format) {
    case ImageFormat::JPEG:
        header = readJpegHeader(stream);
        bytesPerFileByte = JPEG_BYTES_PER_FILE_BYTE;
        break;
    case ImageFormat::PNG:
        header = readPngHeader(stream);
        bytesPerFileByte = PNG_BYTES_PER_FILE_BYTE;
        break;
    case ImageFormat::TARGA: {
        // The header's bytes are enough here, so the pixels are not read. A stream shorter than
        // that leaves `header` empty.
        std::string head(TARGA_HEADER_BYTES, '\0');
        if (stream.read(head.data(), std::streamsize(head.size())))
            header = readTargaHeader(head);
        bytesPerFileByte = TARGA_BYTES_PER_FILE_BYTE;
        break;
    }
    }
    // A short read leaves the stream failed. `seekStream` clears that as well, so the caller can
    // go on to `load` from the same position.
    seekStream(&stream, start, SEEK_SET);
    if (!header || !refuseOversize(*header, fileBytes, bytesPerFileByte).empty())
        return std::nullopt;
    return costOf(*header);
}

void FreeImageBitmap::unload() {
    if (bitmap)
        FreeImage_Unload(bitmap);
    // Lets `unload` be called again, as the destructor does after a failed load.
    bitmap = nullptr;
}

uint32_t FreeImageBitmap::getWidth() const {
    return FreeImage_GetWidth(bitmap);
}

uint32_t FreeImageBitmap::getHeight() const {
    return FreeImage_GetHeight(bitmap);
}

uint32_t FreeImageBitmap::getBitsPerPixel() const {
    return FreeImage_GetBPP(bitmap);
}

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and the pitch is
// 16. Stepping by the width alone would skew the picture.
uint32_t FreeImageBitmap::getPitch() const {
    return FreeImage_GetPitch(bitmap);
}

// The first byte belongs to the bottom row.
const uint8_t* FreeImageBitmap::getBits() const {
    return FreeImage_GetBits(bitmap);
}

// Blue comes first because FreeImage stores its pixels that way on little-endian machines.
uint32_t FreeImageBitmap::getGLFormat() const {
    switch (getBitsPerPixel()) {
    case 8: return FORMAT_LUMINANCE;
    case 16: return FORMAT_LUMINANCE_ALPHA;
    case 24: return FORMAT_BGR;
    case 32: return FORMAT_BGRA;
    default: return 0;
    }
}

bool FreeImageBitmap::enlargeCanvas(uint32_t width, uint32_t height) {
    constexpr RGBQUAD MAGENTA{0xFF, 0x00, 0xFF, 0x00};

    // Read before the swap, since afterwards the getters report the new canvas, while
    // `repeatEdges` needs the picture's own size.
    const uint32_t oldWidth = getWidth();
    const uint32_t oldHeight = getHeight();
    if (!refuseEnlargement(oldWidth, oldHeight, getBitsPerPixel(), width, height).empty())
        return false;
    // The margins are left, top, right and bottom. All growth goes to the top and right, which
    // keeps the picture at the bottom left: from 100 by 60 to 128 by 64 adds 4 rows on top and 28
    // columns on the right. The old bitmap is kept until this has succeeded, so a failure leaves
    // the image unchanged.
    FIBITMAP* canvas = FreeImage_EnlargeCanvas(bitmap, 0, int(height - oldHeight), int(width - oldWidth), 0, &MAGENTA);
    if (!canvas)
        return false;
    unload();
    bitmap = canvas;
    repeatEdges(canvas, oldWidth, oldHeight);
    return true;
}

} // namespace Zorvik
