#include "runtime/script/library/ScriptContainer.h"

#include "runtime/script/ScriptClass.h"
#include "runtime/script/library/DictionaryValue.h"

#include <utility>

namespace Zorvik {

namespace {

constexpr asPWORD SUBTYPES_USER_DATA = 1000;

} // namespace

ScriptContainer::Walk::Walk(const ScriptContainer& container, Loans loans)
    : Hold(container, loans), ElementComparer(*container.type->GetEngine(), container.elementType()),
      container(container), outer(std::exchange(container.walk, this)) {}

ScriptContainer::Walk::~Walk() {
    container.walk = outer;
}

ScriptContainer::Hold::Hold(const ScriptContainer& container) : Hold(container, Loans::Settle) {}

ScriptContainer::Hold::Hold(const ScriptContainer& container, Loans loans) {
    const auto isInert = [](const ElementType& type) { return type.isPrimitive() || type.isString(); };
    if (!isInert(container.elementType()) || !isInert(container.mappedType())) {
        held = &container;
        held->addRef();
    }
    // What a container whose elements have no script code lent runs none as it goes.
    if (loans == Loans::Settle)
        container.settle();
}

ScriptContainer::Hold::~Hold() {
    if (held)
        held->release();
}

void ScriptContainer::installCleanup(asIScriptEngine& engine) {
    engine.SetTypeInfoUserDataCleanupCallback(
        [](asITypeInfo* discarded) { delete static_cast<Subtypes*>(discarded->GetUserData(SUBTYPES_USER_DATA)); },
        SUBTYPES_USER_DATA);
}

ScriptContainer::ScriptContainer(asITypeInfo& type) : type(&type), subtypes(subtypesOf(type)) {
    type.AddRef();
}

ScriptContainer::~ScriptContainer() {
    settleAll();
    type->Release();
}

void* ScriptContainer::lend(const ElementType& type, void* slot) const {
    const Element element = type.load(slot);
    const LoanDepth depth = type.isObject() ? LoanDepth::here() : LoanDepth{};
    // Other objects held by value have no count of references, and the container owns them until it lets go.
    const bool counted = type.isHandle() || type.isScriptClass();
    if (element.object && (counted || depth.context)) {
        if (lent.type)
            moreLent.push_back(lent);
        lent = {&type, element, depth, counted};
        if (counted)
            type.addRef(element);
    }
    return type.valueIn(slot);
}

void ScriptContainer::releaseElement(const ElementType& type, Element element) const {
    if (lent.type && type.isObject() && !type.isScriptClass() && element.object) {
        const auto takeOver = [&](Loan& loan) {
            if (loan.owned || loan.element.object != element.object)
                return false;
            // A loan that has ended mustn't take over an object that comes later at the same address.
            if (mayGo(loan, false))
                loan.element.object = nullptr;
            else
                loan.owned = true;
            return loan.owned;
        };
        bool taken = takeOver(lent);
        for (auto loan = moreLent.begin(); !taken && loan != moreLent.end(); ++loan)
            taken = takeOver(*loan);
        // A dictionary value is kept empty, as its dictionary keeps one, so that an assignment to it stores nothing.
        if (taken && type.isDictionaryValue())
            static_cast<DictionaryValue*>(element.object)->retire();
        if (taken)
            return;
    }
    type.release(element);
}

void ScriptContainer::endLoan(const Loan& loan) {
    if (loan.owned)
        loan.type->release(loan.element);
}

bool ScriptContainer::mayGo(const Loan& loan, bool all) {
    return all || loan.depth.ended();
}

std::optional<ScriptContainer::Loan> ScriptContainer::takeSettled(bool all) const {
    if (lent.type && mayGo(lent, all)) {
        const Loan loan = std::exchange(lent, {});
        if (!moreLent.empty()) {
            lent = moreLent.back();
            moreLent.pop_back();
        }
        return loan;
    }
    for (auto loan = moreLent.rbegin(); loan != moreLent.rend(); ++loan) {
        if (mayGo(*loan, all)) {
            const Loan taken = *loan;
            moreLent.erase(std::next(loan).base());
            return taken;
        }
    }
    return std::nullopt;
}

void ScriptContainer::settleLoans(bool all) const {
    // Letting go may run script code that lends more.
    while (const std::optional<Loan> loan = takeSettled(all))
        endLoan(*loan);
}

void ScriptContainer::reportLent() const {
    if (lent.type && lent.owned)
        lent.type->report(lent.element);
    for (const Loan& loan : moreLent)
        if (loan.owned)
            loan.type->report(loan.element);
}

bool ScriptContainer::mayChange() const {
    if (walk)
        raiseScriptException("A container cannot be changed while its elements are compared or copied");
    return !walk;
}

bool ScriptContainer::raising() {
    const asIScriptContext* context = asGetActiveContext();
    return context && context->GetState() == asEXECUTION_EXCEPTION;
}

bool ScriptContainer::checkIndex(uint64_t index, uint64_t limit) {
    if (index >= limit)
        raiseScriptException("Index out of bounds");
    return index < limit;
}

void ScriptContainer::sortSlots(const std::vector<void*>& slots, bool ascending) {
    if (!mayChange())
        return;
    const std::vector<uint32_t> order = Walk(*this).sortedOrder(slots, ascending);
    std::vector<Element> sorted;
    sorted.reserve(order.size());
    for (const uint32_t position : order)
        sorted.push_back(elementType().load(slots[position]));
    for (size_t i = 0; i < slots.size(); ++i)
        elementType().store(slots[i], sorted[i]);
}

asITypeInfo* ScriptContainer::resultTypeOf(const char* method) const {
    return type->GetEngine()->GetTypeInfoById(type->GetMethodByName(method)->GetReturnTypeId());
}

const ScriptContainer::Subtypes* ScriptContainer::subtypesOf(asITypeInfo& type) {
    if (const void* cached = type.GetUserData(SUBTYPES_USER_DATA))
        return static_cast<const Subtypes*>(cached);

    asIScriptEngine& engine = *type.GetEngine();
    const int secondId = type.GetSubTypeCount() > 1 ? type.GetSubTypeId(1) : asTYPEID_VOID;
    const Subtypes found{{engine, type.GetSubTypeId(0)}, {engine, secondId}};
    asAcquireExclusiveLock();
    if (!type.GetUserData(SUBTYPES_USER_DATA))
        type.SetUserData(new Subtypes(found), SUBTYPES_USER_DATA);
    asReleaseExclusiveLock();
    return static_cast<const Subtypes*>(type.GetUserData(SUBTYPES_USER_DATA));
}

bool ScriptContainer::announce() {
    if (raising()) {
        release();
        return false;
    }
    if (type->GetFlags() & asOBJ_GC)
        type->GetEngine()->NotifyGarbageCollectorOfNewObject(this, type);
    return true;
}

} // namespace Zorvik
