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
/// uses the reference: an assignment operator, the destructor of a temporary, of a local in an unwinding or of the old
/// object of a handle, or the collection of garbage that the script engine runs when a nested call ends. The engine
/// runs some of these in contexts of its own, and any of them may change or drop the container. So a container that
/// lends takes the current `mark`, and while that mark is current and any script code runs on the thread, what the
/// container lets go of is kept here instead: its objects, the references that it holds, a dictionary's entries.
/// Whenever the outermost script call of the thread has returned to the host, nothing that was lent is in use any
/// more: the host calls `endLoans`, which lets all of that go and starts a new mark. Nor is anything lent in use when
/// the outermost function of that call changes the container that lent it.
///
/// What this assumes, and why it holds:
/// - A container is used on one thread, the script thread. The marks and what is kept belong to the thread.
/// - The contexts of all engines on a thread nest: one that runs a destructor, a comparison or a nested call from
///   C++ is active above those it interrupts, and a context that is unwinding an exception or has just finished a
///   nested call is still beneath it. So script code that could still use a loan runs exactly while some context is
///   active, and the thread's active context is null once the outermost call has returned.
/// - No context is left suspended in the middle of a call: the engine never suspends one, and its debugger isn't
///   attached to them.
/// - Every call into script code from C++ goes through the host, which ends the loans after the outermost one: frame
///   callbacks, timers, event handlers and delegates all do. What script code runs otherwise, such as a destructor
///   when C++ code lets go of a script object or the collection of garbage in a frame, keeps what it lets go of until
///   the host's next call, its frame step or its shutdown. The host tells which context runs its outermost call
///   only while no other context is beneath it, and a nested call on the same context is deeper in its calls.
class Lending {
public:
    using Mark = uint32_t;

    /// Taken by a container when it lends.
    [[nodiscard]] static Mark mark() { return currentMark; }
    /// Whether script code may still use what a container lent under `mark`, when the container lets go of something.
    /// The outermost function of the host's outermost call, changing the container itself, is done with what it was
    /// lent from it, as any function is once it uses the container again no deeper in its calls; and the functions
    /// that it called have returned. So a loop there that indexes and removes keeps nothing.
    [[nodiscard]] static bool mayBeInUse(Mark mark) {
        if (mark != currentMark)
            return false;
        asIScriptContext* active = asGetActiveContext();
        return active && (active != outermost || active->GetCallstackSize() > 1);
    }

    /// Tells, for the length of a call from the host, the context that runs it while no other script code runs on
    /// the thread beneath it.
    class OutermostCall {
    public:
        explicit OutermostCall(asIScriptContext& context)
            : outer(std::exchange(outermost, asGetActiveContext() ? nullptr : &context)) {}
        OutermostCall(const OutermostCall&) = delete;
        OutermostCall& operator=(const OutermostCall&) = delete;
        ~OutermostCall() { outermost = outer; }

    private:
        asIScriptContext* outer;
    };

    /// Where the script code that a container lent an element to stands, for elements whose release runs script code.
    /// The code is done with the element once the container is used no deeper in the calls of the context that took
    /// the loan, or when the loans end. A loan taken in several contexts lasts until the loans end.
    class Loan {
    public:
        /// At each loan.
        void take() {
            if (mark == currentMark) {
                if (!context)
                    return;
                // Asking for the active context costs more than the rest of indexing, so the depth is read from the
                // context of the loan. While that one runs, another active context runs above it, and a later use
                // from there counts as in use; a use in the loan's own context counts as no deeper only once the
                // other has returned. A context that has finished or unwinds may be followed by any other.
                if (context->GetState() != asEXECUTION_ACTIVE)
                    context = nullptr;
                else if (const asUINT here = context->GetCallstackSize(); here < depth)
                    depth = here;
                return;
            }
            asIScriptContext* active = asGetActiveContext();
            if (!active)
                return;
            mark = currentMark;
            context = active;
            depth = active->GetCallstackSize();
        }

        /// Whether script code may still use what was lent. Forgets a loan that has ended.
        [[nodiscard]] bool inUse();

    private:
        Mark mark = 0;
        /// Null once the loan was taken in several contexts.
        asIScriptContext* context = nullptr;
        asUINT depth = 0;
    };

    /// Something kept that is let go of once the loans end.
    struct Kept {
        virtual ~Kept() = default;
    };

    /// Keeps one reference to an object, or the object held by value, of that type. Returns where it is kept, for
    /// `release`, until the loans end.
    static size_t keep(asITypeInfo* type, void* object) {
        thread.references.push_back({type, object});
        return thread.references.size() - 1;
    }
    /// Lets go of what `keep` kept before the loans end. This may run script code.
    static void release(size_t kept);
    /// Keeps another object of the same type in its place, for a reference that is no longer needed and whose release
    /// runs no script code: the caller releases it.
    static void replace(size_t kept, void* object) { thread.references[kept].object = object; }
    static void keep(std::unique_ptr<Kept> kept) { thread.kept.push_back(std::move(kept)); }

    /// How many references and other things are kept, and places of references let go of before the loans end.
    [[nodiscard]] static size_t keptCount() { return thread.references.size() + thread.kept.size(); }

    /// Lets go of all that was kept, which may run script code that keeps more, until nothing is left. Only when no
    /// script code runs on the thread; it does nothing otherwise.
    static void endLoans();

private:
    struct Reference {
        void release() const;

        asITypeInfo* type = nullptr;
        void* object = nullptr;
    };

    struct Thread {
        std::vector<Reference> references;
        std::vector<std::unique_ptr<Kept>> kept;
    };

    static inline thread_local Mark currentMark = 1;
    /// Null while a call from the host runs nested in other script code, or none runs.
    static inline thread_local asIScriptContext* outermost = nullptr;
    static thread_local Thread thread;
};

} // namespace Zorvik
