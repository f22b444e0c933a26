/*
 * Registers a garbage-collected container template with the script engine and returns the class,
 * so that the caller can chain the members particular to its container.
 */
#pragma once

#include "runtime/script/library/ElementType.h"
#include "runtime/script/library/PortableClass.h"

#include <string>

namespace Zorvik {

/// Whether a container is a `Name<T>` or a `Name<K,V>`.
enum class ContainerKind { Values, Pairs };

/// Declares a container template, with the members that all of them have.
template <class Container>
ScriptClass<Container> registerContainer(asIScriptEngine& engine, const std::string& name, ContainerKind kind) {
    const bool pairs = kind == ContainerKind::Pairs;
    const std::string type = name + (pairs ? "<K,V>" : "<T>");
    // The declaration names its parameters with `class`, as in `Name<class K, class V>`, while the
    // members below refer to the type as `Name<K,V>`.
    engine.RegisterObjectType((name + (pairs ? "<class K, class V>" : "<class T>")).c_str(), 0,
                              asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
    PortableClass<Container>(engine, type, CallConvention::Native)
        .collected()
        .template templateCallback<&ElementType::acceptSubtypes>();
    // The leading `int&in` of the factories is the hidden argument by which the engine passes the
    // type of the instance. `Array` must be registered before, since `values` returns one.
    return ScriptClass<Container>(engine, type)
        .factory(type + "@ f(int&in)", &Container::create)
        .listFactory(type + "@ f(int&in, int&in) " + (pairs ? "{repeat {K, V}}" : "{repeat T}"),
                     &Container::createFromList)
        .method(type + "& opAssign(const " + type + "&in)", &Container::assign)
        .method("uint size() const", &Container::size)
        .method("bool empty() const", &Container::empty)
        .method("void clear()", &Container::clear)
        .method(pairs ? "bool contains(const K&in) const" : "bool contains(const T&in) const", &Container::contains)
        .method(pairs ? "Array<V>@ values() const" : "Array<T>@ values() const", &Container::values);
}

} // namespace Zorvik
