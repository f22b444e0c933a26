#pragma once

#include "loaders/3ds/A3DSChunkReader.h"
#include "render/Mesh.h"

namespace Zorvik {

/// Reads one triangle-mesh chunk into a mesh, and gives the model a surface for each of its material groups.
/// Coordinates are used as they are stored: the object's matrix and the file's units are ignored.
class A3DSMeshCR : public A3DSChunkReader {
public:
    A3DSMeshCR(ResourcePool* pool, BinaryReader& source, Model& model, const String& objectName);

    bool read(uint32_t length, const A3DSMaterials& materials);

    [[nodiscard]] bool hasMaterialGroups() const { return !groups.isEmpty(); }

private:
    template <class Vector>
    bool readVectors(Array<Vector>& vectors, const char* countFailure, const char* dataFailure);
    bool readFaces();
    bool readSmoothingGroups();
    bool readMaterialGroup();

    [[nodiscard]] uint32_t faceCount() const { return corners.count() / 3; }
    bool checkIndices();
    void buildMesh();
    void buildSurfaces(const A3DSMaterials& materials);

    String name;
    SharedPtr<Mesh> mesh;
    Array<uint32_t> corners;             ///< Three vertex indices for each face.
    Array<uint32_t> smoothingGroups;     ///< A bit mask for each face.
    Map<String, Array<uint32_t>> groups; ///< From a material's resource name to its faces.
    bool hasZeroAreaFace = false;
};

} // namespace Zorvik
