/*
 * Checks the tagged stack and the queue step by step on one thread, then with several threads at
 * once. In the stress tests the threads share one struct, note violations in its atomic counters
 * and leave the verdict to the test body, which reads them after joining. Stack nodes come back as
 * the same objects that were pushed, while the queue copies payloads forward and hands out its
 * previous dummy. That difference decides which nodes a test may delete and whether it compares
 * nodes or payloads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct TestNode : AtomicStackNode
{
    // 1 while a worker holds the node, 0 while it is in the stack.
    std::atomic<int> owned { 0 };
    int value = 0;
};
}

TEST(AtomicStackTests, PopOfEmptyStackIsNullAndKeepsTag)
{
    AtomicStack* stack = CreateAtomicStack();
    const uint64_t tag = stack->GetTag();
    EXPECT_EQ(stack->Pop(), nullptr);
    EXPECT_EQ(stack->PopAll(), nullptr);
    EXPECT_EQ(stack->GetTag(), tag);
    DestroyAtomicStack(stack);
}

TEST(AtomicStackTests, LastInFirstOutAndEveryChangeBumpsTheTag)
{
    AtomicStack stack;
    TestNode nodes[4];
    stack.Push(&nodes[0]);
    // PushChain takes the first and last node of a chain, so the links between them must be stored
    // beforehand. The first node ends up on top.
    StoreNext(&nodes[1], &nodes[2]);
    stack.PushChain(&nodes[1], &nodes[2]);
    stack.Push(&nodes[3]);
    // A chain counts as one change however many nodes it has: push, chain, push make 3. The two
    // pops and the PopAll below bring it to 6.
    EXPECT_EQ(stack.GetTag(), 3u);
    EXPECT_EQ(stack.Pop(), &nodes[3]);
    EXPECT_EQ(stack.Pop(), &nodes[1]);
    // PopAll returns the top node with the others still linked behind it: nodes[2], then nodes[0],
    // then null.
    AtomicStackNode* rest = stack.PopAll();
    EXPECT_EQ(rest, &nodes[2]);
    EXPECT_EQ(LoadNext(rest), &nodes[0]);
    EXPECT_EQ(LoadNext(&nodes[0]), nullptr);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetTag(), 6u);
}

namespace
{
const int kStackNodes = 64;
const int kStackThreads = 4;
const int kStackRounds = 20000;

struct StackStress
{
    AtomicStack stack;
    std::atomic<int> duplicates { 0 };
};

// Pops and pushes back; a node held by two threads at once would show as a duplicate.
void* StackWorker(void* data)
{
    StackStress* stress = static_cast<StackStress*>(data);
    for (int i = 0; i < kStackRounds; ++i)
    {
        TestNode* node = static_cast<TestNode*>(stress->stack.Pop());
        // An empty stack still uses up the round, so the sum of the values may stay below 4 x
        // 20000.
        if (node == nullptr)
            continue;
        // The exchange returns the earlier value, so anything but 0 means another thread has
        // popped this node and not yet given it back.
        if (node->owned.exchange(1) != 0)
            stress->duplicates.fetch_add(1);
        // A plain int: the increment relies on this thread being the node's sole holder.
        node->value++;
        // Cleared before the push, because another thread may pop the node as soon as it is back
        // and would then report a false duplicate.
        node->owned.store(0);
        stress->stack.Push(node);
    }
    return nullptr;
}
}

TEST(AtomicStackTests, ManyThreadsPopAndPushWithoutLosingOrSharingNodes)
{
    StackStress stress;
    std::vector<TestNode> nodes(kStackNodes);
    for (TestNode& node : nodes)
        stress.stack.Push(&node);
    Thread threads[kStackThreads];
    for (Thread& thread : threads)
        thread.Run(&StackWorker, &stress);
    for (Thread& thread : threads)
        thread.WaitForExit();

    EXPECT_EQ(stress.duplicates.load(), 0);
    int count = 0;
    int total = 0;
    // Draining on one thread shows lost nodes as a count below 64 and nodes linked in twice as a
    // larger one.
    while (AtomicStackNode* node = stress.stack.Pop())
    {
        total += static_cast<TestNode*>(node)->value;
        ++count;
    }
    EXPECT_EQ(count, kStackNodes);
    // Each round of each thread either touched one node or found the stack empty.
    EXPECT_LE(total, kStackThreads * kStackRounds);
    EXPECT_GT(total, 0);
}

TEST(AtomicQueueTests, OneElementComesOutWithItsPayloadAndLeavesTheQueueEmpty)
{
    AtomicQueue* queue = CreateAtomicQueue();
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(queue->Dequeue(), nullptr);
    AtomicNode* node = new AtomicNode();
    int payload = 7;
    node->Set(0, &payload);
    node->Set(1, reinterpret_cast<void*>(uintptr_t(11)));
    node->Set(2, nullptr);
    queue->Enqueue(node);
    EXPECT_FALSE(queue->IsEmpty());
    AtomicNode* out = queue->Dequeue();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Get(0), &payload);
    EXPECT_EQ(out->Get(1), reinterpret_cast<void*>(uintptr_t(11)));
    EXPECT_TRUE(queue->IsEmpty());
    // The node that comes out is the old dummy; the one enqueued is the new dummy.
    EXPECT_NE(out, node);
    EXPECT_EQ(queue->GetDummy(), node);
    // Only the old dummy is free to go. The queue still uses node as its dummy, so deleting it
    // here would break the queue.
    delete out;
    DestroyAtomicQueue(queue);
}

TEST(AtomicQueueTests, ChainsKeepFirstInFirstOutOrder)
{
    AtomicQueue* queue = CreateAtomicQueue();
    std::vector<AtomicNode*> nodes;
    for (int i = 0; i < 5; ++i)
    {
        nodes.push_back(new AtomicNode());
        nodes.back()->Set(0, reinterpret_cast<void*>(uintptr_t(i)));
    }
    queue->Enqueue(nodes[0]);
    StoreNext(nodes[1], nodes[2]);
    StoreNext(nodes[2], nodes[3]);
    queue->EnqueueChain(nodes[1], nodes[3]);
    queue->Enqueue(nodes[4]);
    for (int i = 0; i < 5; ++i)
    {
        AtomicNode* out = queue->Dequeue();
        ASSERT_NE(out, nullptr);
        // Payloads are compared, not node addresses, since the node that comes out is not the one
        // that carried the payload in.
        EXPECT_EQ(out->Get(0), reinterpret_cast<void*>(uintptr_t(i)));
        // Deletes the queue's first dummy and then nodes 0 to 3, one a turn; nodes[4] stays behind
        // as the last dummy. The pointers in the vector must therefore not be deleted as well.
        delete out;
    }
    EXPECT_EQ(queue->Dequeue(), nullptr);
    DestroyAtomicQueue(queue);
}

namespace
{
const int kProducers = 3;
const int kConsumers = 3;
const int kItemsPerProducer = 20000;

// Nodes come from one pool that outlives the queue: a consumer that lost a race may
// still read a node another consumer has already taken.
struct QueueStress
{
    // Must be declared before the queue, whose constructor takes the pool's last element as its
    // first dummy. That is the extra one in 3 x 20000 + 1 = 60001 nodes; no producer's slice
    // reaches it.
    std::vector<AtomicNode> pool;
    AtomicQueue queue;
    std::atomic<int> consumed { 0 };
    std::atomic<int> outOfOrder { 0 };
    // How often each item came out, at producer x 20000 + index.
    std::vector<std::atomic<uint8_t>> seen;
    std::atomic<int> nextProducer { 0 };
    QueueStress() : pool(kProducers * kItemsPerProducer + 1), queue(&pool.back()), seen(kProducers * kItemsPerProducer) {}
};

void* Producer(void* data)
{
    QueueStress* stress = static_cast<QueueStress*>(data);
    // Hands out 0, 1 and 2, so the producers fill separate slices of the pool; producer 1 owns
    // nodes 20000 to 39999.
    const int producer = stress->nextProducer.fetch_add(1);
    for (int i = 0; i < kItemsPerProducer; ++i)
    {
        AtomicNode* node = &stress->pool[producer * kItemsPerProducer + i];
        node->Set(0, reinterpret_cast<void*>(uintptr_t(producer)));
        node->Set(1, reinterpret_cast<void*>(uintptr_t(i)));
        // Both payload words must be set before this, as a consumer may take the item at once.
        stress->queue.Enqueue(node);
    }
    return nullptr;
}

void* Consumer(void* data)
{
    QueueStress* stress = static_cast<QueueStress*>(data);
    int last[kProducers];
    for (int& value : last)
        value = -1;
    // Runs until all consumers together have counted 60000 items. An empty queue is no reason to
    // stop, since the producers may just be slower.
    while (stress->consumed.load() < kProducers * kItemsPerProducer)
    {
        AtomicNode* node = stress->queue.Dequeue();
        if (node == nullptr)
        {
            CpuYield();
            continue;
        }
        const int producer = static_cast<int>(reinterpret_cast<uintptr_t>(node->Get(0)));
        const int index = static_cast<int>(reinterpret_cast<uintptr_t>(node->Get(1)));
        // One consumer sees each producer's items in the order they were produced.
        if (index <= last[producer])
            stress->outOfOrder.fetch_add(1);
        // Gaps are fine because other consumers take the items between; just a step back or a
        // repeat counts as out of order.
        last[producer] = index;
        stress->seen[producer * kItemsPerProducer + index].fetch_add(1);
        stress->consumed.fetch_add(1);
    }
    return nullptr;
}
}

TEST(AtomicQueueTests, ManyProducersAndConsumersDeliverEveryItemOnceInOrder)
{
    QueueStress stress;
    Thread producers[kProducers];
    Thread consumers[kConsumers];
    for (Thread& thread : consumers)
        thread.Run(&Consumer, &stress);
    for (Thread& thread : producers)
        thread.Run(&Producer, &stress);
    for (Thread& thread : producers)
        thread.WaitForExit();
    for (Thread& thread : consumers)
        thread.WaitForExit();

    EXPECT_EQ(stress.outOfOrder.load(), 0);
    int missingOrRepeated = 0;
    // A count of 0 is a lost item and 2 a repeated one; both differ from 1 and add to the sum.
    for (std::atomic<uint8_t>& count : stress.seen)
        missingOrRepeated += count.load() != 1;
    EXPECT_EQ(missingOrRepeated, 0);
    EXPECT_TRUE(stress.queue.IsEmpty());
}
