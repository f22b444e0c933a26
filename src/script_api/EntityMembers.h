/*
 * Templates that copy the members of Entity and Object onto a script type for any C++ class
 * derived from them. Each takes a ScriptClass by reference and adds to it, and the larger ones
 * call the smaller: object members include entity members, which include the transform methods.
 * Casts are kept apart from members, so a type calls one function of each kind. The declaration
 * string and the member pointer beside it must agree, because scripts are compiled against the
 * string alone.
 */
#pragma once

#include "animation/Animator.h"
#include "animation/Skeleton.h"
#include "physics/Proxy.h"
#include "physics/Ragdoll.h"
#include "render/Model.h"
#include "runtime/script/ScriptClass.h"
#include "scene/Link.h"
#include "scene/Locator.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "script_api/TransformMethods.h"

/// Scripts know no inheritance between engine types, so every entity and object type repeats the members of its bases.
///
///     ScriptClass<Camera> camera(engine, "Camera");
///     registerObjectMembers(camera);
///     registerObjectCasts(camera);
namespace Zorvik {

namespace EntityBinding {

/// Scripts may write through the result, and nothing is told of it.
Vector3& get_scale(Entity& entity);

// Scripts see plain handles in this pair, where the neighbouring members use auto handles. Under
// AngelScript's rules the reference that comes in then belongs to the function, and the one that
// get_userRef returns must already be counted for the caller.
void set_userRef(Object& object, asIScriptObject* value);
asIScriptObject* get_userRef(Object& object);

} // namespace EntityBinding

// Leaves out the reference counting, which registerEntityMembers adds around it. The overload
// helper picks the setter that takes a vector from several of the same name.
template <class T>
void registerEntityTransformMethods(ScriptClass<T>& type) {
    registerTransformMethods(type);
    type.method("void set_position(const Vector3 &in)", overload<const Vector3&>(&Entity::setPosition))
        .method("const Vector3& get_position() const", &Entity::get_position)
        .method("const Quaternion& get_quaternion() const", &Entity::get_quaternion)
        .method("void set_quaternion(const Quaternion& in)", &Entity::set_quaternion)
        .method("void set_scale(const Vector3 &in)", overload<const Vector3&>(&Entity::setScale))
        .method("Vector3& get_scale() const", &EntityBinding::get_scale);
}

/// Includes the reference counting.
template <class T>
void registerEntityMembers(ScriptClass<T>& type) {
    // A type that comes through here is already counted. Calling counted() on it again would
    // register the same behaviours twice, which AngelScript refuses.
    registerEntityTransformMethods(type.counted());
    // Without an up vector, lookAt uses the z axis. The name accessors are taken from T and not
    // from Entity, so a class that hides them gets its own versions bound.
    type.method("void lookAt(const Entity@+ entity, const Vector3& in up = Vector3(0,0,1))", &Entity::lookAt)
        .method("Vector3 get_direction()", &Entity::get_direction)
        .method("Proxy@+ get_proxy() const", &Entity::get_proxy)
        .method("void set_proxy(Proxy@+)", &Entity::set_proxy)
        .method("Link@+ get_link()", &Entity::get_link)
        .method("void set_link(Link@+)", &Entity::set_link)
        .method("zEntityType get_entityType()", &Entity::get_entityType)
        .method("Entity@+ get_owner()", &Entity::get_owner)
        .method("void set_linVel(const Vector3 &in)", &Entity::set_linVel)
        .method("Vector3 get_linVel() const", &Entity::get_linVel)
        .method("void set_angVel(const Vector3 &in)", &Entity::set_angVel)
        .method("Vector3 get_angVel() const", &Entity::get_angVel)
        .method("const Transform& get_xForm()", &Entity::get_xForm)
        .method("void set_xForm(const Transform& in)", &Entity::set_xForm)
        .method("String@+ get_name()", &T::get_name)
        .method("void set_name(const String &in)", &T::set_name);
}

/// Includes the entity members.
template <class T>
void registerObjectMembers(ScriptClass<T>& type) {
    registerEntityMembers(type);
    // The pointers name Object, so T must derive from it. The two forms of getLocator differ only
    // in their argument, a name or an index, and overload selects the matching C++ function for
    // each.
    type.method("zObjectType get_objectType()", &Object::get_objectType)
        .method("void set_model(Model@+)", &Object::set_model)
        .method("Model@+ get_model() const", &Object::get_model)
        .method("void set_animator(Animator@+)", &Object::set_animator)
        .method("Animator@+ get_animator() const", &Object::get_animator)
        .method("void set_ragdoll(Ragdoll@+)", &Object::set_ragdoll)
        .method("Ragdoll@+ get_ragdoll() const", &Object::get_ragdoll)
        .method("Skeleton@+ get_skeleton()", &Object::get_skeleton)
        .method("Scene@+ get_scene()", &Object::get_scene)
        .method("zUInt getLocatorCount()", &Object::getLocatorCount)
        .method("Locator@+ getLocator(const String &in)", overload<const String&>(&Object::getLocator))
        .method("Locator@+ getLocator(zUInt n)", overload<uint32_t>(&Object::getLocator))
        .method("void set_userRef(iRefObj@)", &EntityBinding::set_userRef)
        .method("iRefObj@ get_userRef()", &EntityBinding::get_userRef)
        .method("Object@+ clone()", &Object::clone)
        .method("bool combine(Object@ obj)", &Object::combine);
}

/// The casts to and from `Entity`.
template <class T>
void registerEntityCasts(ScriptClass<T>& type) {
    // The template keyword is needed because the type of the object depends on T. The string must
    // be the name under which the base was declared to scripts.
    type.template derivesFrom<Entity>("Entity");
}

/// The casts to and from `Entity` and `Object`.
template <class T>
void registerObjectCasts(ScriptClass<T>& type) {
    // Object types need only this function, as a separate call to registerEntityCasts would add
    // the Entity casts twice.
    registerEntityCasts(type);
    type.template derivesFrom<Object>("Object");
}

} // namespace Zorvik
