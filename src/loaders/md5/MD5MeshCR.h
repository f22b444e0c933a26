#pragma once

#include "core/math/Vector2.h"
#include "loaders/md5/MD5MaterialCR.h"

#include <array>
#include <vector>

namespace Zorvik {

class Mesh;

/// Reads the mesh blocks of an md5mesh file. Each becomes one surface of the model, posed by its bind poses.
class MD5MeshCR : public MD5StreamReader {
public:
    MD5MeshCR(ResourcePool* pool, BinaryReader& reader, Model& target, const MD5Materials& materials)
        : MD5StreamReader(pool, reader, target), materials(materials) {}

    bool read(uint32_t meshCount);

private:
    enum class State { BetweenMeshes, Shader, Vertices, Triangles, Weights };

    // The entries of a list count in the order of the file, whatever number they carry.
    struct VertexData {
        Vector2 texCoord;
        uint32_t firstWeight;
        uint32_t weightCount;
    };
    using TriData = std::array<uint32_t, 3>;
    struct WeightData {
        uint32_t joint;
        float bias;
        Vector3 position; ///< In the joint's frame.
    };
    struct MeshData {
        String shader;
        std::vector<VertexData> vertices;
        std::vector<TriData> triangles;
        std::vector<WeightData> weights;
    };

    /// A list is a count and then that many lines that start with a keyword.
    struct ListSyntax {
        std::string_view countKeyword;
        std::string_view entryKeyword;
        const char* failure;
        void (MD5MeshCR::*readEntry)();
        State next;
    };

    Step processToken(std::string_view token) override;
    Step processShader(std::string_view token);
    Step processList(std::string_view token, const ListSyntax& syntax);
    Step fail(const char* text);
    void readVertex();
    void readTriangle();
    void readWeight();

    bool checkIndices();
    void addSurface();
    void buildVertices(Mesh& mesh) const;
    void buildTriangles(Mesh& mesh) const;

    const MD5Materials& materials;
    State state = State::BetweenMeshes;
    uint32_t meshesLeft = 0;
    int32_t entriesLeft = 0; ///< 0 until the current list's count has been read.
    MeshData current;
};

} // namespace Zorvik
