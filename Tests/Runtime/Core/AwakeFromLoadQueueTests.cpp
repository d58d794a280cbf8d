/*
 * Checks how a queue of loaded objects is grouped, ordered and woken. Adding an object files it in
 * a bucket by class ID; an awake then walks the buckets and finds the queued objects by instance
 * ID, so one deleted in the meantime is passed over. Items stay in their buckets after an awake
 * until Clear, which lets the tests read the resulting order straight from bucket 11. The larger
 * tests queue long ID lists and compare that bucket with a std::sort of the same IDs.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "Runtime/Core/AwakeFromLoadQueue.h"

TEST(AwakeFromLoadQueue, ClassesGoToTheirBuckets)
{
    struct Case
    {
        int32_t classID;
        int32_t bucket;
    };
    const Case cases[] = {
        {78, 0},   {6, 0},  {1, 1},   {4, 2},   {224, 2}, {95, 12}, {114, 13}, {156, 6}, {50, 9},  {54, 9},
        {61, 10},  {223, 8}, {321, 11}, {33, 11}, {21, 5},  {48, 4},  {28, 3},   {89, 3},  {130, 7}, {150, 7},
    };
    // Expectations, not assertions, so a wrong row does not hide the rows after it; the streamed
    // class ID names the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(AwakeFromLoadQueue::GetBucketOfClass(c.classID), c.bucket) << c.classID;
}

TEST(AwakeFromLoadQueue, WakesBucketByBucketAndSkipsObjectsThatAreGone)
{
    Journal().clear();
    GameObject& gameObject = MakeGameObject("queued");
    JournalComponent& first = AddComponent<JournalComponent>(gameObject);
    JournalComponent& second = AddComponent<JournalComponent>(gameObject);
    Journal().clear();

    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(second);
    queue.Add(*gameObject.GetTransformComponent());
    queue.Add(gameObject);
    queue.Add(first);
    EXPECT_EQ(queue.GetBucket(AwakeFromLoadQueue::kGameObjectBucket).size(), 1u);
    EXPECT_EQ(queue.GetBucket(AwakeFromLoadQueue::kTransformBucket).size(), 1u);
    ASSERT_EQ(queue.GetBucket(11).size(), 2u);
    EXPECT_EQ(queue.GetBucket(11)[0].object, &second);

    // Added order within a bucket for Awake; instance-ID order for AwakeInInstanceIDOrder.
    queue.Awake(kAwakeFromLoadCreatedByCode, false);
    // Both components sit on the same game object, so their entries read alike: the journal shows
    // how many were woken, and the order has to be read from the bucket. The number follows the
    // mode, 4 for this awake and 0 for the default one below.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake queued 4", "awake queued 4"}));
    queue.AwakeInInstanceIDOrder(kAwakeFromLoadRecomputeActive);
    EXPECT_EQ(queue.GetBucket(11)[0].object, &second); // second has the lower (more negative) ID

    // An object destroyed after it was queued is not woken.
    Journal().clear();
    // The component comes off the game object before it is deleted, so the object keeps no entry
    // for it. The queue is not told: bucket 11 still holds two items, and the next awake writes
    // one entry.
    gameObject.RemoveComponentAtIndex(static_cast<size_t>(gameObject.GetComponentIndex(&second)));
    Object::DeleteLocked(&second);
    queue.Awake(kAwakeFromLoadDefault, false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake queued 0"}));
    queue.Clear();
    EXPECT_TRUE(queue.GetBucket(11).empty());
    DestroyGameObject(gameObject);
}

TEST(AwakeFromLoadQueue, InstanceIDOrderHoldsForEveryBucketSizeAndIDSpread)
{
    // Instance IDs far from the ones this process hands out; queued in a scrambled order.
    auto spread = [](size_t count) {
        std::vector<int32_t> ids;
        uint32_t state = 12345u;
        std::set<int32_t> seen;
        while (ids.size() < count)
        {
            state = state * 1664525u + 1013904223u;
            // The 64-bit step is needed because the remainder can reach 3999999999, beyond
            // int32_t; after the subtraction it fits. The fixed seed gives the same IDs on every
            // run: the first state is 87628868, which becomes ID -1912371132. The set refuses
            // repeats, so the loop ends with exactly count distinct IDs.
            const int32_t id = int32_t(int64_t(state % 4000000000u) - 2000000000);
            if ((id > 1000000 || id < -1000000) && seen.insert(id).second)
                ids.push_back(id);
        }
        return ids;
    };
    auto scrambledRun = [](size_t count, int32_t first, int32_t step) {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < count; ++i)
            ids.push_back(first + int32_t(i) * step);
        // Swapping only reorders the run, so no ID is lost or doubled. With 700 IDs, index 0
        // trades with 13 and index 1 with 7932 % 700 = 232.
        for (size_t i = 0; i < count; ++i)
            std::swap(ids[i], ids[(i * 7919u + 13u) % count]);
        return ids;
    };
    struct Case
    {
        const char* name;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"few", spread(5)},
        {"just below the large-bucket size", spread(255)},
        {"large-bucket size", spread(256)},
        {"spread over the whole range", spread(1500)},
        {"a file's positive IDs", scrambledRun(700, 2048002, 2)},
        {"a run of negative IDs", scrambledRun(700, -3001400, 2)},
        {"a file's IDs with other buckets' between them", scrambledRun(900, 3000002, 6)},
        {"IDs too far apart to be placed", scrambledRun(900, 3000002, 10)},
        {"a run and one far ID", [&] {
             std::vector<int32_t> ids = scrambledRun(600, 4000002, 2);
             // Queued last but lowest of all, so it must come out first. It widens the range of
             // the IDs from 1198 to 8001200.
             ids.push_back(-4000000);
             return ids;
         }()},
        {"negative IDs across digits", scrambledRun(3000, -1006001, -3)},
    };
    for (const Case& c : cases)
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        for (int32_t id : c.ids)
        {
            Object* object = Object::Produce(HandlerBase::kClassID, id, kMemBaseObject, kCreateObjectDefault);
            ASSERT_NE(nullptr, object) << c.name;
            queue.Add(*object);
            // Gone before the awake: only the order of the queue is looked at.
            Object::DeleteLocked(object);
        }
        queue.AwakeInInstanceIDOrder(kAwakeFromLoadDefault);
        std::vector<int32_t> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        std::vector<int32_t> sorted;
        for (const AwakeFromLoadQueue::Item& item : queue.GetBucket(11))
            sorted.push_back(item.instanceID);
        EXPECT_EQ(expected, sorted) << c.name;
    }
}

TEST(AwakeFromLoadQueue, ItemsThatShareAnIDAreAllKeptInOrder)
{
    // Not made by the engine (IDs are distinct in a queue), but a sort must not lose one: a run
    // that could be placed by ID, with one ID twice.
    AwakeFromLoadQueue queue(kMemTempAlloc);
    std::vector<int32_t> ids;
    // 7919 and 400 share no factor, so the products hit each remainder from 0 to 399 once: i = 1
    // gives 319 and ID 5000640. The IDs are the even numbers from 5000002 to 5000800, and the
    // extra one repeats 5000036.
    for (int32_t i = 0; i < 400; ++i)
        ids.push_back(5000002 + 2 * ((i * 7919) % 400));
    ids.push_back(5000002 + 2 * 17);
    // One object stands for all: the awake finds the items' objects by their IDs, none of them live.
    Object* stand = Object::Produce(HandlerBase::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, stand);
    for (int32_t id : ids)
        queue.Add(AwakeFromLoadQueue::Item{stand, id, HandlerBase::kClassID});
    queue.AwakeInInstanceIDOrder(kAwakeFromLoadDefault);
    // Deleted only after the awake, because every queued item carries this pointer.
    Object::DeleteLocked(stand);
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> sorted;
    for (const AwakeFromLoadQueue::Item& item : queue.GetBucket(11))
        sorted.push_back(item.instanceID);
    // A sort that placed items by ID alone and overwrote the twin would leave 400 entries here
    // instead of 401.
    EXPECT_EQ(ids, sorted);
}
