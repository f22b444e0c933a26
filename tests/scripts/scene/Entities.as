#include "../include/Test.as"

const float QUARTER_TURN = 1.5707964f;

void transformProperties() {
    Entity entity;
    entity.position = Vector3(1, 2, 3);
    entity.quaternion = Quaternion(Vector3(0, 0, 1), QUARTER_TURN);
    entity.scale = Vector3(2, 2, 2);
    entity.relTranslate(0, 1, 0);
    checkNear(entity.direction, Vector3(-1, 0, 0), "direction");
    checkNear(entity.xForm.position, Vector3(0, 2, 3), "position");

    Entity follower;
    entity.link.add(follower);
    entity.get_scale().x = 5;
    checkNear(entity.scale, Vector3(5, 2, 2), "scale written in place");
    checkNear(follower.scale, Vector3(2, 2, 2), "scale of a follower that wasn't told");

    Entity target(ET_BONE);
    target.setPosition(0, 12, 3);
    entity.lookAt(target);
    entity.lookAt(null);
    checkNear(entity.direction, Vector3(0, 1, 0), "direction after lookAt");
    check(entity.entityType == ET_UNKNOWN && target.entityType == ET_BONE, "types");
    check(entity.owner is entity, "an entity is its own owner");

    entity.linVel = Vector3(1, 0, 0);
    entity.angVel = Vector3(0, 2, 0);
    checkNear(entity.linVel + entity.angVel, Vector3(1, 2, 0), "velocities");

    entity.name = "crate";
    String@ name = entity.name;
    name += " copy";
    checkEqual(entity.name, "crate", "name");
}

void links() {
    Object parent;
    Entity child;
    parent.setPosition(10, 0, 0);
    child.setPosition(1, 0, 0);
    parent.link.add(child, LM_CHILD, zLinkTransformMask(LT_TRANSLATION | LT_ROTATION));
    parent.rotate(0, 0, 1, QUARTER_TURN);
    checkNear(child.position, Vector3(10, 1, 0), "linked position");
    check(parent.link.count() == 1 && parent.link.get(0) is child, "the list of children");

    expectLog("ERROR - Array index out of range!");
    check(parent.link.get(1) is null, "a child beyond the count");

    parent.link.remove(child);
    parent.translate(5, 0, 0);
    checkNear(child.position, Vector3(10, 1, 0), "position once unlinked");
}

void castsAndCopies() {
    Object object;
    object.name = "original";
    object.setPosition(1, 2, 3);
    Entity@ entity = object;
    check(cast<Object>(entity) is object && cast<Object>(Entity(ET_OBJECT)) is null, "casts go by class");
    check(object.objectType == OT_DEFAULT && entity.entityType == ET_OBJECT, "an object's types");

    Object@ clone = object.clone();
    Object@ copy = Object(object);
    checkNear(clone.position + copy.position, Vector3(2, 4, 6), "copied positions");
    checkEqual(clone.name, "", "a clone's name");
    check(object.combine(clone) && !object.combine(null), "combine");

    check(object.model is null && object.getLocatorCount() == 0 && object.getLocator("any") is null, "no model");
    expectLog("ERROR - Object.getLocator(): this object has no model");
    check(object.getLocator(0) is null, "no locator");
}

void test() {
    transformProperties();
    links();
    castsAndCopies();
}
