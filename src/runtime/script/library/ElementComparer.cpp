/*
 * Compares, orders and hashes elements for searches, sorts and keyed lookups: numbers, strings and
 * the identity of handles are settled in C++, everything else by a method of the script class. A
 * caller first runs the `require` check that fits its job, which raises the script exception if
 * the type falls short. The first method call picks a context, later calls reuse it, and the
 * destructor gives it back. Once a call was aborted, the later ones return nothing without running
 * script code.
 */
#include "runtime/script/library/ElementComparer.h"

#include "core/String.h"
#include "runtime/script/ScriptClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Zorvik {

namespace {

const String& asString(const void* object) {
    return *static_cast<const String*>(object);
}

// Both elements must be of type `typeId`, since `b` is read as the C++ type that was chosen for
// `a`.
template <class Predicate>
bool testNumbers(int typeId, Element a, Element b, Predicate predicate) {
    return visitPrimitive(typeId, a, [&](auto first) {
        decltype(first) second;
        std::memcpy(&second, &b, sizeof(second));
        return predicate(first, second);
    });
}

bool refuse(const char* format, const ElementType& type) {
    char text[512];
    std::snprintf(text, sizeof(text), format, type.getName());
    raiseScriptException(text);
    return false;
}

} // namespace

ElementComparer::~ElementComparer() {
    if (nested) {
        // Popping comes first, so that the abort reaches the script that was interrupted and not
        // the nested call, which is over. Otherwise that script would carry on with an unfinished
        // result.
        context->PopState();
        if (aborted)
            context->Abort();
    } else if (context) {
        context->Release();
    }
}

bool ElementComparer::requireEquality() const {
    // `opCmp` is enough by itself: where `opEquals` is missing or ambiguous, `equal` looks for a
    // comparison result of 0.
    if (type.isPrimitive() || type.getEqualsMethod().function || type.getCompareMethod().function)
        return true;
    return refuse(type.getEqualsMethod().ambiguous ? "Type '%s' has multiple matching opEquals or opCmp methods"
                                                   : "Type '%s' does not have a matching opEquals or opCmp method",
                  type);
}

bool ElementComparer::requireOrder() const {
    if (type.isPrimitive() || type.getCompareMethod().function)
        return true;
    return refuse(type.getCompareMethod().ambiguous ? "Type '%s' has multiple matching opCmp methods"
                                                    : "Type '%s' does not have a matching opCmp method",
                  type);
}

bool ElementComparer::requireHash() const {
    if (type.isPrimitive() || type.isString() || type.getHashMethod().function)
        return true;
    return refuse("Type '%s' does not have a matching hash method", type);
}

bool ElementComparer::equal(Element a, Element b) {
    if (type.isPrimitive())
        return testNumbers(type.getTypeId(), a, b, [](auto x, auto y) { return x == y; });
    // Handles to the same object are equal without asking its method, and a null on either side
    // never reaches a method.
    if (type.isHandle() && (a.object == b.object || !a.object || !b.object))
        return a.object == b.object;
    if (type.isString())
        return asString(a.object) == asString(b.object);
    if (asIScriptFunction* method = type.getEqualsMethod().function) {
        const std::optional<uint64_t> answer = call(method, a.object, b.object);
        return answer && *answer != 0;
    }
    // A failed call gives an empty optional, which differs from 0 and so counts as unequal.
    return compareObjects(a.object, b.object) == 0;
}

bool ElementComparer::less(Element a, Element b) {
    if (type.isPrimitive())
        return testNumbers(type.getTypeId(), a, b, [](auto x, auto y) { return x < y; });
    // True just for null against an object. Two nulls, or an object against null, give false,
    // which keeps the order strict.
    if (!a.object || !b.object)
        return b.object != nullptr;
    return compareObjects(a.object, b.object).value_or(0) < 0;
}

bool ElementComparer::keysEqual(Element a, Element b) {
    if (type.isPrimitive())
        return testNumbers(type.getTypeId(), a, b,
                           [](auto x, auto y) { return x == y || (std::isnan(x) && std::isnan(y)); });
    return type.isHandle() ? a.object == b.object : equal(a, b);
}

bool ElementComparer::keyLess(Element a, Element b) {
    // Under plain `<`, NaN would be equivalent to every number and upset a sorted search. Here 1
    // is less than NaN, while NaN is less than neither 1 nor NaN.
    if (type.isPrimitive())
        return testNumbers(type.getTypeId(), a, b,
                           [](auto x, auto y) { return x < y || (!std::isnan(x) && std::isnan(y)); });
    return type.isHandle() ? std::less<>()(a.object, b.object) : less(a, b);
}

std::optional<size_t> ElementComparer::keyHash(Element key) {
    if (type.isPrimitive())
        return visitPrimitive(type.getTypeId(), key, [](auto number) -> size_t {
            // `keysEqual` takes all NaNs for one key, so they need one hash whatever their bits.
            return std::isnan(number) ? 0 : std::hash<decltype(number)>()(number);
        });
    if (type.isHandle())
        return std::hash<void*>()(key.object);
    if (type.isString())
        return asString(key.object).hash();
    return call(type.getHashMethod().function, key.object, nullptr);
}

std::vector<uint32_t> ElementComparer::sortedOrder(const std::vector<void*>& slots, bool ascending) {
    // Descending order swaps the operands rather than negating the answer, which would make equal
    // elements "less" than each other and lose their original order.
    const auto before = [&](uint32_t i, uint32_t j) {
        return less(type.load(slots[ascending ? i : j]), type.load(slots[ascending ? j : i]));
    };
    const size_t count = slots.size();
    std::vector<uint32_t> order(count);
    std::vector<uint32_t> merged(count);
    std::iota(order.begin(), order.end(), 0u);
    // The standard sorts run off the end of their range when a comparison contradicts itself. Merging can't.
    for (size_t run = 1; run < count; run *= 2) {
        // The clamp takes care of a short tail. Five slots merge as 1+1, 1+1 and 1 alone, then 2+2
        // and 1 alone, then 4+1; a run without a partner is merged with an empty range, which
        // copies it.
        const auto at = [&](size_t position) { return order.data() + std::min(position, count); };
        for (size_t first = 0; first < count; first += 2 * run)
            std::merge(at(first), at(first + run), at(first + run), at(first + 2 * run), &merged[first], before);
        order.swap(merged);
    }
    return order;
}

std::optional<int> ElementComparer::compareObjects(void* a, void* b) {
    if (type.isString())
        return asString(a).compare(asString(b), true);
    // The 32-bit result was widened without its sign, so -1 arrives as 4294967295 and the casts
    // turn it back into -1.
    if (const std::optional<uint64_t> answer = call(type.getCompareMethod().function, a, b))
        return static_cast<int32_t>(static_cast<uint32_t>(*answer));
    return std::nullopt;
}

std::optional<uint64_t> ElementComparer::call(asIScriptFunction* method, void* object, void* argument) {
    if (!method || aborted)
        return std::nullopt;
    if (!context) {
        asIScriptContext* active = asGetActiveContext();
        // Only a context of the same engine can run the method. Its state is pushed once, at the
        // first call, and popped by the destructor.
        nested = active && active->GetEngine() == &engine && active->PushState() >= 0;
        context = nested ? active : engine.CreateContext();
    }
    if (context->Prepare(method) < 0)
        return std::nullopt;
    const KeepAlive self = type.keepAlive({.object = object});
    const KeepAlive other = type.keepAlive({.object = argument});
    context->SetObject(object);
    if (argument)
        context->SetArgObject(0, argument);
    const int outcome = context->Execute();
    aborted = outcome == asEXECUTION_ABORTED;
    if (const char* text = context->GetExceptionString(); outcome == asEXECUTION_EXCEPTION && text)
        exception = text;
    if (outcome != asEXECUTION_FINISHED)
        return std::nullopt;
    // Read before the objects are let go, since a destructor that runs then may use this context.
    switch (method->GetReturnTypeId()) {
    // `ElementType` lets through just these results: bool for `opEquals`, int for `opCmp`, and
    // uint64 for `hash`, which the default case reads.
    case asTYPEID_BOOL: return context->GetReturnByte();
    case asTYPEID_INT32: return context->GetReturnDWord();
    default: return context->GetReturnQWord();
    }
}

} // namespace Zorvik
