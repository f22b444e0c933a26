/*
 * Keeps the plain pointer to the owner from dangling: `setOwner` moves the destruction observer
 * along with it, and `ownerDestroyed` clears it.
 */
#include "scene/Locator.h"

namespace Zorvik {

Locator::Locator() : Entity(ET_LOCATOR) {}

Locator::Locator(const Locator& other) : Entity(other, true), zObserver(), boneName(other.boneName) {
    set_name(other.get_name());
    // Registers the copy as an observer in its own right.
    setOwner(other.owner);
}

Locator::~Locator() {
    setOwner(nullptr);
}

void Locator::setOwner(Entity* newOwner) {
    if (owner)
        owner->removeObserver(this, Notification::Destruction);
    owner = newOwner;
    if (owner)
        owner->addDestructionObserver(this, 1, &Locator::ownerDestroyed);
}

void Locator::ownerDestroyed(const void* /*observable*/) {
    owner = nullptr;
}

} // namespace Zorvik
