#pragma once

#include "render/Material.h"
#include "runtime/EngineSettings.h"

#include <array>
#include <optional>

namespace Zorvik {

class Cache;
class Surface;

/// The materials that the configuration names: those of the renderer's own passes, and those that lend their shaders
/// to materials which have none. Script thread only.
class DefaultMaterials {
public:
    using Slot = RendererSettings::Slot;

    /// A slot stays empty if it has no name, or if its file doesn't load.
    explicit DefaultMaterials(const RendererSettings& settings);

    [[nodiscard]] Material* get(Slot slot) const { return slots[slot].material.get(); }

    /// Puts them all on the GPU.
    void prepare(Cache& cache, CallQueue* releaseQueue) const;

    /// Gives the surface a material and that a shader set, where they are missing. They come from `fallback`, or else
    /// from the slot for the material's mode, type and textures. If that slot is empty, logs why and returns false.
    bool assignDefaultMaterial(Surface& surface, std::optional<Slot> fallback = {}) const;

    /// The error for something that can't be drawn because its slot is empty.
    static void reportMissingMaterial();

private:
    struct Entry {
        SharedPtr<Material> material;
        /// Kept apart, because a script that changes a lent material's mode makes it drop its own.
        SharedPtr<ShaderSet> shaderSet;
    };

    [[nodiscard]] Slot choose(const Material* material) const;

    std::array<Entry, RendererSettings::SLOT_COUNT> slots;
};

} // namespace Zorvik
