#pragma once

#include "loaders/3ds/A3DSMaterialCR.h"

namespace Zorvik {

/// Reads the editor chunk, which holds the materials and the objects. An object knows only the materials before it.
class A3DSModelCR : public A3DSChunkReader {
public:
    A3DSModelCR(ResourcePool* pool, BinaryReader& source, Model& model);

    bool read(uint32_t length);

private:
    bool readMaterial();
    bool readNamedObject();
    bool readMesh(const String& objectName);

    A3DSMaterialCR materialReader;
    /// The surfaces up to the last object with material groups get sorted by name; the rest keep the file's order.
    uint32_t surfacesToSort = 0;
};

} // namespace Zorvik
