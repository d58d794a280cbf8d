/*
 * Exercises dynamic_array through growth, in-place edits, whole-array assignment, borrowed storage
 * and memory labels. Expected capacities are exact numbers, so any change to the growth policy
 * shows up here. The last test sends its allocations through a RecordingAllocator and compares the
 * block sizes and the set of live blocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/dynamic_array.h"
#include "Tests/Runtime/Utilities/RecordingAllocator.h"

TEST(DynamicArray, NewArrayIsEmptyWithDefaultOrGivenLabel)
{
    dynamic_array<int> plain;
    EXPECT_TRUE(plain.empty());
    EXPECT_EQ(plain.capacity(), 0u);
    EXPECT_EQ(plain.data(), nullptr);
    EXPECT_EQ(plain.get_memory_label(), kMemDynamicArray);
    EXPECT_TRUE(plain.owns_data());

    dynamic_array<int> labelled(kMemString);
    EXPECT_EQ(labelled.get_memory_label(), kMemString);
    labelled.push_back(1);
    // Copy construction takes the label along with the elements, while assignment, tested further
    // down, keeps the label of the target.
    dynamic_array<int> copy(labelled);
    EXPECT_EQ(copy.get_memory_label(), kMemString);
}

TEST(DynamicArray, PushBackGrowsToTwiceTheCapacityAndAtLeastOne)
{
    dynamic_array<int> a;
    // Only a push into a full array grows it: the third finds 2 of 2 used and goes to 4, the
    // fourth fits, the fifth goes to 8 and the ninth to 16. Doubling 0 would stay at 0, hence the
    // minimum of one.
    const size_t expected[] = { 1, 2, 4, 4, 8, 8, 8, 8, 16 };
    for (int i = 0; i < 9; ++i)
    {
        a.push_back(i);
        EXPECT_EQ(a.capacity(), expected[i]) << "after push " << i;
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a[i], i);
    EXPECT_EQ(a.back(), 8);
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<std::string> a;
    a.push_back(std::string(40, 'x'));
    // The argument refers into the block that growth replaces. Pushes made at sizes 1, 2 and 4
    // reallocate, so the value has to be taken before the old element is moved from or destroyed.
    for (int i = 0; i < 6; ++i)
        a.push_back(a[0]);
    ASSERT_EQ(a.size(), 7u);
    for (const std::string& s : a)
        EXPECT_EQ(s, std::string(40, 'x'));
}

TEST(DynamicArray, ReserveResizeAndResizeUninitialized)
{
    dynamic_array<int> a;
    a.reserve(10);
    EXPECT_EQ(a.capacity(), 10u);
    a.reserve(3);
    EXPECT_EQ(a.capacity(), 10u);
    a.resize(4, 7);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3], 7);
    // Without a fill value, new elements are value-initialized: indexes 4 and 5 become 0, not 7.
    a.resize(6);
    EXPECT_EQ(a[5], 0);
    a.resize(2);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a.capacity(), 10u);
    // 20 exceeds the capacity of 10, so the two live elements move to a new block. The other 18
    // have no defined value, which is why only a[1] is checked.
    a.resize_uninitialized(20);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a[1], 7);
}

TEST(DynamicArray, EraseAndInsertKeepOrder)
{
    dynamic_array<std::string> a;
    for (const char* s : { "a", "b", "c", "d", "e" })
        a.emplace_back(s);
    a.erase(a.begin() + 1);
    // After the single erase the array is a, c, d, e; the half-open range [1, 3) then removes c
    // and d.
    a.erase(a.begin() + 1, a.begin() + 3);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[1], "e");

    a.insert(a.begin() + 1, std::string("m"));
    const std::string extra[] = { "x", "y" };
    a.insert(a.begin(), extra, extra + 2);
    a.insert(a.end(), 2, std::string("z"));
    const char* expected[] = { "x", "y", "a", "m", "e", "z", "z" };
    ASSERT_EQ(a.size(), 7u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], expected[i]);

    // Inserting a part of the array into itself.
    a.insert(a.begin(), a.begin() + 2, a.begin() + 4);
    // The source range held a and m at indexes 2 and 3. Making room at the front displaces them,
    // so the inserted values must be those from before the shift.
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[1], "m");
    EXPECT_EQ(a[2], "x");
}

TEST(DynamicArray, AssignCopyAndSwap)
{
    const int values[] = { 4, 5, 6 };
    dynamic_array<int> a(kMemString);
    a.assign(values, values + 3);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2], 6);
    // The source lies in the array's own block, so 5 and 6 must reach the front before anything
    // overwrites or releases them.
    a.assign(a.begin() + 1, a.end());
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a.get_memory_label(), kMemString);

    dynamic_array<int> b(kMemUtility);
    b = a;
    EXPECT_EQ(b.get_memory_label(), kMemUtility);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_NE(b.data(), a.data());

    dynamic_array<int> c(kMemSTL);
    // Labels travel with the storage, which keeps each block paired with the label it was
    // allocated under.
    c.swap(a);
    EXPECT_EQ(c.get_memory_label(), kMemString);
    EXPECT_EQ(a.get_memory_label(), kMemSTL);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(c[1], 6);

    dynamic_array<int> moved(std::move(c));
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_TRUE(c.empty());
}

TEST(DynamicArray, ExternalStorageIsCopiedOnFirstGrowthAndNeverFreed)
{
    // Only three of the four ints are lent to the first array. The fourth shows whether growth
    // wrote past the borrowed range: it must still be 4 after 5 is pushed.
    int storage[4] = { 1, 2, 3, 4 };
    {
        dynamic_array<int> a;
        a.assign_external(storage, storage + 3);
        EXPECT_FALSE(a.owns_data());
        EXPECT_EQ(a.data(), storage);
        EXPECT_EQ(a.size(), 3u);
        EXPECT_EQ(a.capacity(), 3u);

        a[0] = 10; // writes through to the external storage
        EXPECT_EQ(storage[0], 10);

        a.push_back(5);
        EXPECT_TRUE(a.owns_data());
        EXPECT_NE(a.data(), storage);
        EXPECT_EQ(a.capacity(), 6u);
        EXPECT_EQ(a[0], 10);
        EXPECT_EQ(a[3], 5);
        EXPECT_EQ(storage[3], 4);
    }
    {
        // Destruction of an array over external storage frees nothing (the storage is on
        // the stack: freeing it would fail at once).
        dynamic_array<int> b;
        b.assign_external(storage, 4);
        b.resize(2);
        b.clear();
    }
    EXPECT_EQ(storage[1], 2);
}

TEST(DynamicArray, EveryAllocationAndFreeUsesTheArraysLabel)
{
    // Declared outside the inner scope so that it outlives the arrays, whose destructors still
    // free through its label.
    RecordingLabel recording;
    RecordingAllocator& recorder = recording.Allocator();
    {
        dynamic_array<int> a(recording.Label());
        a.push_back(1);
        a.push_back(2);
        a.push_back(3);
        // Three pushes pass through capacities 1, 2 and 4, yet one block is live, so each outgrown
        // block has been given back.
        EXPECT_EQ(recorder.live.size(), 1u);
        EXPECT_GE(recorder.sizes.size(), 3u);
        EXPECT_EQ(recorder.sizes.back(), 4 * sizeof(int));
        EXPECT_EQ(a[2], 3);

        int storage[2] = { 7, 8 };
        dynamic_array<int> external(recording.Label());
        external.assign_external(storage, 2);
        const size_t allocationsBefore = recorder.sizes.size();
        external.push_back(9); // copies into storage of its own, with the label
        EXPECT_EQ(recorder.sizes.size(), allocationsBefore + 1);
        EXPECT_EQ(recorder.sizes.back(), 4 * sizeof(int));
    }
    EXPECT_TRUE(recorder.live.empty());
}
