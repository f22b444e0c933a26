/*
 * Keeps a node's objects in one list per type and moves their references between nodes as a tree
 * changes. An object remembers its node and its slot in the list, which makes taking it out cheap,
 * and insert, take and takeAll have to keep both in step with the lists. Totals of whole subtrees
 * are kept by walking up through parent. When objects leave for good, their references are
 * released only once the counts and lists are in order again.
 */
#include "scene/Partition.h"

#include "core/Log.h"
#include "core/shapes/Shape.h"
#include "scene/PartitionQuery.h"

#include <algorithm>

namespace Zorvik {

// Virtual calls stay in this class by now, so clear finds no parent and no children and lets go of
// this node's own objects only.
Partition::~Partition() {
    clear();
}

void Partition::add(Object& object) {
    if (object.partition) {
        logWarning("Object already in a partition! Ignoring call.");
        return;
    }
    if (holds(object))
        logError("Object already in this partition :(");

    place(object);

    // Last, because a GUI element answers by adding its children.
    object.onSceneChanged();
}

void Partition::remove(Object& object) {
    if (object.partition != this || !holds(object)) {
        logError("Wrong partition to remove from :(");
        return;
    }

    // The object's end may run script code, which must find the tree in order.
    const SharedPtr<Object> keepAlive = take(object);
    // May delete this node. Only the local reference is still used afterwards.
    onObjectRemoved();
}

void Partition::insert(Object& object) {
    if (object.partition == this)
        return;

    // A move passes on the reference that the old node held; only a new object gets another. As
    // take also clears object.partition, it has to come before the next line.
    SharedPtr<Object> reference = object.partition ? object.partition->take(object) : SharedPtr<Object>(&object);
    object.partition = this;
    object.partitionSlot = objects[object.get_objectType()].add(std::move(reference));
    addCount(1);
}

void Partition::clear() {
    // The objects' ends may run script code, so they come when the tree is empty.
    ObjectList taken;
    // Lowers the totals of the nodes above too, which takeAll does not reach.
    uncount(subtreeCount);
    takeAll(taken);
}

void Partition::collect(PartitionQuery& query) const {
    examine(query, true);
}

void Partition::collectAll(PartitionQuery& query) const {
    examine(query, false);
}

uint32_t Partition::ownCount() const {
    uint32_t sum = 0;
    for (const ObjectList& list : objects)
        sum += list.count();
    return sum;
}

Scene* Partition::getOwner() const {
    const Partition* above = parent();
    return above ? above->getOwner() : owner;
}

bool Partition::passes(const PartitionQuery& query, Object& object, bool testShape) {
    if (query.shape) {
        if (query.preFilter && !query.preFilter(&object))
            return false;
        const Shape* bounds = testShape ? object.getBoundingShape() : nullptr;
        if (bounds && !query.shape->intersects(*bounds))
            return false;
    }
    return !query.postFilter || query.postFilter(&object);
}

void Partition::listOwnObjects(Array<Object*>& out) const {
    for (const ObjectList& list : objects) {
        for (const SharedPtr<Object>& object : list)
            out.add(object.get());
    }
}

void Partition::listObjects(Array<Object*>& out) const {
    listOwnObjects(out);
    for (uint32_t i = 0; i < childCount(); ++i)
        child(i)->listObjects(out);
}

void Partition::addCount(uint32_t amount) {
    for (Partition* node = this; node; node = node->parent())
        node->subtreeCount += amount;
}

void Partition::uncount(uint32_t amount) {
    for (Partition* node = this; node; node = node->parent()) {
        if (node->subtreeCount < amount)
            logError("Error in count!");
        // Stops at 0, as an unsigned total would otherwise wrap round.
        node->subtreeCount -= std::min(amount, node->subtreeCount);
    }
}

// The slot number stays in an object after take, so its range is checked before the list is read.
bool Partition::holds(const Object& object) const {
    const ObjectList& list = objects[object.get_objectType()];
    return object.partitionSlot < list.count() && list[object.partitionSlot].get() == &object;
}

// Swaps the object with the last in its list, so no others shift: taking slot 1 of 5 moves the
// object in slot 4 there. The object must be in the list; if it is the last itself, the swap
// changes nothing.
SharedPtr<Object> Partition::take(Object& object) {
    ObjectList& list = objects[object.get_objectType()];
    const uint32_t last = list.count() - 1;
    list[last]->partitionSlot = object.partitionSlot;
    std::swap(list[object.partitionSlot], list[last]);

    SharedPtr<Object> reference = std::move(list[last]);
    list.removeAt(last);
    object.partition = nullptr;
    uncount(1);
    return reference;
}

void Partition::takeAll(ObjectList& taken) {
    for (ObjectList& list : objects) {
        for (SharedPtr<Object>& object : list) {
            object->partition = nullptr;
            taken.add(std::move(object));
        }
        list.clear();
    }
    subtreeCount = 0;
    for (uint32_t i = 0; i < childCount(); ++i)
        child(i)->takeAll(taken);
}

void Partition::examine(PartitionQuery& query, bool testShape) const {
    ++query.visited;
    forEachList(query, [&](const ObjectList& list) {
        query.tested += list.count();
        for (const SharedPtr<Object>& object : list) {
            if (passes(query, *object, testShape))
                query.results.add(object);
        }
    });
}

} // namespace Zorvik
