/*
 * Runs Array and Map through growth, removal, sorting and failure, at times beside a standard
 * container that receives the same data. What an index means depends on the calls made before:
 * removal fills the gap with the last element unless the array is sorted, and a Map lookup may
 * sort first. The tests therefore follow capacity, order and index from one call to the next.
 */
#include "core/Array.h"

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <list>
#include <map>
#include <random>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

TEST(Array, GrowsAndShrinksByItsFactor) {
    Array<int> numbers;
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(numbers.add(0), i);
        if (capacities.empty() || capacities.back() != numbers.capacity())
            capacities.push_back(numbers.capacity());
    }
    // Each capacity is the one before times 1.5, cut to a whole number: 15 * 1.5 = 22.5 becomes
    // 22. A copy has just the room it needs.
    EXPECT_THAT(capacities, ElementsAre(10, 15, 22, 33, 49, 73));
    EXPECT_EQ(Array<int>(numbers).capacity(), 50u);

    numbers.setCapacity(40);
    const auto capacityAtCount = [&numbers](uint32_t count) {
        while (numbers.count() > count)
            numbers.removeAt(0);
        return numbers.capacity();
    };
    EXPECT_EQ(capacityAtCount(18), 40u);
    // 17 is below 40 / 1.5 / 1.5 = 17.8 and 18 is not; the new capacity is 17 * 1.5 = 25.5, cut to
    // 25. Removal then shrinks no lower than 10 until the array is empty.
    EXPECT_EQ(capacityAtCount(17), 25u);
    EXPECT_EQ(capacityAtCount(1), 10u);
    EXPECT_EQ(capacityAtCount(0), 0u);

    numbers.setNoShrink(true);
    numbers.resize(30);
    EXPECT_EQ(capacityAtCount(1), 30u);
    numbers.clear();
    EXPECT_EQ(numbers.capacity(), 30u);
}

TEST(Array, RemovalKeepsTheOrderOnlyWhenSorted) {
    Array<int> numbers{1, 2, 3, 4};
    numbers.removeAt(0);
    // The last element, 4, has filled the gap, and index 3 is now past the end, so this changes
    // nothing.
    numbers.removeAt(3);
    EXPECT_THAT(numbers.span(), ElementsAre(4, 2, 3));
    numbers.sort();
    EXPECT_TRUE(numbers.remove(2));
    EXPECT_FALSE(numbers.remove(2));
    EXPECT_THAT(numbers.span(), ElementsAre(3, 4));

    numbers.append(numbers);
    numbers.add(9);
    // A negative result puts `a` first, so this sorts downwards: 9, 4, 4, 3, 3.
    numbers.sort([](int a, int b) { return b - a; });
    EXPECT_EQ(numbers.find(9), 0u);
    EXPECT_EQ(numbers.removeIf([](int number) { return number == 4; }), 2u);
    EXPECT_THAT(numbers.span(), ElementsAre(9, 3, 3));
}

TEST(Array, SortsAndSearchesLikeTheStandardLibrary) {
    std::minstd_rand random;
    for (const uint32_t range : {1u, 3u, 50u, 100000u}) {
        for (const uint32_t count : {0u, 1u, 13u, 14u, 2000u}) {
            std::vector<uint32_t> twin(count);
            std::generate(twin.begin(), twin.end(), [&] { return random() % range; });
            Array<uint32_t> numbers(twin);
            numbers.sort();
            std::sort(twin.begin(), twin.end());
            ASSERT_THAT(numbers.span(), testing::ElementsAreArray(twin));
            // Among duplicates the first one must be found, and a missing value must give the
            // count, as the end iterator does.
            for (uint32_t value = 0; value < 60; ++value)
                ASSERT_EQ(numbers.find(value), std::find(twin.begin(), twin.end(), value) - twin.begin());
        }
    }
}

TEST(Array, HoldsElementsThatPointAtThemselves) {
    Array<std::list<int>> lists{{1, 2}};
    // The argument lies in the array itself, which has to move its elements to grow while adding
    // it.
    for (int i = 0; i < 100; ++i)
        lists.add(lists[0]);
    lists.append(lists);
    while (lists.count() > 3)
        lists.removeAt(1);
    EXPECT_THAT(lists.span(), testing::Each(ElementsAre(1, 2)));
}

TEST(Array, ReleasesItsHandles) {
    const auto object = makeShared<zRefBase>();
    {
        Array<SharedPtr<zRefBase>> handles{object, nullptr, object, object, object};
        handles.sort();
        EXPECT_EQ(handles.find(nullptr), 0u);
        handles.remove(object);
        handles.setCapacity(3);
        const auto moved = std::move(handles);
        handles = moved;
        // One handle went with remove() and one with the cut to three, leaving null and two
        // objects. Two in each array and the local one make 5.
        EXPECT_EQ(object.useCount(), 5u);
    }
    EXPECT_EQ(object.useCount(), 1u);
}

TEST(Array, BadIndexYieldsADefault) {
    const LogCapture log;
    Array<int> numbers{7};
    // The write goes to a spare value that is back at its default for the next read.
    numbers[1] = 5;
    EXPECT_EQ(numbers[1], 0);
    EXPECT_EQ((Map<int, String>().valueAt(0)), "");
    EXPECT_THAT(log.errors(),
                ElementsAre("Array index out of range!", "Array index out of range!", "Map index out of range!"));
}

TEST(Array, KeepsItsElementsWhenMemoryRunsOut) {
    struct Limited {
        int* allocate(uint32_t capacity) { return capacity <= limit ? new int[capacity] : nullptr; }
        void free(int* buffer) { delete[] buffer; }
        uint32_t limit;
    };
    const LogCapture log;
    Array<int, DefaultSortFunctor<int>, Limited> numbers(Limited{10});
    numbers.resize(10, 4);
    // A successful add would return 10 too, so the elements and the error below are what show the
    // failure.
    EXPECT_EQ(numbers.add(5), 10u);
    EXPECT_THAT(numbers.span(), testing::ElementsAreArray(std::vector(10, 4)));
    EXPECT_THAT(log.errors(), ElementsAre("Array::setCapacity: Out of Memory!"));
}

TEST(Map, NewestKeyStaysLastUntilAnOrderedOperation) {
    Map<int, int> map{{3, 30}, {1, 10}, {2, 20}};
    // The keys before the newest are sorted, giving 1, 3, 2; find() leaves that order as it is,
    // and operator[] sorts it.
    EXPECT_EQ(map.keyAt(1), 3);
    EXPECT_EQ(map.find(2), 2u);
    EXPECT_EQ(map.find(4), 3u);
    EXPECT_FALSE(map.isSorted());
    EXPECT_EQ(map[map.keyAt(2)], 20);
    EXPECT_EQ(map.find(2), 1u);
    EXPECT_TRUE(map.isSorted());
}

TEST(Map, AgreesWithTheStandardMap) {
    std::minstd_rand random;
    Map<String, int> map;
    std::map<String, int> twin;
    for (int step = 0; step < 5000; ++step) {
        const String key(random() % 40);
        switch (random() % 4) {
        case 0: map.insert(key, twin[key] = step); break;
        // operator[] adds a missing key with 0 to both maps, so the counts stay equal.
        case 1: ASSERT_EQ(map[key], twin[key]); break;
        case 2: ASSERT_EQ(map.remove(key), twin.erase(key) == 1); break;
        default: ASSERT_EQ(map.get(key) != nullptr, twin.contains(key));
        }
        ASSERT_EQ(map.count(), twin.size());
    }
}

TEST(Map, FoldedKeysIgnoreCase) {
    // png and PNG are one key, so the later value 3 replaces 1.
    FoldCaseMap<int> loaders{{"png", 1}, {"TGA", 2}, {"PNG", 3}};
    EXPECT_EQ(loaders.count(), 2u);
    EXPECT_EQ(loaders["pNg"], 3);
    EXPECT_TRUE(loaders.contains("tga"));
}

} // namespace
} // namespace Zorvik::Test
