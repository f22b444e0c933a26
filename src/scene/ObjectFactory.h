#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "core/String.h"

#include <cstdint>

namespace Zorvik {

class Model;
class Object;
class ResourcePool;
enum zDrawMode : uint32_t;
enum zMaterialType : uint32_t;

/// Reads the files of one format that describe a whole object.
class ObjectLoader : public zRefBase {
public:
    /// The pool may be null.
    explicit ObjectLoader(ResourcePool* pool);

    /// Empty on failure, which the loader logs itself.
    [[nodiscard]] virtual SharedPtr<Object> load(const String& fileName) = 0;

protected:
    SharedPtr<ResourcePool> pool;
};

/// Makes objects from files and primitives. Each has a model of its own and is in no scene.
class ObjectFactory : public zRefBase {
public:
    /// Model files, materials and posters need a pool.
    explicit ObjectFactory(ResourcePool* pool = nullptr);

    /// From an object file, or else from a model file of the pool. Empty on failure.
    [[nodiscard]] SharedPtr<Object> Load(const String& fileName);

    /// The same, with one material for all surfaces.
    [[nodiscard]] SharedPtr<Object> Load(const String& fileName, const String& materialName);

    [[nodiscard]] static SharedPtr<Object> fromModel(const SharedPtr<Model>& model);

    // `Mesh` describes the shapes.
    [[nodiscard]] SharedPtr<Object> createCube() const;
    [[nodiscard]] SharedPtr<Object> createSphere(uint32_t complexity) const;
    [[nodiscard]] SharedPtr<Object> createCone(float radius, float height, uint32_t complexity) const;
    [[nodiscard]] SharedPtr<Object> createCapsule(float radius, float length, uint32_t complexity) const;
    [[nodiscard]] SharedPtr<Object> createCylinder(float radius, float length, uint32_t complexity) const;

    /// A quad that shows the image, one unit to a pixel. Pads the pool's texture to powers of two.
    [[nodiscard]] SharedPtr<Object> createPoster(const String& image, zMaterialType type, zDrawMode drawMode);

private:
    FoldCaseMap<SharedPtr<ObjectLoader>> loaders;
    SharedPtr<ResourcePool> pool;
};

} // namespace Zorvik
