#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/ContainerBindings.h"
#include "runtime/script/library/InitList.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zorvik {

namespace {

enum class Lookup { Ordered, Hashed };

/// The object behind the sets and maps. A set is a map whose values hold nothing.
template <Lookup LOOKUP>
class ScriptTable final : public ScriptContainer {
public:
    static ScriptTable* create(asITypeInfo* type) { return publish(new ScriptTable(*type)); }

    static ScriptTable* createFromList(asITypeInfo* type, void* list) {
        auto* table = new ScriptTable(*type);
        InitList entries(list);
        const auto length = entries.read<uint32_t>();
        bool filling = true;
        for (uint32_t i = 0; filling && i < length; ++i) {
            const std::optional<Element> key = table->elementType().take(entries);
            filling = table->adopt(key, table->mappedType().take(entries), Present::Replace).done;
        }
        return publish(table);
    }

    ScriptTable& assign(const ScriptTable& other) {
        const Hold hold(*this);
        if (&other == this || !mayChange())
            return *this;
        Store previous = emptyStore();
        {
            const Walk source(other);
            std::vector<std::pair<std::optional<Element>, std::optional<Element>>> copies;
            copies.reserve(other.store.size());
            {
                const Walk target(*this);
                for (const auto& [key, value] : other.store)
                    copies.emplace_back(elementType().copy(keyOf(key)), mappedType().copy(value));
            }
            previous = takeEntries();
            for (const auto& [key, value] : copies)
                adopt(key, value, Present::Replace);
        }
        releaseAll(previous);
        return *this;
    }

    [[nodiscard]] uint32_t size() const { return static_cast<uint32_t>(store.size()); }
    [[nodiscard]] bool empty() const { return store.empty(); }
    [[nodiscard]] bool contains(const void* key) const {
        const Hold hold(*this, Loans::EndHold);
        return locate(key) != store.end();
    }

    /// False when the set holds the key already.
    bool insertKey(const void* key) {
        const Hold hold(*this);
        return !contains(key) && !raising() && adopt(copyKey(key), Element{}, Present::Replace).done;
    }

    void insert(const void* key, const void* value) {
        const Hold hold(*this);
        adopt(copyKey(key), mappedType().copy(mappedType().borrow(value)), Present::Replace);
    }

    bool erase(const void* key) {
        const Hold hold(*this);
        const auto entry = locate(key);
        if (entry == store.end() || !mayChange())
            return false;
        const Element removedKey = keyOf(entry->first);
        const Element removedValue = entry->second;
        {
            const Walk walk(*this); // Unlinking an entry may compare keys.
            store.erase(entry);
        }
        releaseEntry(removedKey, removedValue);
        return true;
    }

    void clear() {
        const Hold hold(*this);
        if (mayChange())
            releaseAll(takeEntries());
    }

    bool find(const void* key, void* value) const {
        const Walk walk(*this, Loans::EndHold); // Through the copy of the value as well.
        const auto entry = locate(key);
        if (entry == store.end())
            return false;
        mappedType().assign(value, entry->second);
        return true;
    }

    [[nodiscard]] void* at(const void* key) const {
        if (!settleBeforeLending())
            return nullptr;
        const Hold hold(*this, Loans::EndHold);
        const auto entry = locate(key);
        if (entry != store.end())
            return lend(mappedType(), const_cast<Element*>(&entry->second), Access::Read);
        raiseScriptException("Invalid access to non-existing value");
        return nullptr;
    }

    [[nodiscard]] void* atOrInsert(const void* key) {
        if (!settleBeforeLending())
            return nullptr;
        const Hold hold(*this, Loans::EndHold);
        const KeepAlive wanted = elementType().keepAlive(elementType().borrow(key));
        auto entry = locate(key);
        if (entry == store.end() && raising())
            return nullptr;
        if (entry == store.end()) {
            const Adopted adopted = adopt(copyKey(key), mappedType().create(), Present::Keep);
            if (adopted.value)
                return lend(mappedType(), adopted.value, Access::Write);
            if (!adopted.done)
                return nullptr;
            // Copying the key inserted it, and what was let go then may have erased it again.
            entry = locate(key);
            if (entry == store.end()) {
                raiseScriptException("The element was removed while it was made");
                return nullptr;
            }
        }
        return lend(mappedType(), const_cast<Element*>(&entry->second), Access::Write);
    }

    [[nodiscard]] Owned<CScriptArray> keys() const { return toArray("keys", true); }
    [[nodiscard]] Owned<CScriptArray> values() const { return toArray("values", getType()->GetSubTypeCount() == 1); }

    void enumReferences(asIScriptEngine*) {
        for (const auto& [key, value] : store) {
            elementType().report(keyOf(key));
            mappedType().report(value);
        }
    }
    void releaseReferences(asIScriptEngine*) { clear(); }

private:
    /// A key of a hashed store with its hash, which is worked out once, before the key is looked up or stored. So the
    /// store runs no hash method, and one that fails fails the operation that asked for it.
    struct HashedKey {
        Element key;
        size_t hash;
    };

    using StoredKey = std::conditional_t<LOOKUP == Lookup::Ordered, Element, HashedKey>;

    static Element keyOf(const StoredKey& key) {
        if constexpr (LOOKUP == Lookup::Ordered)
            return key;
        else
            return key.key;
    }

    /// The store's order, or else its hash and its equality. Comparing works only during a walk.
    struct KeyRules {
        size_t operator()(const HashedKey& key) const { return key.hash; }
        bool operator()(const StoredKey& a, const StoredKey& b) const {
            if constexpr (LOOKUP == Lookup::Ordered)
                return table->currentWalk().keyLess(a, b);
            else
                return a.hash == b.hash && table->currentWalk().keysEqual(a.key, b.key);
        }

        const ScriptTable* table;
    };

    using Store = std::conditional_t<LOOKUP == Lookup::Ordered, std::map<Element, Element, KeyRules>,
                                     std::unordered_map<HashedKey, Element, KeyRules, KeyRules>>;

    /// What `adopt` does with the value of a key that is there already.
    enum class Present { Replace, Keep };

    struct Adopted {
        bool done = false;
        /// Where the value is kept, unless what `adopt` let go may have run script code.
        Element* value = nullptr;
    };

    explicit ScriptTable(asITypeInfo& type) : ScriptContainer(type), store(emptyStore()) {}
    ~ScriptTable() override { releaseAll(store); }

    [[nodiscard]] Store emptyStore() const {
        if constexpr (LOOKUP == Lookup::Ordered)
            return Store(KeyRules{this});
        else
            return Store(0, KeyRules{this}, KeyRules{this});
    }

    [[nodiscard]] Store takeEntries() { return std::exchange(store, emptyStore()); }

    [[nodiscard]] bool requireKeyMethods(const Walk& walk) const {
        if (!elementType().isObject())
            return true;
        return LOOKUP == Lookup::Ordered ? walk.requireOrder() : walk.requireEquality() && walk.requireHash();
    }

    /// The key as the store keeps it. Nothing once a script exception is raised, by a hash method among others.
    [[nodiscard]] std::optional<StoredKey> storedKey(Element key) const {
        std::optional<size_t> hash;
        std::string failure;
        {
            Walk walk(*this);
            if (!requireKeyMethods(walk))
                return std::nullopt;
            if constexpr (LOOKUP == Lookup::Ordered)
                return key;
            else if (!(hash = walk.keyHash(key)))
                failure = walk.failure();
        }
        if constexpr (LOOKUP == Lookup::Hashed)
            if (hash)
                return HashedKey{key, *hash};
        // When the method was aborted instead, the abort goes on once the walk is over.
        if (!failure.empty())
            raiseScriptException(failure.c_str());
        return std::nullopt;
    }

    [[nodiscard]] typename Store::const_iterator locate(const void* key) const {
        const std::optional<StoredKey> stored = storedKey(elementType().borrow(key));
        if (!stored)
            return store.end();
        const Walk walk(*this);
        return store.find(*stored);
    }

    [[nodiscard]] std::optional<Element> copyKey(const void* key) const {
        return elementType().copy(elementType().borrow(key));
    }

    /// Adds the entry, or else deals with the value of an equal key as `present` says. Takes over both references,
    /// also when it fails.
    Adopted adopt(std::optional<Element> key, std::optional<Element> value, Present present) {
        Element spareKey = key.value_or(Element{});
        Element spareValue = value.value_or(Element{});
        Adopted adopted;
        if (key && value && mayChange()) {
            if (const std::optional<StoredKey> stored = storedKey(*key)) {
                const Walk walk(*this);
                const auto [entry, inserted] = store.try_emplace(*stored);
                if (inserted) {
                    spareKey = {};
                    adopted.value = &entry->second;
                }
                if (inserted || present == Present::Replace)
                    std::swap(entry->second, spareValue);
                adopted.done = true;
            }
        }
        // A fresh entry leaves nothing to let go, so nothing can take it away.
        releaseEntry(spareKey, spareValue);
        return adopted;
    }

    [[nodiscard]] Owned<CScriptArray> toArray(const char* method, bool ofKeys) const {
        const Walk walk(*this, Loans::EndHold);
        std::vector<Element> elements;
        elements.reserve(store.size());
        for (const auto& [key, value] : store)
            elements.push_back(ofKeys ? keyOf(key) : value);
        return {CScriptArray::createCopies(resultTypeOf(method), elements)};
    }

    void releaseEntry(Element key, Element value) const {
        releaseElement(elementType(), key);
        releaseElement(mappedType(), value);
    }

    void releaseAll(const Store& entries) const {
        for (const auto& [key, value] : entries)
            releaseEntry(keyOf(key), value);
    }

    Store store;
};

template <Lookup LOOKUP>
void registerSet(asIScriptEngine& engine, const std::string& name) {
    using Table = ScriptTable<LOOKUP>;
    registerContainer<Table>(engine, name, ContainerKind::Values)
        .method("bool insert(const T&in)", &Table::insertKey)
        .method("bool erase(const T&in)", &Table::erase);
}

template <Lookup LOOKUP>
void registerMap(asIScriptEngine& engine, const std::string& name) {
    using Table = ScriptTable<LOOKUP>;
    registerContainer<Table>(engine, name, ContainerKind::Pairs)
        .method("void insert(const K&in, const V&in)", &Table::insert)
        .method("bool erase(const K&in)", &Table::erase)
        .method("bool find(const K&in, V&out) const", &Table::find)
        .method("V& opIndex(const K&in)", &Table::atOrInsert)
        .method("const V& opIndex(const K&in) const", &Table::at)
        .method("Array<K>@ keys() const", &Table::keys);
}

} // namespace

void registerScriptTables(asIScriptEngine& engine) {
    registerSet<Lookup::Ordered>(engine, "Set");
    registerSet<Lookup::Hashed>(engine, "Unordered_set");
    registerMap<Lookup::Ordered>(engine, "Map");
    registerMap<Lookup::Hashed>(engine, "Unordered_map");
}

} // namespace Zorvik
