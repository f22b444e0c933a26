#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/ContainerBindings.h"
#include "runtime/script/library/InitList.h"

#include <map>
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
            filling = table->adopt(key, table->mappedType().take(entries)) != nullptr;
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
                    copies.emplace_back(elementType().copy(key), mappedType().copy(value));
            }
            previous = takeEntries();
            for (const auto& [key, value] : copies)
                adopt(key, value);
        }
        releaseAll(previous);
        return *this;
    }

    [[nodiscard]] uint32_t size() const { return static_cast<uint32_t>(store.size()); }
    [[nodiscard]] bool empty() const { return store.empty(); }
    [[nodiscard]] bool contains(const void* key) const {
        const Hold hold(*this);
        return locate(key) != store.end();
    }

    /// False when the set holds the key already.
    bool insertKey(const void* key) {
        const Hold hold(*this);
        return !contains(key) && adopt(copyKey(key), Element{});
    }

    void insert(const void* key, const void* value) {
        const Hold hold(*this);
        adopt(copyKey(key), mappedType().copy(mappedType().borrow(value)));
    }

    bool erase(const void* key) {
        const Hold hold(*this);
        const auto entry = locate(key);
        if (entry == store.end() || !mayChange())
            return false;
        const auto [removedKey, removedValue] = *entry;
        {
            const Walk walk(*this); // Unlinking an entry may hash its neighbour's key.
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
        const Walk walk(*this); // Through the copy of the value as well.
        const auto entry = locate(key);
        if (entry == store.end())
            return false;
        mappedType().assign(value, entry->second);
        return true;
    }

    [[nodiscard]] void* at(const void* key) const {
        const auto entry = locate(key);
        if (entry != store.end())
            return mappedType().valueIn(&entry->second);
        raiseScriptException("Invalid access to non-existing value");
        return nullptr;
    }

    [[nodiscard]] void* atOrInsert(const void* key) {
        const auto entry = locate(key);
        const Element* value = entry != store.end() ? &entry->second : adopt(copyKey(key), mappedType().create());
        return value ? mappedType().valueIn(value) : nullptr;
    }

    [[nodiscard]] Owned<CScriptArray> keys() const { return toArray("keys", true); }
    [[nodiscard]] Owned<CScriptArray> values() const { return toArray("values", getType()->GetSubTypeCount() == 1); }

    void enumReferences(asIScriptEngine*) {
        for (const auto& [key, value] : store) {
            elementType().report(key);
            mappedType().report(value);
        }
    }
    void releaseReferences(asIScriptEngine*) { clear(); }

private:
    /// The store's order, or else its hash and its equality. Works only during a walk.
    struct KeyRules {
        size_t operator()(Element key) const { return table->currentWalk().keyHash(key); }
        bool operator()(Element a, Element b) const {
            return LOOKUP == Lookup::Ordered ? table->currentWalk().keyLess(a, b)
                                             : table->currentWalk().keysEqual(a, b);
        }

        const ScriptTable* table;
    };

    using Store = std::conditional_t<LOOKUP == Lookup::Ordered, std::map<Element, Element, KeyRules>,
                                     std::unordered_map<Element, Element, KeyRules, KeyRules>>;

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

    [[nodiscard]] typename Store::const_iterator locate(const void* key) const {
        const Walk walk(*this);
        return requireKeyMethods(walk) ? store.find(elementType().borrow(key)) : store.end();
    }

    [[nodiscard]] std::optional<Element> copyKey(const void* key) const {
        return elementType().copy(elementType().borrow(key));
    }

    /// Adds the entry, or replaces the value of an equal key. Takes over both references, also when it fails.
    /// Returns where the value is kept, or null on failure.
    const Element* adopt(std::optional<Element> key, std::optional<Element> value) {
        Element spareKey = key.value_or(Element{});
        Element spareValue = value.value_or(Element{});
        const Element* stored = nullptr;
        if (key && value && mayChange()) {
            const Walk walk(*this);
            if (requireKeyMethods(walk)) {
                const auto [entry, inserted] = store.try_emplace(*key);
                if (inserted)
                    spareKey = {};
                std::swap(entry->second, spareValue);
                stored = &entry->second;
            }
        }
        releaseEntry(spareKey, spareValue);
        return stored;
    }

    [[nodiscard]] Owned<CScriptArray> toArray(const char* method, bool ofKeys) const {
        const Walk walk(*this);
        std::vector<Element> elements;
        elements.reserve(store.size());
        for (const auto& [key, value] : store)
            elements.push_back(ofKeys ? key : value);
        return {CScriptArray::createCopies(resultTypeOf(method), elements)};
    }

    void releaseEntry(Element key, Element value) const {
        elementType().release(key);
        mappedType().release(value);
    }

    void releaseAll(const Store& entries) const {
        for (const auto& [key, value] : entries)
            releaseEntry(key, value);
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
