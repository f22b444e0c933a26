#pragma once

#include "core/String.h"
#include "runtime/script/NativeSignature.h"
#include "runtime/script/library/DictionaryValue.h"
#include "runtime/script/library/KeepAlive.h"
#include "runtime/script/library/ScriptCounted.h"

#include <cstdint>
#include <unordered_map>

namespace Zorvik {

class CScriptArray;

/// The object behind the script type `Dictionary`: values of any type by case-sensitive name, in no order.
/// Script thread only.
///
/// Copying a dictionary runs the script methods that copy its objects, which may reach any dictionary. The one that is
/// copied can't gain or lose entries meanwhile: a method that tries raises a script exception, and the copy goes on
/// with the entries as they were. Its values may be replaced, and the copy takes each as it finds it.
///
/// Storing an object copies it too, and that copy may change the dictionary or drop it. `set` keeps the dictionary
/// alive and looks the key up once the copy is made. Assigning to a value that indexing returned stores nothing when
/// the copy removes that value, by deleting its key, emptying or replacing the dictionary or dropping it: the
/// assignment raises a script exception instead.
///
/// The script engine reads the value that indexing or an assignment returned after it has let go of the arguments, and
/// their destructors may remove the value too. So a value that is removed while what indexing lent may be in use is
/// kept, empty, until the statement that borrowed it is over (see `Lending`).
class CScriptDictionary final : public ScriptCounted {
public:
    /// The factories return a dictionary with one reference, which the garbage collector knows of.
    [[nodiscard]] static CScriptDictionary* create(asIScriptEngine& engine);
    /// Integers are stored as int64 and floats as double. The last pair of a key counts.
    [[nodiscard]] static CScriptDictionary* createFromList(asIScriptEngine& engine, void* list);

    CScriptDictionary& assign(const CScriptDictionary& other);

    void set(const String& key, const void* reference, int typeId);
    /// False for an absent key; otherwise as `DictionaryValue::get`.
    bool get(const String& key, void* out, int typeId) const;

    /// Adds an empty value for an absent key.
    [[nodiscard]] DictionaryValue* atOrInsert(const String& key);
    /// Raises a script exception and returns null for an absent key.
    [[nodiscard]] const DictionaryValue* at(const String& key) const;

    [[nodiscard]] bool exists(const String& key) const { return entries.contains(key); }
    [[nodiscard]] bool isEmpty() const { return entries.empty(); }
    [[nodiscard]] uint32_t getSize() const { return static_cast<uint32_t>(entries.size()); }
    [[nodiscard]] Owned<CScriptArray> getKeys() const;

    bool remove(const String& key);
    void deleteAll();

    void enumReferences(asIScriptEngine*);
    void releaseReferences(asIScriptEngine*) { deleteAll(); }

private:
    struct KeyHash {
        size_t operator()(const String& key) const { return key.hash(); }
    };

    /// A value's destructor may use the dictionary, so values are taken out of the map before they are destroyed.
    using Entries = std::unordered_map<String, DictionaryValue, KeyHash>;

    /// Keeps the dictionary alive while script code runs, which may drop every other reference to it.
    class Hold {
    public:
        explicit Hold(const CScriptDictionary& dictionary);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    protected:
        const CScriptDictionary& dictionary;
    };

    /// Lasts while the dictionary is copied, and keeps it alive.
    class Walk : Hold {
    public:
        explicit Walk(const CScriptDictionary& dictionary);
        ~Walk();
    };

    explicit CScriptDictionary(asIScriptEngine& engine) : engine(engine) {}
    ~CScriptDictionary() override = default;

    /// Raises a script exception and returns false while the dictionary is copied.
    [[nodiscard]] bool mayChange() const;

    [[nodiscard]] const DictionaryValue* lend(const DictionaryValue& value) const {
        loan.take();
        return &value;
    }
    /// An entry that was taken out while what the dictionary lent may be in use.
    struct RetiredEntry;
    /// Destroys an entry that was taken out of the dictionary, or else, while what the dictionary lent may be in use,
    /// releases its value and keeps it until the loans end.
    void retire(Entries::node_type entry) const;
    /// `retire` for the entries that were taken out all at once.
    void retireAll(Entries& removed) const;

    asIScriptEngine& engine;
    Entries entries;
    mutable uint32_t walks = 0;
    mutable Lending::Loan loan;
};

} // namespace Zorvik
