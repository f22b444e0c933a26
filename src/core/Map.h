#pragma once

#include "core/Array.h"
#include "core/String.h"

namespace Zorvik {

template <class A, class B>
struct zPair {
    A first;
    B second;

    bool operator==(const zPair&) const = default;
};

/// A map's functor compares two keys three ways.
template <class K, class V>
struct MapSortFunctor : DefaultSortFunctor<K> {};

template <class V>
struct MapSortFunctor<String, V> {
    int operator()(const String& a, const String& b) const { return a.compare(b); }
};

/// For file names and extensions: keys that differ only in case are one key.
template <class V>
struct FoldCaseStringMapSortFunctor {
    int operator()(const String& a, const String& b) const { return a.compare(b, false); }
};

namespace Detail {

template <class KeyFunctor>
struct ByKey {
    template <class Pair>
    int operator()(const Pair& a, const Pair& b) const {
        return KeyFunctor{}(a.first, b.first);
    }
};

} // namespace Detail

/// An array of pairs that is put into key order lazily: a new key stays at the end until the next `insert`,
/// `operator[]` or `sort`. Those three move pairs, so they invalidate indices and references; searches don't.
template <class K, class V, class SortFunctor = MapSortFunctor<K, V>, class Traits = DefArrayTraits<zPair<K, V>>>
class Map : public Array<zPair<K, V>, Detail::ByKey<SortFunctor>, Traits> {
    using Base = Array<zPair<K, V>, Detail::ByKey<SortFunctor>, Traits>;
    using Order = typename Base::Order;

public:
    using Pair = zPair<K, V>;

    Map() = default;
    explicit Map(const Traits& traits) : Base(traits) {}
    Map(std::initializer_list<Pair> pairs) {
        for (const Pair& pair : pairs)
            insert(pair.first, pair.second);
    }

    /// A key that is present gets the new value.
    Pair& insert(K key, V value) {
        sort();
        const uint32_t index = find(key);
        if (index == this->count())
            return addNew(std::move(key), std::move(value));
        Pair& pair = this->data()[index];
        pair = Pair{std::move(key), std::move(value)};
        return pair;
    }

    /// An absent key is added with a default value.
    V& operator[](const K& key) {
        if (this->order != Order::Sorted) {
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the sort may move the key itself.
            const K copy = key;
            sort();
            return (*this)[copy];
        }
        V* value = get(key);
        return value ? *value : addNew(key, V()).second;
    }

    /// The key's index, or `count()`.
    [[nodiscard]] uint32_t find(const K& key) const { return this->search(comparisonWith(key)); }
    [[nodiscard]] bool contains(const K& key) const { return find(key) < this->count(); }

    /// The key's value, or null.
    [[nodiscard]] V* get(const K& key) {
        const uint32_t index = find(key);
        return index < this->count() ? &this->data()[index].second : nullptr;
    }
    [[nodiscard]] const V* get(const K& key) const { return const_cast<Map*>(this)->get(key); }

    /// A bad index logs an error and yields a default that is no part of the map.
    [[nodiscard]] V& valueAt(uint32_t index) { return pairAt(index).second; }
    [[nodiscard]] const V& valueAt(uint32_t index) const { return const_cast<Map*>(this)->pairAt(index).second; }
    [[nodiscard]] const K& keyAt(uint32_t index) const { return const_cast<Map*>(this)->pairAt(index).first; }

    bool remove(const K& key, bool shrink = true) { return this->removeFound(find(key), shrink); }

    using Base::sort;

    /// Costs nothing when the pairs are in order already.
    void sort() {
        if (this->order == Order::SortedButLast && !this->isEmpty())
            placeLast();
        else if (this->order != Order::Sorted)
            Base::sort();
    }

private:
    static auto comparisonWith(const K& key) {
        return [&key](const Pair& pair) { return SortFunctor{}(pair.first, key); };
    }

    Pair& pairAt(uint32_t index) {
        if (index < this->count()) [[likely]]
            return this->data()[index];
        Detail::reportMapIndex();
        return Detail::spareElement<Pair>();
    }

    Pair& addNew(K key, V value) {
        const uint32_t index = this->add(Pair{std::move(key), std::move(value)});
        this->order = Order::SortedButLast;
        return index < this->count() ? this->data()[index] : Detail::spareElement<Pair>();
    }

    void placeLast() {
        Pair pair = std::move(this->last());
        Pair* place = this->data() + this->lowerBound(this->count() - 1, comparisonWith(pair.first));
        std::move_backward(place, this->end() - 1, this->end());
        *place = std::move(pair);
        this->order = Order::Sorted;
    }
};

template <class V>
using FoldCaseMap = Map<String, V, FoldCaseStringMapSortFunctor<V>>;

} // namespace Zorvik
