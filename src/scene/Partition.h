#pragma once

#include "core/Array.h"
#include "scene/Object.h"

#include <cstdint>

namespace Zorvik {

class Scene;
struct PartitionQuery;

/// Holds the objects of a scene and answers its spatial queries. This class is the flat partition, which tests every
/// object, and also the node from which trees are built.
///
/// It is changed on the script thread only, and never while a query runs. Queries change nothing in it.
class Partition : public zRefBase {
public:
    Partition() = default;
    Partition(const Partition&) = delete;
    Partition& operator=(const Partition&) = delete;
    ~Partition() override;

    /// Takes a reference to the object. One that is in a partition already is refused with a warning.
    void add(Object& object);

    /// To be called on the object's own node, which a tree may delete during the call.
    void remove(Object& object);

    /// Moves an object into this node from whichever node holds it.
    void insert(Object& object);

    /// Lets go of every object in this node and below it. The nodes stay.
    void clear();

    /// Appends the objects in this node and below it that answer the query.
    virtual void collect(PartitionQuery& query) const;

    /// Appends this node's own objects as if the query's shape met them all.
    void collectAll(PartitionQuery& query) const;

    /// Called when the bounding volume of one of this node's objects has moved or was replaced. A tree may delete
    /// this node during the call.
    virtual void objectChanged(Object& /*object*/) {}

    [[nodiscard]] virtual Partition* parent() const { return nullptr; }
    [[nodiscard]] virtual uint32_t childCount() const { return 0; }
    [[nodiscard]] virtual Partition* child(uint32_t /*index*/) const { return nullptr; }

    /// The number of objects in this node and below it.
    [[nodiscard]] uint32_t count() const { return subtreeCount; }

    /// The number of objects in this node itself.
    [[nodiscard]] uint32_t ownCount() const;

    /// The scene that owns the whole tree, if any.
    [[nodiscard]] Scene* getOwner() const;

protected:
    using ObjectList = Array<SharedPtr<Object>>;

    /// Gives a new object its node.
    virtual void place(Object& object) { insert(object); }

    /// Called when `remove` has taken an object out of this node. A tree may delete this node during the call.
    virtual void onObjectRemoved() {}

    /// Calls `visit` with each of this node's lists that the query asks for, in the query's order.
    template <typename Query, typename Visit>
    void forEachList(const Query& query, Visit visit) const {
        if (query.types.count() == 0) {
            for (const ObjectList& list : objects)
                visit(list);
        }
        for (Object::Type type : query.types)
            visit(objects[type]);
    }

    /// Whether the object answers the query. Without `testShape` it is known to lie within the query's shape.
    [[nodiscard]] static bool passes(const PartitionQuery& query, Object& object, bool testShape);

    /// Appends this node's own objects to `out`.
    void listOwnObjects(Array<Object*>& out) const;

    /// Appends the objects in this node and below it to `out`.
    void listObjects(Array<Object*>& out) const;

    /// Both change the count of this node and of all above it.
    void addCount(uint32_t amount);
    void uncount(uint32_t amount);

private:
    friend class Scene;

    [[nodiscard]] bool holds(const Object& object) const;
    [[nodiscard]] SharedPtr<Object> take(Object& object);
    void takeAll(ObjectList& taken);
    void examine(PartitionQuery& query, bool testShape) const;

    Scene* owner = nullptr; ///< Set in the root only.
    uint32_t subtreeCount = 0;
    ObjectList objects[OBJECT_TYPE_COUNT];
};

} // namespace Zorvik
