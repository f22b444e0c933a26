#pragma once

#include "core/Memory.h"
#include "core/zRefBase.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace Zorvik {

namespace Detail {

[[gnu::cold]] void reportArrayIndex();
[[gnu::cold]] void reportMapIndex();
[[gnu::cold]] void reportArrayOutOfMemory();
[[noreturn]] void stopWithoutElement();

/// What a container hands out in place of an element that it doesn't have.
template <class T>
[[gnu::cold, gnu::noinline]] T& spareElement() {
    if constexpr (requires(T & spare) { spare = T(); }) {
        thread_local T spare = T();
        spare = T();
        return spare;
    } else {
        stopWithoutElement();
    }
}

/// Stays within the range even when `compare` is no true ordering, as with a NaN key.
template <class T, class Compare>
void quickSort(T* first, T* last, Compare& compare) {
    constexpr ptrdiff_t SHORT_RANGE = 12;
    while (last - first > SHORT_RANGE) {
        std::swap(*first, first[(last - first) / 2]);
        T* low = first + 1;
        T* high = last - 1;
        // Both scans stop at keys equal to the pivot, which splits runs of equal keys evenly.
        while (true) {
            while (low <= high && compare(*low, *first) < 0)
                ++low;
            while (low <= high && compare(*first, *high) < 0)
                --high;
            if (low >= high)
                break;
            std::swap(*low++, *high--);
        }
        if (high != first)
            std::swap(*first, *high);
        if (high - first < last - high) {
            quickSort(first, high, compare);
            first = high + 1;
        } else {
            quickSort(high + 1, last, compare);
            last = high;
        }
    }
    for (T* next = first; next != last; ++next)
        for (T* at = next; at != first && compare(at[0], at[-1]) < 0; --at)
            std::swap(at[0], at[-1]);
}

} // namespace Detail

/// Sort functors compare three ways: negative, 0 or positive.
template <class T>
struct DefaultSortFunctor {
    int operator()(const T& a, const T& b) const requires requires { a < b; }
    { return a < b ? -1 : b < a ? 1 : 0; }
};

/// Where an array's buffer comes from. Traits may have state: copies of an array share it, and it moves with the
/// buffer. `reallocate` is optional and used only for trivially copyable elements. Null means failure.
template <class T>
struct DefArrayTraits {
    T* allocate(uint32_t capacity) { return static_cast<T*>(engineMalloc(bytesFor<T>(capacity))); }
    T* reallocate(T* buffer, uint32_t oldCapacity, uint32_t capacity) {
        return static_cast<T*>(engineRealloc(buffer, bytesFor<T>(oldCapacity), bytesFor<T>(capacity)));
    }
    void free(T* buffer) { engineFree(buffer); }
};

/// The engine's growable sequence. Searches answer `count()` for "not found".
///
/// An array counts as sorted from `sort` until the next addition. While it does, searches go by halves and removal
/// keeps the order; otherwise **removal moves the last element into the hole**. `removeIf` always keeps the order.
template <class T, class SortFunctor = DefaultSortFunctor<T>, class Traits = DefArrayTraits<T>>
class Array : public zRefBase {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr uint32_t MIN_CAPACITY = 10;

    Array() = default;
    explicit Array(const Traits& traits) : traits(traits) {}
    Array(std::initializer_list<T> values) { append({values.begin(), values.size()}); }
    explicit Array(std::span<const T> values) { append(values); }

    /// The copy is exactly as large as it needs to be.
    Array(const Array& other) : zRefBase(), traits(other.traits) { *this = other; }
    Array(Array&& other) noexcept : traits(other.traits) { swap(other); }

    ~Array() override { setCapacity(0); }

    /// Keeps the buffer if it is large enough.
    Array& operator=(const Array& other) {
        if (this == &other)
            return *this;
        truncate(0);
        if (reserve(other.used))
            append(other.span());
        growth = other.growth;
        order = used == other.used ? other.order : Order::Sorted;
        noShrink = other.noShrink;
        return *this;
    }

    Array& operator=(Array&& other) noexcept {
        Array(std::move(other)).swap(*this);
        return *this;
    }

    void swap(Array& other) noexcept {
        std::swap(traits, other.traits);
        std::swap(elements, other.elements);
        std::swap(room, other.room);
        std::swap(used, other.used);
        std::swap(growth, other.growth);
        std::swap(order, other.order);
        std::swap(noShrink, other.noShrink);
    }

    [[nodiscard]] uint32_t count() const { return used; }
    [[nodiscard]] uint32_t capacity() const { return room; }
    [[nodiscard]] bool isEmpty() const { return used == 0; }
    [[nodiscard]] bool isSorted() const { return order == Order::Sorted || order == Order::Foreign; }

    void setGrowth(float factor) { growth = factor; }
    /// Makes removals and `clear` keep the buffer, for a list that is refilled every frame.
    void setNoShrink(bool keepBuffer) { noShrink = keepBuffer; }

    /// A bad index logs an error and yields a default element that is no part of the array.
    T& operator[](uint32_t index) {
        if (index < used) [[likely]]
            return elements[index];
        Detail::reportArrayIndex();
        return Detail::spareElement<T>();
    }
    const T& operator[](uint32_t index) const { return const_cast<Array&>(*this)[index]; }

    [[nodiscard]] T& last() { return (*this)[used - 1]; }
    [[nodiscard]] const T& last() const { return (*this)[used - 1]; }

    [[nodiscard]] T* data() { return elements; }
    [[nodiscard]] const T* data() const { return elements; }
    [[nodiscard]] T* begin() { return elements; }
    [[nodiscard]] T* end() { return elements + used; }
    [[nodiscard]] const T* begin() const { return elements; }
    [[nodiscard]] const T* end() const { return elements + used; }
    [[nodiscard]] std::span<T> span() { return {elements, used}; }
    [[nodiscard]] std::span<const T> span() const { return {elements, used}; }
    operator std::span<T>() { return span(); }
    operator std::span<const T>() const { return span(); }

    /// Cuts off the elements that don't fit. When memory has run out, logs an error and keeps the old buffer.
    bool setCapacity(uint32_t newCapacity) {
        truncate(newCapacity);
        if (newCapacity == room)
            return true;
        T* buffer = nullptr;
        if (newCapacity == 0) {
            traits.free(elements);
        } else if (buffer = movedBuffer(newCapacity); !buffer) {
            Detail::reportArrayOutOfMemory();
            return false;
        }
        elements = buffer;
        room = newCapacity;
        return true;
    }

    bool reserve(uint32_t minCapacity) { return minCapacity <= room || setCapacity(minCapacity); }

    /// New elements are value-initialised, or copies of `fill`. The buffer never shrinks.
    template <class... Fill>
    bool resize(uint32_t newCount, Fill... fill) {
        truncate(newCount);
        if (!makeRoom(newCount))
            return false;
        while (used < newCount)
            construct(fill...);
        return true;
    }

    /// Destroys the elements from `newCount` on, and keeps the buffer.
    void truncate(uint32_t newCount) {
        if constexpr (std::is_trivially_destructible_v<T>) {
            used = std::min(used, newCount);
        } else {
            while (used > newCount)
                elements[--used].~T();
        }
    }

    /// Frees the buffer too, unless `setNoShrink` was asked for.
    void clear() {
        truncate(0);
        order = Order::Sorted;
        shrinkIfSparse();
    }

    /// Returns the new element's index. The element may be one of this array's own.
    uint32_t add(const T& element) { return addFrom(element); }
    uint32_t add(T&& element) { return addFrom(std::move(element)); }

    template <class... Args>
    T& emplace(Args&&... args) {
        return (*this)[addFrom(std::forward<Args>(args)...)];
    }

    /// The values may be this array's own.
    void append(std::span<const T> values) {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(values.data()) - reinterpret_cast<uintptr_t>(elements);
        const bool areOwn = offset < bytesFor<T>(used);
        if (!makeRoom(used + values.size()))
            return;
        if (areOwn)
            values = {elements + offset / bytesFor<T>(1), values.size()};
        for (const T& value : values)
            construct(value);
    }

    /// A bad index does nothing. The element's destructor runs last, and may itself use the array.
    void removeAt(uint32_t index, bool shrink = true) {
        if (index >= used)
            return;
        [[maybe_unused]] const T removed = std::move(elements[index]);
        if (isSorted()) {
            std::move(elements + index + 1, end(), elements + index);
        } else if (index + 1 < used) {
            elements[index] = std::move(elements[used - 1]);
            order = Order::Unsorted;
        }
        truncate(used - 1);
        if (shrink)
            shrinkIfSparse();
    }

    /// Removes what `find` finds, and tells whether there was anything.
    bool remove(const T& value, bool shrink = true) { return removeFound(find(value), shrink); }

    /// Keeps the order and the buffer. Returns how many elements went.
    template <class Predicate>
    uint32_t removeIf(Predicate predicate) {
        const auto removed = static_cast<uint32_t>(end() - std::remove_if(begin(), end(), predicate));
        truncate(used - removed);
        return removed;
    }

    /// Elements that have no order are compared with `==`.
    [[nodiscard]] uint32_t find(const T& value) const {
        if constexpr (std::is_invocable_v<const SortFunctor&, const T&, const T&>)
            return search([&](const T& element) { return SortFunctor{}(element, value); });
        else
            return findIf([&](const T& element) { return element == value; });
    }

    template <class Predicate>
    [[nodiscard]] uint32_t findIf(Predicate predicate) const {
        uint32_t index = 0;
        while (index < used && !predicate(elements[index]))
            ++index;
        return index;
    }

    [[nodiscard]] bool contains(const T& value) const { return find(value) < used; }

    void sort() { sort(0, used); }

    /// Sorts [from, to). The caller vouches that the whole array is in order afterwards.
    void sort(uint32_t from, uint32_t to) {
        SortFunctor compare;
        to = std::min(to, used);
        Detail::quickSort(elements + std::min(from, to), elements + to, compare);
        order = Order::Sorted;
    }

    /// Sorts by a three-way comparison of the caller's. Removal then keeps the order; searches stay linear unless it
    /// is the array's own functor.
    template <class Compare>
    void sort(Compare compare) {
        Detail::quickSort(begin(), end(), compare);
        order = std::is_same_v<Compare, SortFunctor> ? Order::Sorted : Order::Foreign;
    }

    bool operator==(const Array& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

protected:
    /// `Foreign` is sorted by some other comparison than `SortFunctor`.
    enum class Order : uint8_t { Sorted, Foreign, SortedButLast, Unsorted };

    /// The first index below `limit` whose element isn't before the wanted one. `compare` takes an element.
    template <class Compare>
    [[nodiscard]] uint32_t lowerBound(uint32_t limit, Compare compare) const {
        const auto isBefore = [&](const T& element) { return compare(element) < 0; };
        return static_cast<uint32_t>(std::partition_point(elements, elements + limit, isBefore) - elements);
    }

    template <class Compare>
    [[nodiscard]] uint32_t search(Compare compare) const {
        if (order == Order::Unsorted || order == Order::Foreign || used == 0)
            return findIf([&](const T& element) { return compare(element) == 0; });
        // The last element is looked at on its own, so it doesn't matter whether it is in its place.
        const uint32_t index = lowerBound(used - 1, compare);
        if (compare(elements[index]) == 0)
            return index;
        return compare(elements[used - 1]) == 0 ? used - 1 : used;
    }

    bool removeFound(uint32_t index, bool shrink) {
        const bool found = index < used;
        removeAt(index, shrink);
        return found;
    }

    Order order = Order::Sorted;

private:
    template <class... Args>
    uint32_t construct(Args&&... args) {
        const uint32_t index = used;
        ::new (static_cast<void*>(elements + index)) T(std::forward<Args>(args)...);
        used = index + 1;
        order = Order::Unsorted;
        return index;
    }

    template <class... Args>
    uint32_t addFrom(Args&&... args) {
        if (used < room) [[likely]]
            return construct(std::forward<Args>(args)...);
        // The arguments may refer into the buffer that is about to move.
        T element = T(std::forward<Args>(args)...);
        return makeRoom(size_t{used} + 1) ? construct(std::move(element)) : used;
    }

    /// Grows by at least the factor, so that repeated small additions take linear time.
    [[gnu::noinline]] bool makeRoom(size_t needed) {
        if (needed <= room)
            return true;
        if (needed > UINT32_MAX) {
            Detail::reportArrayOutOfMemory();
            return false;
        }
        const auto grown = static_cast<size_t>(static_cast<float>(room) * growth);
        const size_t wanted = std::max({grown, needed, size_t{MIN_CAPACITY}});
        return setCapacity(static_cast<uint32_t>(std::min<size_t>(wanted, UINT32_MAX)));
    }

    void shrinkIfSparse() {
        if (noShrink)
            return;
        const auto wanted = static_cast<uint32_t>(static_cast<float>(used) * growth);
        if (used == 0)
            setCapacity(0);
        else if (room > MIN_CAPACITY && wanted <= static_cast<uint32_t>(static_cast<float>(room) / growth))
            setCapacity(std::max({wanted, used, MIN_CAPACITY}));
    }

    /// A buffer of the new size that holds the elements. The old one is gone, unless the result is null.
    T* movedBuffer(uint32_t newCapacity) {
        static_assert(alignof(T) <= 16, "The allocators align to 16 bytes");
        if constexpr (std::is_trivially_copyable_v<T> && requires { traits.reallocate(elements, room, room); }) {
            return traits.reallocate(elements, room, newCapacity);
        } else {
            T* buffer = traits.allocate(newCapacity);
            if (!buffer || !elements)
                return buffer;
            for (uint32_t i = 0; i < used; ++i) {
                ::new (static_cast<void*>(buffer + i)) T(std::move(elements[i]));
                elements[i].~T();
            }
            traits.free(elements);
            return buffer;
        }
    }

    bool noShrink = false;
    float growth = 1.5f;
    T* elements = nullptr;
    uint32_t room = 0;
    uint32_t used = 0;
    [[no_unique_address]] Traits traits{};
};

} // namespace Zorvik
