/*
 * Builds a model's surfaces from mesh blocks. The tokens drive a state machine that expects the
 * shader, then vertices, triangles and weights in just this order, and gathers them in `current`.
 * The last weight of a block is the cue to check the indices and build the surface. The builders
 * index without checks, so `checkIndices` has to come first. The joints must already be in the
 * target's bind poses, which both the check and the vertex positions use.
 */
#include "loaders/md5/MD5MeshCR.h"

#include "core/math/FaceNormal.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

constexpr const char* BAD_VERTEX = "Invalid MD5 vert specified";
constexpr const char* BAD_TRIANGLE = "Invalid MD5 tri specified";
constexpr const char* BAD_WEIGHT = "Invalid MD5 weight specified";

} // namespace

bool MD5MeshCR::read(uint32_t meshCount) {
    meshesLeft = meshCount;
    if (!parse("No MD5 mesh data specified"))
        return false;
    target.surfaces.sort([](const auto& a, const auto& b) { return a->name.compare(b->name, false); });
    return true;
}

MD5StreamReader::Step MD5MeshCR::processToken(std::string_view token) {
    static constexpr ListSyntax VERTICES{"numverts", "vert", BAD_VERTEX, &MD5MeshCR::readVertex, State::Triangles};
    static constexpr ListSyntax TRIANGLES{"numtris", "tri", BAD_TRIANGLE, &MD5MeshCR::readTriangle, State::Weights};
    static constexpr ListSyntax WEIGHTS{"numweights", "weight", BAD_WEIGHT, &MD5MeshCR::readWeight,
                                        State::BetweenMeshes};
    // Blank lines and double tabs give empty tokens, which the states below would take for a wrong
    // keyword.
    if (token.empty())
        return Step::NextToken;

    switch (state) {
    case State::Shader: return processShader(token);
    case State::Vertices: return processList(token, VERTICES);
    case State::Triangles: return processList(token, TRIANGLES);
    case State::Weights: return processList(token, WEIGHTS);
    case State::BetweenMeshes: break;
    }
    // The closing bracket of the block before also ends up here and is passed over.
    if (token != "mesh")
        return Step::NextToken;
    state = State::Shader;
    return Step::NextLine;
}

MD5StreamReader::Step MD5MeshCR::processShader(std::string_view token) {
    if (token != "shader")
        return fail("Invalid MD5 mesh name specified");
    current = {};
    current.shader = withoutQuotes(nextToken());
    state = State::Vertices;
    return Step::NextLine;
}

MD5StreamReader::Step MD5MeshCR::processList(std::string_view token, const ListSyntax& syntax) {
    // A count of 0 means that it is still to come, and other words are passed over until then.
    // After `numverts 2`, two `vert` lines bring it back to 0 and the state moves on to the
    // triangles.
    if (entriesLeft == 0) {
        if (token == syntax.countKeyword)
            entriesLeft = nextInt();
        return isPossibleCount(entriesLeft) ? Step::NextToken : fail(syntax.failure);
    }
    if (token != syntax.entryKeyword)
        return fail(syntax.failure);

    nextToken();
    (this->*syntax.readEntry)();
    if (--entriesLeft == 0)
        state = syntax.next;
    // The lists follow one another, so this state can only mean that the last weight was just
    // read.
    if (state != State::BetweenMeshes)
        return Step::NextLine;

    if (!checkIndices())
        return Step::Failed;
    addSurface();
    return --meshesLeft == 0 ? Step::Finished : Step::NextLine;
}

MD5StreamReader::Step MD5MeshCR::fail(const char* text) {
    setError(text);
    return Step::Failed;
}

void MD5MeshCR::readVertex() {
    nextToken();
    // Initialisers in braces are evaluated from left to right, so the calls take the numbers in
    // the order of the line.
    const Vector2 texCoord{nextFloat(), nextFloat()};
    nextToken();
    current.vertices.push_back({.texCoord = texCoord, .firstWeight = nextIndex(), .weightCount = nextIndex()});
}

void MD5MeshCR::readTriangle() {
    current.triangles.push_back({nextIndex(), nextIndex(), nextIndex()});
}

void MD5MeshCR::readWeight() {
    const uint32_t joint = nextIndex();
    const float bias = nextFloat();
    nextToken();
    current.weights.push_back({.joint = joint, .bias = bias, .position = nextVector()});
}

bool MD5MeshCR::checkIndices() {
    // Vertices may share weights, so a small file could ask for quadratic work.
    uint64_t weightsUsed = 0;
    for (const VertexData& vertex : current.vertices) {
        weightsUsed += vertex.weightCount;
        // An index of -1 has become 4294967295. In 64 bits, adding a count of 1 gives 4294967296
        // and is refused, where 32 bits would wrap to 0 and pass.
        if (vertex.weightCount > 0 && uint64_t{vertex.firstWeight} + vertex.weightCount > current.weights.size())
            return failOnIndex(BAD_VERTEX);
        if (weightsUsed > getFileSize())
            return setError(BAD_VERTEX);
        // Weights that no vertex uses go unchecked, since building the vertices doesn't read them
        // either.
        for (uint32_t i = 0; i < vertex.weightCount; ++i)
            if (current.weights[vertex.firstWeight + i].joint >= target.bindPoses.count())
                return failOnIndex(BAD_WEIGHT);
    }
    for (const TriData& triangle : current.triangles)
        if (std::ranges::max(triangle) >= current.vertices.size())
            return failOnIndex(BAD_TRIANGLE);
    return true;
}

void MD5MeshCR::addSurface() {
    const auto mesh = makeShared<Mesh>(concat(target.getName(), ":mesh-", current.shader));
    buildVertices(*mesh);
    buildTriangles(*mesh);

    auto surface = makeShared<Surface>(current.shader, PrimitiveType::Triangles);
    surface->setMesh(mesh);
    // A shader that the library doesn't name is no error; the surface just gets no material here.
    if (const SharedPtr<Material>* material = materials.get(current.shader))
        surface->setMaterial(*material);
    target.surfaces.add(std::move(surface));
    if (pool)
        pool->addResource(mesh.get());
}

// A position is the sum of its weights' points, each moved out of its joint's frame and scaled by
// the bias. With points at x = 4 and x = 8 after the move and biases of 0.75 and 0.25, x becomes 3
// + 2 = 5.
void MD5MeshCR::buildVertices(Mesh& mesh) const {
    const auto count = static_cast<uint32_t>(current.vertices.size());
    mesh.positions.resize(count);
    mesh.normals.resize(count);
    mesh.texCoords.resize(count);
    mesh.boneWeights.resize(count);
    mesh.boneIndices.resize(count * Mesh::BONES_PER_VERTEX);

    for (uint32_t index = 0; index < count; ++index) {
        const VertexData& vertex = current.vertices[index];
        // Further weights place the vertex but don't move it, and the ones that do are not renormalised.
        float biases[Mesh::BONES_PER_VERTEX] = {};
        for (uint32_t slot = 0; slot < vertex.weightCount; ++slot) {
            const WeightData& weight = current.weights[vertex.firstWeight + slot];
            const Transform& joint = target.bindPoses[weight.joint].transform;
            mesh.positions[index] += joint.transformPoint(weight.position) * weight.bias;
            // The first weights in the file's order get the slots, not the largest.
            if (slot < Mesh::BONES_PER_VERTEX) {
                biases[slot] = weight.bias;
                mesh.boneIndices[index * Mesh::BONES_PER_VERTEX + slot] = weight.joint;
            }
        }
        mesh.boneWeights[index] = {biases[0], biases[1], biases[2], biases[3]};
    }
}

/// The file's triangles are clockwise. A vertex takes the normal of the first triangle that uses it, not an average.
void MD5MeshCR::buildTriangles(Mesh& mesh) const {
    std::vector<bool> hasNormal(current.vertices.size());
    mesh.indices.reserve(static_cast<uint32_t>(current.triangles.size() * 3));
    for (const auto& [a, b, c] : current.triangles) {
        Vector3 normal;
        // A triangle without a normal is dropped, so its corners wait for another triangle to give
        // them a normal and texture coordinates.
        if (!computeFaceNormal(mesh.positions[a], mesh.positions[b], mesh.positions[c], normal))
            continue;
        // Turning the corners around reverses the winding, and the normal, computed in the file's
        // order, is negated to match.
        for (const uint32_t vertex : {c, b, a}) {
            mesh.indices.add(vertex);
            if (hasNormal[vertex])
                continue;
            hasNormal[vertex] = true;
            mesh.normals[vertex] = -normal;
            mesh.texCoords[vertex] = current.vertices[vertex].texCoord;
        }
    }
}

} // namespace Zorvik
