/*
 * Keeps a scene's objects sorted into nested cubes while they are added, moved and removed.
 * Additions enter through place and moves through objectChanged; both pick a node with findNode,
 * hand the object over with insert and let trySplit relieve a crowded node. Moves and removals can
 * end in mergeRoot or tryMerge, and either may delete the node the call was made on, so nothing
 * may touch that node once they return true. Where whole subtrees change parents, the counts are
 * corrected by hand.
 */
#include "scene/OctreePartition.h"

#include "core/Log.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Zorvik {

namespace {

constexpr uint32_t CHILD_COUNT = 8;
constexpr uint32_t AXIS_COUNT = 3;
constexpr float MAX_LOOSENESS = 0.5f;

// No split separates objects that coincide, and at the greatest looseness a node is no larger than its children.
constexpr int32_t DEEPEST_LEVEL = 32;
constexpr int32_t HIGHEST_LEVEL = -64;

/// Far enough from the largest float for any node around these coordinates to be finite.
constexpr float MAX_COORDINATE = 1e30f;

constexpr uint32_t highSideBit(uint32_t axis) {
    return 4u >> axis;
}

/// False if any coordinate is not a number.
bool encloses(const AABox& outer, const AABox& inner) {
    return outer.min.x <= inner.min.x && inner.max.x <= outer.max.x && outer.min.y <= inner.min.y &&
           inner.max.y <= outer.max.y && outer.min.z <= inner.min.z && inner.max.z <= outer.max.z;
}

/// Nothing for an object that no node can hold.
std::optional<AABox> boxOf(const Object& object) {
    const Shape* shape = object.getBoundingShape();
    if (!shape)
        return std::nullopt;

    AABox box;
    shape->getAABox(box);
    // Infinite and not-a-number coordinates fail this test as well, so such an object stays in the
    // root instead of stretching the tree.
    if (!encloses(AABox(Vector3::ONE * -MAX_COORDINATE, Vector3::ONE * MAX_COORDINATE), box))
        return std::nullopt;
    return box;
}

// The longest edge sets the size: a box of 10 by 4 by 2 gives a cube with an edge of 10. A single
// point at (8, 0, 0) gives a half edge of 8, and one at the origin gives 1.
AABox cubeAround(const AABox& box) {
    const Vector3 centre = box.getCenter();
    float halfEdge = box.getSize().max() * 0.5f;

    // A cube around a single point could never grow.
    if (halfEdge <= 0.0f)
        halfEdge = std::max(centre.abs().max(), 1.0f);
    return {centre - halfEdge, centre + halfEdge};
}

} // namespace

OctreePartition::OctreePartition(uint32_t mergeThreshold, uint32_t splitThreshold, float looseness)
    : splitThreshold(splitThreshold), mergeThreshold(mergeThreshold),
      looseness(looseness > 0.0f ? std::min(looseness, MAX_LOOSENESS) : 0.0f) {}

OctreePartition::OctreePartition(const AABox& bounds, OctreePartition& parent, int32_t level)
    : bounds(bounds), parentNode(&parent), splitThreshold(parent.splitThreshold), mergeThreshold(parent.mergeThreshold),
      looseness(parent.looseness), level(level) {}

OctreePartition::~OctreePartition() {
    // The base class can no longer reach the children when its turn comes.
    if (!parentNode)
        clear();
}

// Climbs to the first node that still encloses the box and descends from there. Without a box the
// climb ends at the root, which keeps the object.
void OctreePartition::objectChanged(Object& object) {
    const std::optional<AABox> box = boxOf(object);
    OctreePartition* start = this;
    while (start->parentNode && !(box && encloses(start->bounds, *box)))
        start = start->parentNode;

    OctreePartition& target = box ? start->findNode(*box) : *start;
    if (&target == this)
        return;

    target.insert(object);
    if (target.trySplit())
        return;
    // Success may have deleted this node, so the call must return without reaching tryMerge.
    if (!start->parentNode && start->mergeRoot())
        return;
    tryMerge();
}

OctreePartition* OctreePartition::child(uint32_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

void OctreePartition::place(Object& object) {
    OctreePartition& target = findNode(object);
    target.insert(object);
    target.trySplit();
}

void OctreePartition::onObjectRemoved() {
    if (!root().mergeRoot())
        tryMerge();
}

OctreePartition& OctreePartition::root() {
    return parentNode ? parentNode->root() : *this;
}

// Takes the first child that fits. Children overlap near the middle, and an object that fits
// several goes to the one with the lowest index.
OctreePartition& OctreePartition::findNode(const AABox& box) {
    for (const auto& node : children) {
        if (encloses(node->bounds, box))
            return node->findNode(box);
    }
    if (!parentNode)
        mayHoldStrays = true;
    return *this;
}

OctreePartition& OctreePartition::findNode(const Object& object) {
    const std::optional<AABox> box = boxOf(object);
    return box ? findNode(*box) : *this;
}

// Works on a copy of the list, because insert takes objects out of the lists that would otherwise
// be walked.
void OctreePartition::sinkObjects() {
    Array<Object*> own;
    listOwnObjects(own);
    for (Object* object : own)
        findNode(*object).insert(*object);
}

// With the default threshold the 101st own object triggers this. In the root, true means that the
// flag was set, even if no node was made.
bool OctreePartition::trySplit() {
    if (ownCount() <= splitThreshold)
        return false;

    if (parentNode) {
        if (!children.empty() || level >= DEEPEST_LEVEL)
            return false;
        split();
    } else if (mayHoldStrays) {
        // Any object that is still outside afterwards sets it again.
        mayHoldStrays = false;
        if (children.empty())
            createTopNode();
        else
            growTopNode();
    }
    return true;
}

// Only for a node without children. A parent from 0 to 100 with a looseness of 0.01 has a margin
// of 1, so its children span 0 to 51 or 49 to 100 on each axis.
void OctreePartition::split() {
    const Vector3 centre = bounds.getCenter();
    const Vector3 margin = bounds.getSize() * looseness;

    children.reserve(CHILD_COUNT);
    for (uint32_t index = 0; index < CHILD_COUNT; ++index) {
        Vector3 min = bounds.min;
        Vector3 max = bounds.max;
        for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
            // Rounding must not take a child outside its parent.
            if (index & highSideBit(axis))
                min[axis] = std::max(min[axis], centre[axis] - margin[axis]);
            else
                max[axis] = std::min(max[axis], centre[axis] + margin[axis]);
        }
        children.emplace_back(new OctreePartition(AABox(min, max), *this, level + 1));
    }
    sinkObjects();
}

void OctreePartition::createTopNode() {
    if (!children.empty())
        logError("Cannot call this function with children");

    Array<Object*> own;
    listOwnObjects(own);
    std::optional<AABox> all;
    for (const Object* object : own) {
        const std::optional<AABox> box = boxOf(*object);
        if (box && all) {
            all->min.min(box->min);
            all->max.max(box->max);
        } else if (box) {
            all = box;
        }
    }
    if (!all)
        return;

    children.emplace_back(new OctreePartition(cubeAround(*all), *this, 0))->split();
    sinkObjects();
}

// Adds at most one level per call. An early return leaves mayHoldStrays false, so the root stops
// trying until findNode or merge sets it again.
void OctreePartition::growTopNode() {
    std::unique_ptr<OctreePartition>& top = children.front();
    if (top->level <= HIGHEST_LEVEL)
        return;

    Array<Object*> own;
    listOwnObjects(own);
    uint32_t low[AXIS_COUNT] = {};
    uint32_t high[AXIS_COUNT] = {};
    bool anyOutside = false;
    for (const Object* object : own) {
        const std::optional<AABox> box = boxOf(*object);
        if (!box || encloses(top->bounds, *box))
            continue;
        anyOutside = true;
        for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
            if (box->min[axis] < top->bounds.min[axis])
                ++low[axis];
            else if (box->max[axis] > top->bounds.max[axis])
                ++high[axis];
        }
    }
    if (!anyOutside)
        return;

    // The new node shares one corner with the old, and is as large as the parent of such a node would be.
    const Vector3 size = top->bounds.getSize();
    // Reverses the sizes that split gives: with a looseness of 0.01 a child's edge is 0.51 of its
    // parent's, so an edge of 51 grows by 49 to 100.
    const Vector3 growth = size / (looseness + 0.5f) - size;
    Vector3 min = top->bounds.min;
    Vector3 max = top->bounds.max;
    uint32_t index = 0;
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        // The side with more strays wins, and a tie moves the minimum. If 3 objects lie below in x
        // and 1 above, min moves down and the old node becomes a high-side child.
        if (low[axis] >= high[axis]) {
            min[axis] -= growth[axis];
            index |= highSideBit(axis);
        } else {
            max[axis] += growth[axis];
        }
    }

    std::unique_ptr<OctreePartition> grown(new OctreePartition(AABox(min, max), *this, top->level - 1));
    grown->split();
    // The old top leaves the root's total here and comes back through grown, whose addCount also
    // reaches the root. Both calls read top, so they come before it is moved.
    uncount(top->count());
    grown->addCount(top->count());
    top->parentNode = grown.get();
    grown->children[index] = std::move(top);
    top = std::move(grown);

    for (Object* object : own) {
        OctreePartition& target = findNode(*object);
        if (&target == this)
            continue;
        target.insert(*object);
        target.trySplit();
    }
}

// Asks the parent first, so the highest node that qualifies merges. After a true from above this
// node may be gone, hence the immediate return. By default four objects below are merged and five
// are not.
bool OctreePartition::tryMerge() {
    if (parentNode && parentNode->tryMerge())
        return true;
    if (children.empty() || count() - ownCount() >= mergeThreshold)
        return false;
    merge();
    return true;
}

void OctreePartition::merge() {
    Array<Object*> below;
    for (const auto& node : children)
        node->listObjects(below);
    for (Object* object : below)
        insert(*object);
    children.clear();
    if (!parentNode)
        mayHoldStrays = true;
}

// Removes one level and then calls itself for the next. With the default threshold, a top node
// with 100 objects is replaced if its fullest child has 95 or more.
bool OctreePartition::mergeRoot() {
    if (parentNode)
        logError("Only mergeRoot with the infinite partition");
    if (children.empty() || children.front()->children.empty())
        return false;

    auto& candidates = children.front()->children;
    const auto fullest = std::max_element(candidates.begin(), candidates.end(),
                                          [](const auto& a, const auto& b) { return a->count() < b->count(); });
    const uint32_t kept = (*fullest)->count();
    if (children.front()->count() - kept > mergeThreshold)
        return false;

    // The old top node counts towards the root's total until its objects have moved.
    const std::unique_ptr<OctreePartition> oldTop = std::exchange(children.front(), std::move(*fullest));
    // The slot is null after the move, and listObjects below would follow it.
    candidates.erase(fullest);
    children.front()->parentNode = this;
    // The old top still has the root as its parent, so this lowers both totals, and addCount then
    // restores the root's.
    oldTop->uncount(kept);
    addCount(kept);

    Array<Object*> displaced;
    oldTop->listObjects(displaced);
    for (Object* object : displaced)
        findNode(*object).insert(*object);

    mergeRoot();
    return true;
}

} // namespace Zorvik
