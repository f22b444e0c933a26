#pragma once

#include "core/ChunkReader.h"
#include "core/Map.h"
#include "core/SharedPtr.h"

namespace Zorvik {

class Material;
class Model;
class ResourcePool;

/// The chunks that are read. All others are skipped.
namespace A3DSChunk {
enum Id : uint16_t {
    FileVersion = 0x0002,
    FloatColor = 0x0010,
    ByteColor = 0x0011,
    LinearByteColor = 0x0012,
    LinearFloatColor = 0x0013,
    Editor = 0x3D3D,
    MeshVersion = 0x3D3E,
    NamedObject = 0x4000,
    TriangleMesh = 0x4100,
    Vertices = 0x4110,
    Faces = 0x4120,
    MaterialGroup = 0x4130,
    TexCoords = 0x4140,
    SmoothingGroups = 0x4150,
    Main = 0x4D4D,
    MaterialName = 0xA000,
    DiffuseColor = 0xA020,
    TextureMap = 0xA200,
    MapFileName = 0xA300,
    MaterialBlock = 0xAFFF,
};
} // namespace A3DSChunk

/// A file's materials, by resource name.
using A3DSMaterials = Map<String, SharedPtr<Material>>;

/// The base of the readers for the levels of a 3DS file. Each `read` takes the length of the chunk whose header was
/// just read.
class A3DSChunkReader : public ChunkReader {
public:
    /// The pool may be null.
    A3DSChunkReader(ResourcePool* pool, BinaryReader& source, Model& model);

protected:
    static constexpr uint32_t MAX_NAME_SIZE = 64;

    [[nodiscard]] ResourcePool* getPool() const { return static_cast<ResourcePool*>(owner); }

    /// Reads up to a terminator, but at most `MAX_NAME_SIZE` bytes. Returns how many it took.
    uint32_t readName(String& name);

    /// Reads and drops a version number.
    bool readVersion();

    /// Sets the error to `context` and the stream's error text, and returns false.
    bool failReading(const char* context);

    Model& model;
};

} // namespace Zorvik
