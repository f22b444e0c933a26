#pragma once

#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedScene.h"

// Turns single records of an FBX file's "Objects" section into the records of a scene. What links them to each other
// is in the "Connections" section, and is left out here.

namespace Zorvik {

/// The properties of an object: its own, and behind them those of its class's template. Of several with one name the
/// first counts.
class FBXProperties {
public:
    explicit FBXProperties(const FBXRecord& object, const FBXProperties* classTemplate = nullptr);

    [[nodiscard]] bool has(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] int64_t integer(std::string_view name, int64_t fallback = 0) const;
    [[nodiscard]] double real(std::string_view name, double fallback = 0.0) const;
    [[nodiscard]] Double3 triple(std::string_view name, const Double3& fallback = {}) const;

private:
    [[nodiscard]] const FBXRecord* find(std::string_view name) const;

    /// Sorted by name, since every object of a file may search one long template.
    std::vector<const FBXRecord*> own;
    const FBXProperties* inherited;
};

/// An object's name without its class. Throws if it is longer than any that an artist would give.
[[nodiscard]] String objectName(const FBXRecord& object);

/// The map from the file's axes and unit to metres with Z up.
[[nodiscard]] Affine readConversion(const FBXProperties& settings);
[[nodiscard]] double readMetresPerUnit(const FBXProperties& settings);

[[nodiscard]] ImportedNode readNode(const FBXRecord& object, const FBXProperties& properties);
[[nodiscard]] ImportedMesh readMesh(const FBXRecord& object);
[[nodiscard]] SkinCluster readCluster(const FBXRecord& object);
[[nodiscard]] ShadingModel readShadingModel(const FBXRecord& object);
[[nodiscard]] ImportedMaterial readMaterial(const FBXRecord& object, const FBXProperties& properties);
[[nodiscard]] ImportedTexture readTexture(const FBXRecord& object, const FBXProperties& properties);
[[nodiscard]] ImportedCamera readCamera(const FBXProperties& properties, double metresPerUnit);
[[nodiscard]] ImportedLight readLight(const FBXProperties& properties, double metresPerUnit);
[[nodiscard]] AnimationStack readStack(const FBXRecord& object, const FBXProperties& properties);
[[nodiscard]] AnimationLayer readLayer(const FBXProperties& properties);
[[nodiscard]] AnimationCurve readCurve(const FBXRecord& object);

} // namespace Zorvik
