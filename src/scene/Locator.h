#pragma once

#include "scene/Entity.h"

namespace Zorvik {

/// A named point of a model. When an object takes the model, the locator is linked to the object or to one of its
/// bones, and from then on its transform is that point's place in the world.
class Locator : public Entity, public zObserver {
public:
    Locator();

    /// Keeps the name, the transform, the bone name and the owner.
    Locator(const Locator& other);

    ~Locator() override;

    /// The object that took the locator's model. Null before that, and once the object is gone.
    [[nodiscard]] Entity* get_owner() override { return owner; }
    void setOwner(Entity* newOwner);

    /// The bone that the locator hangs from; empty if it hangs from the model itself.
    String boneName;

private:
    void ownerDestroyed(const void* observable);

    Entity* owner = nullptr;
};

} // namespace Zorvik
