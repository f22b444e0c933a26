#include "../include/Test.as"

int living = 0;

/// Shows when its object is destroyed.
class Tag : iRefObj {
    Tag() { ++living; }
    ~Tag() { --living; }
}

Object@ tagged() {
    Object object;
    @object.userRef = Tag();
    return object;
}

Scene@ scene = Scene(OctreePartition(1, 2, 0.01f));

/// Uses the scene at the moment when the scene lets go of its object.
class Meddler : iRefObj {
    ~Meddler() { scene.add(tagged()); }
}

Object@ player;

/// A variable lets go of its object before it takes its new value.
class Mourner : iRefObj {
    ~Mourner() {
        if (player is null)
            return;
        player.setPosition(1, 2, 3);
        checkEqual(player.model.getSurfaceCount(), 1, "surfaces of an object that is being dropped");
    }
}

void lastWords() {
    @player = ObjectFactory().createCube();
    @player.userRef = Mourner();
    @player = null;
}

void userReferences() {
    Object@ object = tagged();
    check(cast<Tag>(object.userRef) !is null && object.userRef is object.userRef, "the reference reads back");
    check(object.clone().userRef is null, "a clone has none");
    @object.userRef = Tag();
    checkEqual(living, 1, "tags after a replacement");
    @object.userRef = null;
    check(object.userRef is null && living == 0, "cleared");
}

void handlesLeaveNoReferences() {
    Object holder;
    Object@ object = tagged();
    for (int i = 0; i < 3; ++i) {
        Entity@ entity = object;
        holder.combine(cast<Object>(entity.owner));
        holder.lookAt(object);
        holder.link.add(object);
        holder.link.get(0);
    }
    @object = null;
    checkEqual(living, 0, "objects after casts, arguments and links");
}

void scenesHoldTheirObjects() {
    Object@ kept = tagged();
    scene.add(kept);
    scene.add(tagged());
    checkEqual(living, 2, "objects in the scene");

    for (int i = 0; i < 5; ++i) {
        Object object;
        @object.userRef = Meddler();
        scene.add(object);
    }
    scene.clear();
    checkEqual(living, 6, "the kept object and those added while the scene was cleared");

    scene.add(kept);
    @scene = null;
    check(kept.scene is null, "an object outlives its scene");
    checkEqual(living, 1, "objects once the scene is gone");
}

void test() {
    userReferences();
    lastWords();
    handlesLeaveNoReferences();
    scenesHoldTheirObjects();
}
