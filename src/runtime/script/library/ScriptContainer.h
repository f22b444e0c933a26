#pragma once

#include "runtime/script/library/ElementComparer.h"
#include "runtime/script/library/ElementType.h"
#include "runtime/script/library/ScriptCounted.h"

namespace Zorvik {

/// Base of the script array and the other template containers. Errors are raised as exceptions of the running script;
/// without one, the operation does nothing and returns null, -1 or false. Script thread only.
class ScriptContainer : public ScriptCounted {
public:
    [[nodiscard]] asITypeInfo* getType() const { return type; }

    /// Lets the engine free what the containers have cached on their types. Comes before the first container is made.
    static void installCleanup(asIScriptEngine& engine);

protected:
    /// Lasts while the elements are walked and script code may run. Meanwhile that code can read the container, but
    /// can't add, remove or reorder elements.
    class Walk : public ElementComparer {
    public:
        explicit Walk(const ScriptContainer& container);
        ~Walk();

    private:
        const ScriptContainer& container;
        Walk* outer;
    };

    /// Keeps the container alive through an operation that runs script code. The script engine holds no reference
    /// while it calls a method on a global or a member, so that code may drop the last one.
    class Hold {
    public:
        explicit Hold(const ScriptContainer& container);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        /// Null when the elements have no script code.
        const ScriptContainer* held = nullptr;
    };

    explicit ScriptContainer(asITypeInfo& type);
    ~ScriptContainer() override;

    /// The last step of every factory: announces the container to the garbage collector, or else, when filling it has
    /// raised a script exception, releases it and returns null.
    template <class Container>
    static Container* publish(Container* container) {
        return container->announce() ? container : nullptr;
    }

    /// The first subtype: that of the elements, or of a map's keys.
    [[nodiscard]] const ElementType& elementType() const { return subtypes->first; }
    /// The second subtype, that of a map's values. It holds nothing in other containers.
    [[nodiscard]] const ElementType& mappedType() const { return subtypes->second; }

    /// The innermost walk. There must be one.
    [[nodiscard]] Walk& currentWalk() const { return *walk; }
    /// Raises a script exception and returns false during a walk.
    [[nodiscard]] bool mayChange() const;
    /// Raises a script exception and returns false unless `index` is below `limit`.
    [[nodiscard]] static bool checkIndex(uint64_t index, uint64_t limit);

    /// Sorts the elements in these slots of the container.
    void sortSlots(const std::vector<void*>& slots, bool ascending);

    /// The type of the array that a method of this container returns.
    [[nodiscard]] asITypeInfo* resultTypeOf(const char* method) const;

private:
    struct Subtypes {
        ElementType first;
        ElementType second;
    };

    static const Subtypes* subtypesOf(asITypeInfo& type);
    bool announce();

    asITypeInfo* type;
    const Subtypes* subtypes;
    mutable Walk* walk = nullptr;
};

} // namespace Zorvik
