#pragma once

#include "core/shapes/AABox.h"
#include "scene/Partition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zorvik {

/// A loose octree. Each object is in the deepest node whose box contains its bounding volume, and changes node within
/// the call that moves it.
///
/// The root is unbounded and keeps what fits nowhere else. Its only child is the top node, a cube that is made when
/// the root gets crowded, grows towards objects outside it and shrinks when they leave. Every other node has eight
/// children or none. Only the root may be held by a handle: nodes belong to their parents.
class OctreePartition final : public Partition {
public:
    /// A node splits when it holds more than `splitThreshold` objects of its own, and takes its children's objects
    /// back when they are fewer than `mergeThreshold`. Children reach past the middle of their parent by `looseness`
    /// times its extent, from 0 to 0.5.
    explicit OctreePartition(uint32_t mergeThreshold = 5, uint32_t splitThreshold = 100, float looseness = 0.01f);
    ~OctreePartition() override;

    /// Spreads the objects to examine over the job pool, if there are enough of them to pay for it.
    void collect(PartitionQuery& query) const override;

    void objectChanged(Object& object) override;

    [[nodiscard]] OctreePartition* parent() const override { return parentNode; }
    [[nodiscard]] uint32_t childCount() const override { return static_cast<uint32_t>(children.size()); }

    /// Bits 2, 1 and 0 of the index are set for the high side in x, y and z.
    [[nodiscard]] OctreePartition* child(uint32_t index) const override;

    /// Means nothing for the root.
    [[nodiscard]] const AABox& getBounds() const { return bounds; }

private:
    class Walk;

    OctreePartition(const AABox& bounds, OctreePartition& parent, int32_t level);

    void place(Object& object) override;
    void onObjectRemoved() override;

    [[nodiscard]] OctreePartition& root();
    [[nodiscard]] OctreePartition& findNode(const AABox& box);
    [[nodiscard]] OctreePartition& findNode(const Object& object);

    /// Moves each of this node's own objects down to the deepest node that contains it.
    void sinkObjects();

    bool trySplit();
    void split();
    void createTopNode();
    void growTopNode();

    /// Merges the topmost node that has too few objects below it, from the root down to this one. That may delete
    /// this node.
    bool tryMerge();
    void merge();

    /// Makes the top node's fullest child the top node, for as long as it has nearly all of the objects.
    bool mergeRoot();

    AABox bounds;
    OctreePartition* parentNode = nullptr;
    std::vector<std::unique_ptr<OctreePartition>> children;
    uint32_t splitThreshold;
    uint32_t mergeThreshold;
    float looseness;

    /// Halvings since the first top node; negative in the nodes that have grown around it.
    int32_t level = 0;

    /// In the root: whether it may hold objects that a larger top node could take. Spares a root that is crowded with
    /// unbounded objects from searching them at every addition.
    bool mayHoldStrays = false;
};

} // namespace Zorvik
