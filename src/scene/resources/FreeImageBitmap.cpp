#include "scene/resources/FreeImageBitmap.h"

#include "core/BinaryReader.h"
#include "core/Log.h"
#include "scene/resources/Targa.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

namespace Zorvik {
namespace {

static_assert(int(ImageFormat::JPEG) == FIF_JPEG && int(ImageFormat::PNG) == FIF_PNG &&
              int(ImageFormat::TARGA) == FIF_TARGA);

constexpr uint32_t FORMAT_LUMINANCE = 0x1909;
constexpr uint32_t FORMAT_LUMINANCE_ALPHA = 0x190A;
constexpr uint32_t FORMAT_BGR = 0x80E0;
constexpr uint32_t FORMAT_BGRA = 0x80E1;

/// No whole PNG or JPEG file decodes to more than this many times its size: deflate packs 1032 to 1 at best, and
/// FreeImage widens a pixel to at most four times its size in the file.
constexpr uint64_t MAX_EXPANSION = 4 * 1032;

std::istream& streamOf(fi_handle handle) {
    return *static_cast<std::istream*>(handle);
}

unsigned readStream(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0)
        return 0;
    std::istream& stream = streamOf(handle);
    stream.read(static_cast<char*>(buffer), std::streamsize(size) * count);
    // Decoders read ahead, so a short read is normal. One that gets nothing at all has missed something.
    if (count > 0 && stream.gcount() == 0)
        stream.setstate(std::ios::badbit);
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

long tellStream(fi_handle handle) {
    return long(streamOf(handle).tellg());
}

FIBITMAP* decode(std::istream& stream, ImageFormat format, int flags) {
    static FreeImageIO io{readStream, writeStream, seekStream, tellStream};
    return FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(format), &io, &stream, flags);
}

FIBITMAP* decodeTarga(std::istream& stream) {
    std::ostringstream file;
    file << stream.rdbuf();
    std::optional<std::string> plain = toPlainTarga(file.view());
    if (!plain)
        return nullptr;
    std::istringstream plainStream(std::move(*plain));
    return decode(plainStream, ImageFormat::TARGA, 0);
}

uint64_t announcedPngBytes(std::istream& stream) {
    FIBITMAP* header = decode(stream, ImageFormat::PNG, FIF_LOAD_NOPIXELS);
    const uint64_t bytes = uint64_t(FreeImage_GetLine(header)) * FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    return bytes;
}

/// FreeImage can't be asked: for a progressive file it allocates and decodes everything just to report the size.
uint64_t announcedJpegBytes(std::istream& stream) {
    constexpr int MARKER_PREFIX = 0xFF;
    const auto hasLength = [](int marker) { return marker > 0x01 && (marker < 0xD0 || marker > 0xD9); };
    const auto startsFrame = [](int marker) {
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    };

    BinaryReader reader(stream, ByteOrder::BigEndian);
    while (stream.ignore(std::numeric_limits<std::streamsize>::max(), MARKER_PREFIX).good()) {
        if (stream.peek() == MARKER_PREFIX)
            continue;
        const int marker = stream.get();
        uint16_t length = 0;
        if (!hasLength(marker) || !reader.readU16(&length))
            continue;
        if (startsFrame(marker)) {
            uint8_t precision = 0, components = 0;
            uint16_t height = 0, width = 0;
            reader.read(&precision, 1);
            reader.readU16(&height);
            reader.readU16(&width);
            reader.read(&components, 1);
            return uint64_t{width} * height * components;
        }
        stream.ignore(std::max(length - 2, 0));
    }
    return 0;
}

/// FreeImage allocates whatever size the header announces, before it has seen a pixel.
bool announcesPlausibleSize(std::istream& stream, ImageFormat format) {
    const uint64_t bytes = format == ImageFormat::PNG ? announcedPngBytes(stream) : announcedJpegBytes(stream);
    return bytes > 0 && seekStream(&stream, 0, SEEK_END) == 0 && bytes <= uint64_t(tellStream(&stream)) * MAX_EXPANSION;
}

FIBITMAP* decodeCompressed(std::istream& stream, ImageFormat format) {
    const long start = tellStream(&stream);
    if (!announcesPlausibleSize(stream, format) || seekStream(&stream, start, SEEK_SET) != 0)
        return nullptr;
    FIBITMAP* image = decode(stream, format, 0);
    // The JPEG decoder makes up the rest of a file that is cut short.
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
    if (bits == 8)
        return FreeImage_GetColorType(image) == FIC_MINISBLACK && !FreeImage_IsTransparent(image);
    return bits == 24 || bits == 32;
}

FIBITMAP* convertForUpload(FIBITMAP* image) {
    if (FreeImage_GetImageType(image) == FIT_UINT16)
        return FreeImage_ConvertTo8Bits(image);
    return FreeImage_IsTransparent(image) ? FreeImage_ConvertTo32Bits(image) : FreeImage_ConvertTo24Bits(image);
}

/// Repeats the edge of the `width` by `height` picture at the bottom left of `canvas` one pixel outward.
void repeatEdges(FIBITMAP* canvas, uint32_t width, uint32_t height) {
    const uint32_t canvasWidth = FreeImage_GetWidth(canvas);
    const uint32_t canvasHeight = FreeImage_GetHeight(canvas);
    const size_t pixelBytes = FreeImage_GetBPP(canvas) / 8;
    const auto pixel = [&](uint32_t x, uint32_t y) { return FreeImage_GetScanLine(canvas, int(y)) + x * pixelBytes; };

    if (height < canvasHeight)
        std::copy_n(pixel(0, height - 1), std::min(width, canvasWidth) * pixelBytes, pixel(0, height));
    if (width < canvasWidth) {
        // This includes the new row, which gives the corner the colour of both its neighbours.
        for (uint32_t y = 0; y < std::min(height + 1, canvasHeight); ++y)
            std::copy_n(pixel(width - 1, y), pixelBytes, pixel(width, y));
    }
}

} // namespace

FreeImageBitmap::FreeImageBitmap(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
    : bitmap(FreeImage_Allocate(int(width), int(height), int(bitsPerPixel))) {}

FreeImageBitmap::~FreeImageBitmap() {
    unload();
}

bool FreeImageBitmap::load(std::istream& stream, ImageFormat format) {
    unload();
    bitmap = format == ImageFormat::TARGA ? decodeTarga(stream) : decodeCompressed(stream, format);
    if (bitmap && !isUploadable(bitmap)) {
        FIBITMAP* converted = convertForUpload(bitmap);
        unload();
        bitmap = converted;
    }
    return bitmap != nullptr;
}

void FreeImageBitmap::unload() {
    if (bitmap)
        FreeImage_Unload(bitmap);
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

uint32_t FreeImageBitmap::getPitch() const {
    return FreeImage_GetPitch(bitmap);
}

const uint8_t* FreeImageBitmap::getBits() const {
    return FreeImage_GetBits(bitmap);
}

uint32_t FreeImageBitmap::getGLFormat() const {
    switch (getBitsPerPixel()) {
    case 8: return FORMAT_LUMINANCE;
    case 16: return FORMAT_LUMINANCE_ALPHA;
    case 24: return FORMAT_BGR;
    case 32: return FORMAT_BGRA;
    default: return 0;
    }
}

void FreeImageBitmap::enlargeCanvas(uint32_t width, uint32_t height) {
    constexpr RGBQUAD MAGENTA{0xFF, 0x00, 0xFF, 0x00};

    const uint32_t oldWidth = getWidth();
    const uint32_t oldHeight = getHeight();
    FIBITMAP* canvas = FreeImage_EnlargeCanvas(bitmap, 0, int(height - oldHeight), int(width - oldWidth), 0, &MAGENTA);
    if (!canvas)
        return;
    unload();
    bitmap = canvas;
    repeatEdges(canvas, oldWidth, oldHeight);
}

} // namespace Zorvik
