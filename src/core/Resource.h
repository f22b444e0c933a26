#pragma once

#include "core/Observable.h"
#include "core/String.h"

namespace Zorvik {

enum class ResourceType : uint32_t {
    /// Built in code.
    None = 0,
    BitmapFont = 1,
    Material = 2,
    Mesh = 3,
    Model = 4,
    Shader = 6,
    Texture = 8,
    Blob = 9,
    ModelAnimation = 10,
    ObjectAnimation = 11,
    Sound = 12,
};

/// The base of all that a resource pool loads. Destruction observers can still read its name and type.
class Resource : public Observable {
public:
    Resource(String name, ResourceType type) : resourceType(type), name(std::move(name)) {}
    explicit Resource(ResourceType type) : resourceType(type) {}
    Resource(const Resource&) = default;
    Resource& operator=(const Resource&) = default;
    ~Resource() override { notifyDestroyed(); }

    [[nodiscard]] ResourceType getResourceType() const { return resourceType; }

    /// What it is cached under, as a rule its file name. Empty for a resource built in code.
    [[nodiscard]] const String& getName() const { return name; }
    void setName(String newName) { name = std::move(newName); }

private:
    ResourceType resourceType;
    String name;
};

} // namespace Zorvik
