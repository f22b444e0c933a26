#include "runtime/script/library/KeepAlive.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Zorvik {

thread_local Lending::Thread Lending::thread;

Lending::Place Lending::Place::of(asIScriptContext& context, asUINT depth) {
    const asUINT level = context.GetCallstackSize() - depth;
    Place place{&context, depth, context.GetFunction(level)};
    place.line = context.GetLineNumber(level, &place.column);
    return place;
}

bool Lending::Place::holds() const {
    if (!context)
        return true;
    // A context that unwinds still runs the call that catches the exception, which may be this one.
    const asEContextState state = context->GetState();
    if (state != asEXECUTION_ACTIVE && state != asEXECUTION_EXCEPTION)
        return false;
    return context->GetCallstackSize() >= depth && of(*context, depth) == *this;
}

void Lending::Wait::keep(asITypeInfo* type, void* object) const {
    waitFor(place).references.push_back({type, object});
}

void Lending::Wait::keep(std::unique_ptr<Kept> kept) const {
    waitFor(place).kept.push_back(std::move(kept));
}

void Lending::Loan::borrowAt(asIScriptContext& active, asUINT here) {
    const asUINT size = active.GetCallstackSize();
    for (; here > 1; --here) {
        // The frame that a nested call starts from has no function, and that call returns to C++.
        const asIScriptFunction* function = active.GetFunction(size - here);
        asDWORD flags = 0;
        if (!function || (function->GetReturnTypeId(&flags), !(flags & asTM_INOUTREF)))
            break;
    }
    depth = here;
}

Lending::Wait Lending::Loan::wait() {
    if (mark != currentMark)
        return {};
    asIScriptContext* active = asGetActiveContext();
    if (!active) {
        mark = 0;
        return {};
    }
    if (!context)
        return Wait(Place{});
    if (active == context && active->GetCallstackSize() <= depth) {
        mark = 0;
        return {};
    }
    // The context of the loan is beneath the active one, or deeper in its calls than the loan, unless it has ended.
    const asEContextState state = context->GetState();
    if ((state != asEXECUTION_ACTIVE && state != asEXECUTION_EXCEPTION) || context->GetCallstackSize() < depth) {
        mark = 0;
        return {};
    }
    return Wait(Place::of(*context, depth));
}

Lending::Waiting& Lending::waitFor(const Place& place) {
    std::vector<Waiting>& waiting = thread.waiting;
    // Few statements have something waiting at once: one for each call that borrowed and is at one.
    const auto found = std::find_if(waiting.rbegin(), waiting.rend(), [&](const Waiting& candidate) {
        return !candidate.passed && candidate.place == place;
    });
    if (found != waiting.rend())
        return *found;
    waiting.push_back({.place = place, .references = {}, .kept = {}});
    waitingGroups = waiting.size();
    return waiting.back();
}

void Lending::statementStarts(asIScriptContext* context, void*) {
    // Only marks what is over: letting go runs script code, which waits for the context's next instruction.
    const asUINT depth = context->GetCallstackSize();
    bool watching = false;
    for (Waiting& group : thread.waiting) {
        if (group.place.context != context || !group.watched || group.passed)
            continue;
        group.passed = depth <= group.place.depth;
        watching = watching || !group.passed;
    }
    if (!watching)
        context->ClearLineCallback();
}

void Lending::unwatch(const std::vector<Waiting>& done) {
    for (const Waiting& group : done) {
        asIScriptContext* context = group.place.context;
        if (context && group.watched &&
            std::none_of(thread.waiting.begin(), thread.waiting.end(), [&](const Waiting& other) {
                return other.place.context == context && other.watched && !other.passed;
            }))
            context->ClearLineCallback();
    }
}

void Lending::settleWaiting() {
    std::vector<Waiting>& waiting = thread.waiting;
    std::vector<Waiting> done;
    auto holding = waiting.begin();
    for (auto group = waiting.begin(); group != waiting.end(); ++group) {
        if (group->passed || !group->place.holds()) {
            done.push_back(std::move(*group));
            continue;
        }
        // The call may be at the statement still, or at it again in a loop: from now on, its context tells which.
        if (!group->watched && group->place.context) {
            group->place.context->SetLineCallback(asFUNCTION(statementStarts), nullptr, asCALL_CDECL);
            group->watched = true;
        }
        if (holding++ != group)
            *std::prev(holding) = std::move(*group);
    }
    waiting.erase(holding, waiting.end());
    waitingGroups = waiting.size();
    unwatch(done);
    letGo(done);
}

void Lending::letGo(std::vector<Waiting>& done) {
    // What goes may settle or wait for more; each list is taken out of the thread's first.
    for (Waiting& group : done) {
        for (const Reference& reference : group.references)
            reference.release();
        group.kept.clear();
    }
}

void Lending::Reference::release() const {
    if (!object)
        return;
    if (type->GetFlags() & asOBJ_SCRIPT_OBJECT)
        static_cast<asIScriptObject*>(object)->Release(); // Quicker than the engine's way to any type.
    else
        type->GetEngine()->ReleaseScriptObject(object, type);
}

void Lending::release(size_t kept) {
    std::vector<Reference>& references = thread.references;
    const Reference released = std::exchange(references[kept], {});
    thread.freePlaces.push_back(kept);
    released.release();
}

void Lending::postpone(size_t kept) {
    std::vector<Reference>& references = thread.references;
    const Reference postponed = std::exchange(references[kept], {});
    thread.freePlaces.push_back(kept);
    asIScriptContext* active = asGetActiveContext();
    waitFor(active ? Place::of(*active, active->GetCallstackSize()) : Place{}).references.push_back(postponed);
}

size_t Lending::keptCount() {
    size_t count = thread.references.size();
    for (const Waiting& group : thread.waiting)
        count += group.references.size() + group.kept.size();
    return count;
}

void Lending::endLoans() {
    if (asGetActiveContext())
        return;
    // Letting go runs destructors, which may lend and keep more.
    std::vector<Reference> releasing;
    std::vector<Waiting> done;
    do {
        ++currentMark;
        releasing.swap(thread.references);
        thread.freePlaces.clear();
        done.swap(thread.waiting);
        waitingGroups = 0;
        unwatch(done);
        for (const Reference& reference : releasing)
            reference.release();
        releasing.clear();
        letGo(done);
        done.clear();
    } while (!thread.references.empty() || !thread.waiting.empty());
    // The buffers are kept for the next call.
    releasing.swap(thread.references);
}

} // namespace Zorvik
