#pragma once

#include "runtime/script/library/ElementType.h"

#include <cstdint>
#include <utility>

namespace Zorvik {

/// One value of any script type, as a dictionary holds it: objects are copied and handles counted.
class DictionaryValue {
public:
    DictionaryValue() = default;
    explicit DictionaryValue(int64_t number);
    explicit DictionaryValue(double number);
    /// `reference` is the address of the number, the handle or the object. An object that can't be copied leaves null.
    DictionaryValue(asIScriptEngine& engine, const void* reference, int typeId);
    DictionaryValue(DictionaryValue&& other) noexcept { swap(other); }
    /// What was held is released last, since its destructor may remove this very value from its dictionary.
    DictionaryValue& operator=(DictionaryValue&& other) noexcept;
    ~DictionaryValue();

    [[nodiscard]] DictionaryValue clone() const;

    /// Stores what `make` returns. Making it may run script code that destroys this value, by removing it from its
    /// dictionary or container or by dropping that: then nothing is stored, what was made is released, and the result
    /// is false. So may letting go of what the value held, which comes after the store: then the result is false too,
    /// since this is gone with what was stored.
    template <class Make>
    [[nodiscard]] bool replace(Make make) {
        const Replacement replacement(*this);
        {
            DictionaryValue made = make();
            if (!replacement.valueLives())
                return false;
            swap(made);
        }
        return replacement.valueLives();
    }

    /// Writes the value to `out` as the type `wanted`, and says whether that could be done.
    ///
    /// - A handle gets the object, or null when it is of another class. An object must be of exactly that type.
    /// - int64 and double take each other, bools and enums. Anything else gives them 0, which counts as success.
    /// - A bool or an enum is converted from another type and written, yet the result is false; scripts rely on both.
    /// - The other number types take only themselves.
    bool get(asIScriptEngine& engine, void* out, int wanted) const;

    /// Tells the garbage collector of the object, if there is one.
    void report() const;

    /// Lets go of what the value held, for a value that its dictionary removed while script code may still reach it.
    /// An assignment to it that is under way counts it as destroyed.
    void retire();

private:
    /// Lasts while a value's successor is made, and learns whether the value is destroyed meanwhile.
    class Replacement {
    public:
        explicit Replacement(const DictionaryValue& value);
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;
        ~Replacement();

        [[nodiscard]] bool valueLives() const { return value != nullptr; }

    private:
        friend DictionaryValue;

        /// Replacements nest when making a value assigns to another.
        static thread_local Replacement* innermost;

        const DictionaryValue* value;
        Replacement* outer;
    };

    void swap(DictionaryValue& other) noexcept;
    /// Tells the replacements under way that this value is gone.
    void endReplacements() const;
    [[nodiscard]] bool getHandle(asIScriptEngine& engine, void** out, int wanted) const;
    [[nodiscard]] int64_t toInteger() const;

    Element value;
    /// Holds a reference. Null unless the value is an object or a handle.
    asITypeInfo* objectType = nullptr;
    int typeId = asTYPEID_VOID;
};

} // namespace Zorvik
