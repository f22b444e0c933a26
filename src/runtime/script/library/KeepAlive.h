#pragma once

#include "runtime/script/AngelScript.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Zorvik {

/// Holds a reference to an object of a script class while script code runs with it, since that code can drop every
/// other one: by emptying the container that holds the object, or by pointing its handle elsewhere. Objects of the
/// engine's types are left as they are: only native code works on them, and some of them can't be counted.
class KeepAlive {
public:
    KeepAlive(asITypeInfo* type, void* object)
        : type(type && object && (type->GetFlags() & asOBJ_SCRIPT_OBJECT) ? type : nullptr), object(object) {
        if (this->type)
            this->type->GetEngine()->AddRefScriptObject(object, this->type);
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    ~KeepAlive() {
        if (type)
            type->GetEngine()->ReleaseScriptObject(object, type);
    }

private:
    asITypeInfo* type;
    void* object;
};

/// What the containers of this thread have lent to script code, and what they let go of while it may be in use.
///
/// Indexing hands script code a reference into a container, and that code may run more script code while it still
/// uses the reference: a method of the element, an assignment operator, the destructor of a temporary, of a local in
/// an unwinding or of the old object of a handle, or the collection of garbage that the script engine runs when a
/// nested call ends. The engine runs some of these in contexts of its own, and any of them may change or drop the
/// container. So a container that lends takes a `Loan`, and what it lets go of while the loan may be in use waits
/// here: its objects, the references that it holds, a dictionary's entries.
///
/// A script function holds no reference in a variable: what it was lent lives in the statement that it runs, as the
/// object or an argument of a call, or as the result of one. So what was lent in a call of a context is done with once
/// that call is at another statement, or has returned; a function that returns a reference hands it to its caller,
/// which counts as borrowing too. A container used again no deeper in the calls of the context that borrowed is done
/// with what it lent, and lets go at once; what it lets go of from deeper in those calls, or from another context,
/// waits until the shallowest call that borrowed has left the statement that it is at then. That is seen at the next
/// change or indexing of any container of the thread, and when the host's outermost call has returned, which ends
/// every loan.
///
/// What this assumes, and why it holds:
/// - A container is used on one thread, the script thread. The loans and what waits belong to the thread.
/// - The contexts of all engines on a thread nest: one that runs a destructor, a comparison or a nested call from
///   C++ is active above those it interrupts, and a context that is unwinding an exception or has just finished a
///   nested call is still beneath it. So script code that could still use a loan runs exactly while some context is
///   active, and the thread's active context is null once the outermost call has returned.
/// - A statement is told apart from the others of its function by its line and column, which the engine records where
///   each statement starts. A statement that runs again, as the body or the condition of a loop, looks the same, so
///   once a settling finds that something still waits for its statement, its context reports each statement that
///   starts, until nothing it watches waits: once the call that borrowed or one of its callers starts one, what waited
///   for its statement goes at the next settling. No other code of the engine watches the statements of a context.
/// - No context is left suspended in the middle of a call: the engine never suspends one, and its debugger isn't
///   attached to them.
/// - Every call into script code from C++ goes through the host, which ends the loans after the outermost one: frame
///   callbacks, timers, event handlers and delegates all do. What script code runs otherwise, such as a destructor
///   when C++ code lets go of a script object or the collection of garbage in a frame, keeps what it lets go of until
///   the host's next call, its frame step or its shutdown.
/// - A call that borrows at the depth where another call of the same context borrowed earlier, under the same loan, is
///   taken to return no reference: its function isn't looked at, since that would cost every index. The script engine
///   itself holds an object that such a reference leads to while a method runs on it or takes it as an argument.
/// - A context that something waits for outlives the wait: the engine keeps its contexts until it is shut down, and
///   the host ends the loans before it lets go of its own.
class Lending {
public:
    using Mark = uint32_t;

    /// Taken by a container when it lends.
    [[nodiscard]] static Mark mark() { return currentMark; }

    /// Where script code stands that may still use what a container lent: a call in a context, at a statement.
    struct Place {
        /// Null for anything that may run until the loans end.
        asIScriptContext* context = nullptr;
        asUINT depth = 0;
        const asIScriptFunction* function = nullptr;
        int line = 0;
        int column = 0;

        /// The call at `depth` of the context, counted from its outermost, as it stands now.
        static Place of(asIScriptContext& context, asUINT depth);
        /// Whether that call is still at this statement.
        [[nodiscard]] bool holds() const;
        bool operator==(const Place&) const = default;
    };

    /// Something kept that is let go of once the statement that it waits for is over.
    struct Kept {
        virtual ~Kept() = default;
    };

    /// Where what a container lets go of waits, while what it lent may still be in use. False when nothing needs to.
    class Wait {
    public:
        Wait() = default;
        explicit Wait(const Place& place) : waiting(true), place(place) {}

        explicit operator bool() const { return waiting; }
        /// Keeps one reference to an object, or the object held by value, of that type.
        void keep(asITypeInfo* type, void* object) const;
        void keep(std::unique_ptr<Kept> kept) const;

    private:
        bool waiting = false;
        Place place;
    };

    /// What a container lent. The script code that it was lent to is done with it once the container is used no
    /// deeper in the calls of the context that took the loan, or when the loans end.
    class Loan {
    public:
        /// At each loan.
        void take() {
            if (mark == currentMark) {
                if (!context)
                    return;
                // Asking for the active context costs more than the rest of indexing, so the depth is read from the
                // context of the loan. While that one runs, another active context runs above it, and what is let go
                // of from there waits for the loan's call; a use in the loan's own context counts as no deeper only
                // once the other has returned. A context that has finished or unwinds may be followed by any other.
                if (context->GetState() != asEXECUTION_ACTIVE)
                    context = nullptr;
                else if (const asUINT here = context->GetCallstackSize(); here < depth)
                    borrowAt(*context, here);
                return;
            }
            asIScriptContext* active = asGetActiveContext();
            if (!active)
                return;
            mark = currentMark;
            context = active;
            borrowAt(*active, active->GetCallstackSize());
        }

        /// Where what the container lets go of now must wait. Forgets a loan that has ended.
        [[nodiscard]] Wait wait();

    private:
        /// Borrows at the call `here` deep, or at that of its caller when the call returns a reference.
        void borrowAt(asIScriptContext& active, asUINT here);

        Mark mark = 0;
        /// Null once the loan was taken in several contexts.
        asIScriptContext* context = nullptr;
        asUINT depth = 0;
    };

    /// Lets go of what waits for statements that are over. Cheap while nothing waits; may run script code otherwise,
    /// which may drop any container, so a container calls it holding itself, before it looks at itself.
    static void settle() {
        if (anyWaiting())
            settleWaiting();
    }
    [[nodiscard]] static bool anyWaiting() { return waitingGroups > 0; }

    /// Keeps one reference to an object of that type until the loans end, and returns where it is kept, for
    /// `release`. For a reference that only lasts until the container's next use.
    static size_t keep(asITypeInfo* type, void* object) {
        std::vector<Reference>& references = thread.references;
        if (thread.freePlaces.empty()) {
            references.push_back({type, object});
            return references.size() - 1;
        }
        const size_t place = thread.freePlaces.back();
        thread.freePlaces.pop_back();
        references[place] = {type, object};
        return place;
    }
    /// Lets go of what `keep` kept before the loans end. This may run script code.
    static void release(size_t kept);
    /// Lets what `keep` kept wait for the statement that the active context runs, for a reference that may still be
    /// needed until then and whose release may run script code.
    static void postpone(size_t kept);
    /// Keeps another object of the same type in its place, for a reference that is no longer needed and whose release
    /// runs no script code: the caller releases it.
    static void replace(size_t kept, void* object) { thread.references[kept].object = object; }

    /// How many references and other things are kept or wait, and places of references let go of before the loans
    /// end.
    [[nodiscard]] static size_t keptCount();

    /// Lets go of all that was kept, which may run script code that keeps more, until nothing is left. Only when no
    /// script code runs on the thread; it does nothing otherwise.
    static void endLoans();

private:
    struct Reference {
        void release() const;

        asITypeInfo* type = nullptr;
        void* object = nullptr;
    };

    /// What waits for one statement.
    struct Waiting {
        Place place;
        std::vector<Reference> references;
        std::vector<std::unique_ptr<Kept>> kept;
        /// Set once the call that borrowed, or a caller of it, has started a statement since: this one is over even if
        /// it looks the same, as a loop runs it again.
        bool passed = false;
        /// Whether its context reports its statements, which it does once a settling has found this statement held.
        bool watched = false;
    };

    struct Thread {
        std::vector<Reference> references;
        /// Places of `references` let go of before the loans end, for the next to take: the containers let go in any
        /// order, such as when the garbage collector destroys them, so a long loop keeps no more places than it holds.
        std::vector<size_t> freePlaces;
        std::vector<Waiting> waiting;
    };

    static Waiting& waitFor(const Place& place);
    static void settleWaiting();
    /// The line callback of a context that something waits for, called as each of its statements starts.
    static void statementStarts(asIScriptContext* context, void*);
    /// Stops the line callbacks of the contexts of these groups that nothing waits for any longer.
    static void unwatch(const std::vector<Waiting>& done);
    /// Lets go of what waits, which may run script code.
    static void letGo(std::vector<Waiting>& done);

    static inline thread_local Mark currentMark = 1;
    /// How many statements things wait for, so that `settle` needn't reach the thread's lists.
    static inline thread_local size_t waitingGroups = 0;
    static thread_local Thread thread;
};

} // namespace Zorvik
