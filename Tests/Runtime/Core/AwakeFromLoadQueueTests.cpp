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
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake queued 4", "awake queued 4"}));
    queue.AwakeInInstanceIDOrder(kAwakeFromLoadRecomputeActive);
    EXPECT_EQ(queue.GetBucket(11)[0].object, &second); // second has the lower (more negative) ID

    // An object destroyed after it was queued is not woken.
    Journal().clear();
    gameObject.RemoveComponentAtIndex(static_cast<size_t>(gameObject.GetComponentIndex(&second)));
    Object::DeleteLocked(&second);
    queue.Awake(kAwakeFromLoadDefault, false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake queued 0"}));
    queue.Clear();
    EXPECT_TRUE(queue.GetBucket(11).empty());
    DestroyGameObject(gameObject);
}
