#pragma once

#include "runtime/script/library/ElementComparer.h"
#include "runtime/script/library/ElementType.h"
#include "runtime/script/library/KeepAlive.h"
#include "runtime/script/library/ScriptCounted.h"

#include <vector>

namespace Zorvik {

/// Base of the script array and the other template containers. Errors are raised as exceptions of the running script;
/// without one, the operation does nothing and returns null, -1 or false. Script thread only.
///
/// Copying, comparing, sorting, searching and hashing run the elements' script methods, which may reach any container.
/// The containers that such an operation walks, the one it was called on and the one it copies or compares with, keep
/// their elements and order meanwhile: a method that tries to add, remove or reorder any raises a script exception,
/// and the operation goes on with both as they were. A comparison whose method fails counts as "not equal" and "not
/// less"; a copy whose method fails raises that exception in the script that asked for the copy.
///
/// Indexing lends script code the address of a handle's slot or of an object held by value, and the code may change
/// or drop the container while it still uses it (see `Lending`). So the container keeps what it lets go of while what
/// it lent may be in use, and the address stays good: an object held by value, and the object of a handle, live on.
/// What the container lets go of no deeper in the calls of the context that took the loan goes at once; what it lets
/// go of deeper in those calls, or from another context, goes once the shallowest call that borrowed is at another
/// statement, at the next operation of any container, and when the loans end at the latest.
/// Storing into a handle's slot is different: the engine lets go of the old handle first, while the slot still holds
/// it, and that object's destructor may change the container. So indexing that may store holds the handle's object,
/// until the container's next operation, its next indexing's statement or the end of the loans: no script code runs
/// while the engine stores, and the object that the store replaced goes then. An object of a script class that runs no
/// script code as it goes needs no hold, which spares a loop over such handles two reference counts an element. Numbers
/// lend nothing: the engine uses them at once. What a container that has lent nothing lets go of goes at once.
class ScriptContainer : public ScriptCounted {
public:
    /// Whether script code may store through what indexing lends.
    enum class Access { Read, Write };

    [[nodiscard]] asITypeInfo* getType() const { return type; }

    /// Lets the engine free what the containers have cached on their types. Comes before the first container is made.
    static void installCleanup(asIScriptEngine& engine);

protected:
    /// What a hold or a walk first does, which may run script code: end the hold of a handle that indexing lent and
    /// let go of what waits for statements that are over (see `Lending::settle`), only end that hold, or neither.
    enum class Loans { Settle, EndHold, Keep };

    /// Keeps the container alive through an operation that runs script code. The script engine holds no reference
    /// while it calls a method on a global or a member, so that code may drop the last one. It first settles the
    /// loans as told, so it comes before the operation looks at the container. An operation that returns a reference
    /// into the container only ends the hold, since what goes could drop the container before it returns.
    class Hold {
    public:
        explicit Hold(const ScriptContainer& container);
        Hold(const ScriptContainer& container, Loans loans);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        /// Null when the elements have no script code.
        const ScriptContainer* held = nullptr;
    };

    /// Holds a container while its elements are walked and script code may run: keeps it alive, and lets that code
    /// read it and assign to its elements, but not add, remove or reorder them. An operation that walks two
    /// containers holds both. The hold comes first, so that it ends after the comparer has left its context.
    class Walk : private Hold, public ElementComparer {
    public:
        explicit Walk(const ScriptContainer& container, Loans loans = Loans::Keep);
        ~Walk();

    private:
        const ScriptContainer& container;
        Walk* outer;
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
    /// Whether the running script has raised an exception that it hasn't caught yet.
    [[nodiscard]] static bool raising();
    /// Raises a script exception and returns false unless `index` is below `limit`.
    [[nodiscard]] static bool checkIndex(uint64_t index, uint64_t limit);

    /// The value address of a slot, for indexing: see above. Null for a null slot.
    [[nodiscard]] void* lend(const ElementType& type, void* slot, Access access) const {
        if (!slot || type.isPrimitive())
            return slot;
        loan.take();
        if (access == Access::Write && type.isHandle() && type.runsScriptCode() && !letsGoQuietly(type, slot))
            hold(type, slot);
        return type.valueInPointerSlot(slot);
    }

    /// Releases an element that the container no longer holds, or keeps it while what the container lent may be in
    /// use.
    void releaseElement(const ElementType& type, Element element) const {
        if (!element.object || type.isPrimitive())
            return;
        if (const Lending::Wait wait = loan.wait())
            keepElement(type, element, wait);
        else
            type.release(element);
    }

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
    /// Whether letting go of the object of the handle in a slot runs no script code, so that the engine may store into
    /// the slot without a hold: its class and those it derives from have no destructor, and its members run no script
    /// code as they go.
    [[nodiscard]] bool letsGoQuietly(const ElementType& type, const void* slot) const {
        if (!type.isScriptClass())
            return false;
        const auto* object = static_cast<const asIScriptObject*>(ElementType::pointerIn(slot));
        if (!object)
            return false;
        asITypeInfo* objectClass = object->GetObjectType();
        return objectClass == judged.objectClass ? judged.quiet : judge(*objectClass);
    }
    /// Judges a class for `letsGoQuietly` and remembers it.
    bool judge(asITypeInfo& objectClass) const;
    /// Holds the object of a handle that indexing lends for storing.
    void hold(const ElementType& type, void* slot) const;
    /// Lets go of what `hold` holds, which may run script code.
    void endHold() const;
    void keepElement(const ElementType& type, Element element, const Lending::Wait& wait) const;

    /// What `hold` holds: a reference that `Lending` keeps until the loans end, unless the hold ends first.
    struct Held {
        void* object = nullptr;
        const void* slot = nullptr;
        Lending::Mark mark = 0;
        size_t kept = 0;
    };

    /// The class that `letsGoQuietly` judged last, which the container holds a reference to, so that no other class
    /// takes its address while it is remembered.
    struct Judged {
        asITypeInfo* objectClass = nullptr;
        bool quiet = false;
    };

    asITypeInfo* type;
    const Subtypes* subtypes;
    mutable Walk* walk = nullptr;
    mutable Lending::Loan loan;
    mutable Held held;
    mutable Judged judged;
};

} // namespace Zorvik
