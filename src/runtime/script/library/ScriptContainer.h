#pragma once

#include "runtime/script/library/ElementComparer.h"
#include "runtime/script/library/ElementType.h"
#include "runtime/script/library/KeepAlive.h"
#include "runtime/script/library/ScriptCounted.h"

#include <optional>
#include <utility>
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
/// Indexing hands the script engine the address of a slot, and the engine may store a handle there after the call. It
/// lets go of the old handle first, and that object's destructor may change or drop the container. So the container
/// holds the handle in a slot that it lends until its next operation: no script code runs while the engine stores into
/// the slot, and the object that the store replaced goes then. An object of a script class that the container holds
/// by value is used where it was lent, as in `x = c[i]`, and the script methods that it is passed to may empty the
/// container. So the container holds it until an operation of its own runs no deeper in the script's calls. Any other
/// object held by value, such as a weak reference, is used in the same way, and the engine may read it after it has let
/// go of an argument whose destructor changes the container: such an object that the container lets go of while it is
/// lent stays alive as long. The engine holds the container itself until it has read the object.
class ScriptContainer : public ScriptCounted {
public:
    [[nodiscard]] asITypeInfo* getType() const { return type; }

    /// Lets the engine free what the containers have cached on their types. Comes before the first container is made.
    static void installCleanup(asIScriptEngine& engine);

protected:
    /// Whether a hold or a walk first lets go of what the container lent, which may change it.
    enum class Loans { Settle, Keep };

    /// Keeps the container alive through an operation that runs script code. The script engine holds no reference
    /// while it calls a method on a global or a member, so that code may drop the last one. It first lets go of what
    /// the container lent, unless told not to, so it comes before the operation looks at the container.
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
    /// Lets go of what was lent. A derived destructor may do that first.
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

    /// The value address of a slot, for indexing. Holds the handle there until `settle`.
    [[nodiscard]] void* lend(const ElementType& type, void* slot) const;
    /// `lend` for the slot that `find` gives, which runs no script code and may raise a script exception instead.
    template <class Find>
    [[nodiscard]] void* lendSlot(const ElementType& type, Find find) const {
        if (!lent.type) {
            void* slot = find();
            return slot ? lend(type, slot) : nullptr;
        }
        // Indexing the same slot twice in a row is common, and lets the loan of a handle stay.
        if (moreLent.empty() && lent.type == &type && type.isHandle()) {
            void* slot = find();
            if (!slot || type.load(slot).object == lent.element.object)
                return slot ? type.valueIn(slot) : nullptr;
        }
        const Hold hold(*this);
        void* slot = find();
        return slot ? lend(type, slot) : nullptr;
    }
    /// Lets go of what `lend` held, which may run script code. Every operation starts with it through a `Hold`, which
    /// keeps the container alive meanwhile, before it looks at the container. An object held by value stays held while
    /// the script code that it was lent to runs.
    void settle() const {
        if (lent.type)
            settleLoans(false);
    }
    /// Lets go of all that `lend` held, for a container that goes.
    void settleAll() const {
        if (lent.type)
            settleLoans(true);
    }
    /// Tells the garbage collector of what `lend` holds.
    void reportLent() const;
    /// Releases an element that the container no longer holds, unless it is an object that is lent by value: that is
    /// released when the loan ends.
    void releaseElement(const ElementType& type, Element element) const;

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
    void settleLoans(bool all) const;

    struct Loan {
        const ElementType* type;
        Element element;
        /// Where the script that took an object held by value stood. None for a handle.
        LoanDepth depth;
        /// Whether the loan holds a reference: always for a handle or an object of a script class, and for any other
        /// object once the container has let go of it.
        bool owned;
    };

    /// Releases what a loan owns.
    static void endLoan(const Loan& loan);

    [[nodiscard]] static bool mayGo(const Loan& loan, bool all);
    /// Takes the last loan that may go out of the list.
    [[nodiscard]] std::optional<Loan> takeSettled(bool all) const;

    asITypeInfo* type;
    const Subtypes* subtypes;
    mutable Walk* walk = nullptr;
    /// The last loan. The earlier ones that are still held, when script code lent more meanwhile, are in `moreLent`.
    mutable Loan lent{};
    mutable std::vector<Loan> moreLent;
};

} // namespace Zorvik
