#pragma once

#include "runtime/script/library/ElementType.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zorvik {

/// Compares elements for the length of one search or sort. Objects are compared by their script methods, in a call
/// nested in the running script; a method that fails counts as "not equal" and "not less".
class ElementComparer {
public:
    ElementComparer(asIScriptEngine& engine, const ElementType& type) : engine(engine), type(type) {}
    ElementComparer(const ElementComparer&) = delete;
    ElementComparer& operator=(const ElementComparer&) = delete;
    ~ElementComparer();

    /// These raise a script exception and return false when the type lacks the methods that the job needs.
    [[nodiscard]] bool requireEquality() const;
    [[nodiscard]] bool requireOrder() const;
    [[nodiscard]] bool requireHash() const;

    /// Handles are compared by the objects they refer to. Null equals only null, and sorts first.
    [[nodiscard]] bool equal(Element a, Element b);
    [[nodiscard]] bool less(Element a, Element b);

    /// Keys differ from values in that handles are compared by identity, and NaN is one key that sorts last.
    [[nodiscard]] bool keysEqual(Element a, Element b);
    [[nodiscard]] bool keyLess(Element a, Element b);
    /// Nothing when the hash method didn't finish. Its exception is then in `failure`.
    [[nodiscard]] std::optional<size_t> keyHash(Element key);
    /// The text of the last exception that a method raised, or empty.
    [[nodiscard]] const std::string& failure() const { return exception; }

    /// The positions of the slots in the stable sorted order of their elements. The slots are only read, so the
    /// container stays whole while script code runs, whatever that code answers.
    [[nodiscard]] std::vector<uint32_t> sortedOrder(const std::vector<void*>& slots, bool ascending);

private:
    [[nodiscard]] std::optional<int> compareObjects(void* a, void* b);
    /// The method's result, or nothing when it didn't run to its end. The objects are kept alive meanwhile.
    std::optional<uint64_t> call(asIScriptFunction* method, void* object, void* argument);

    asIScriptEngine& engine;
    const ElementType& type;
    asIScriptContext* context = nullptr;
    bool nested = false;
    bool aborted = false;
    std::string exception;
};

} // namespace Zorvik
