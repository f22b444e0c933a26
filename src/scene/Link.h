#pragma once

#include "core/Array.h"
#include "core/Observable.h"
#include "core/SharedPtr.h"
#include "core/math/Transform.h"

#include <cstdint>

namespace Zorvik {

class Entity;

/// How a linked child follows the owner. Any other value counts as `LM_OVERRIDE`.
enum zLinkMode : uint32_t {
    LM_OVERRIDE = 1, ///< The child takes the owner's placement.
    LM_RELATIVE = 2, ///< The child is carried rigidly by each change of the owner, and may move by itself in between.
    LM_CHILD = 3,    ///< The child's transform at the time of linking becomes its fixed place under the owner.
};

/// Which components of a transform follow. The bits are those of `Observable::UpdateType`.
enum zLinkTransformMask : uint32_t {
    LT_ROTATION = 1,
    LT_TRANSLATION = 2,
    LT_SCALE = 4,
    LT_ALL = 255,
};

/// Makes entities follow its owner, within the call that moves the owner. Script thread only.
///
/// A link keeps neither its owner nor its children alive. Links may form a cycle: a change goes round it once.
class Link : public zRefBase, public zObserver {
public:
    explicit Link(Entity* owner);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() override;

    /// Unless the mode is `LM_RELATIVE`, brings all children to their places at once. Ignores null, the owner and a
    /// child that is linked already.
    void add(Entity* child, zLinkMode mode = LM_OVERRIDE, zLinkTransformMask mask = LT_ALL);

    /// Leaves the child where it is. The last child takes its index.
    void remove(const Entity* child);

    /// Includes destroyed children until the owner next changes.
    [[nodiscard]] uint32_t count() const { return children.count(); }

    /// Null if that child has been destroyed.
    [[nodiscard]] Entity* get(uint32_t index) const;

private:
    struct Child {
        WeakPtr<Entity> entity;
        /// For `LM_CHILD` the place under the owner; for `LM_RELATIVE` the owner's masked transform at its last change.
        Transform relative;
        zLinkMode mode;
        Observable::UpdateType mask;
    };

    void clear();
    void ownerChanged(const void* observable, Observable::UpdateType change);
    void ownerDestroyed(const void* observable);
    void follow(Child& record, Entity& child) const;
    [[nodiscard]] Transform maskedTransform(Observable::UpdateType mask) const;

    /// The child's index, or the count. Drops the destroyed children that it passes.
    uint32_t find(const Entity* child);

    Entity* owner;
    Array<Child> children;
    bool propagating = false;
};

} // namespace Zorvik
