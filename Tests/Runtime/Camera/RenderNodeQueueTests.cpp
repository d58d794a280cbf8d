// The render node queue: nothing for empty lists, job-written nodes compacted in job order
// (three jobs writing 100, 0 and 50), deferred renderers after them in order, renderers pending
// removal or (casters only) casting no shadows never written, a writer that writes nothing
// leaving no gap, and destruction running each node's clean-up once.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Camera/VisibleRendererList.h"

namespace
{
// The slot of the renderer type table these tests borrow. SetUp saves its entry and TearDown puts
// it back.
constexpr uint32_t kQueueTestType = 14;
// Raised by each node's clean-up. It is static because the clean-up is a captureless lambda; SetUp
// sets it to 0.
int s_CleanupCalls = 0;

class QueueTestRenderer : public BaseRenderer
{
public:
    QueueTestRenderer(int32_t id, bool onJob, bool writes) : BaseRenderer(0), m_ID(id), m_OnJob(onJob), m_Writes(writes)
    {
        // The base is built as type 0; only the type bits are then replaced by 14, so the other
        // default flags, shadow casting among them, stay.
        m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererTypeMask)) | kQueueTestType);
    }
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override {}
    // Returns the index of the node it filled, or -1 when it wrote none. The -1 case leaves the
    // array untouched, which is how the tests make a writer that must leave no gap.
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override
    {
        if (!m_Writes)
            return -1;
        RenderNode& node = nodes[request.nodeIndex];
        // Resets the whole node first, so fields not set below hold their defaults and not what
        // the array held before.
        node = RenderNode();
        node.instanceID = m_ID;
        node.renderer = this;
        node.lodFade = request.lodFade;
        node.cleanup = [](RenderNode*, uint32_t) { ++s_CleanupCalls; };
        return int32_t(request.nodeIndex);
    }
    void SetCastShadows(bool on)
    {
        // The shift binds tighter than the or: the old shadow bits are cleared, then 1 or 0 is
        // moved into their place. Off is the value 0.
        m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererShadowCastingMask)) | (on ? 1u : 0u) << kRendererShadowCastingShift);
    }

    int32_t m_ID;
    bool m_OnJob;
    bool m_Writes;
};

// Writes the renderers marked for the job, defers the others.
void QueueTestJobWriter(RenderNodeQueueChunk& chunk)
{
    // The loop moves the chunk's own position, not a local copy, so the position equals runEnd
    // when the writer returns.
    for (; chunk.position < chunk.runEnd; ++chunk.position)
    {
        // Null marks a renderer that must not be drawn in this queue. It is neither written nor
        // deferred, but the position still moves past it.
        BaseRenderer* renderer = chunk.GetWritableRenderer(chunk.position);
        if (renderer == nullptr)
            continue;
        // The cast holds because the renderers of type 14 in these tests are all QueueTestRenderer
        // objects.
        if (static_cast<QueueTestRenderer*>(renderer)->m_OnJob)
            chunk.WriteThroughRenderer(*renderer, 1.0f);
        else
            chunk.Defer(chunk.position);
    }
}

// Takes the same chunk as the job writer but defers nothing: whatever is writable is written on
// the spot.
void QueueTestMainWriter(RenderNodeQueueChunk& chunk)
{
    for (; chunk.position < chunk.runEnd; ++chunk.position)
        if (BaseRenderer* renderer = chunk.GetWritableRenderer(chunk.position))
            chunk.WriteThroughRenderer(*renderer, 1.0f);
}

class RenderNodeQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Jobs.Acquire();
        s_CleanupCalls = 0;
        m_Saved = GetRendererTypeCallbacks(kQueueTestType);
    }
    void TearDown() override
    {
        // The type table is global, so all four saved callbacks go back, including after a test
        // that registered none.
        RegisterRendererTypeCallbacks(kQueueTestType, m_Saved.mainThreadWriter, m_Saved.jobWriter, m_Saved.createPerJobData,
                                      m_Saved.destroyPerJobData);
        m_Jobs.Release();
    }
    void Add(bool onJob, bool writes = true)
    {
        // The ID is the vector's size before the insertion, so IDs run 0, 1, 2 and equal the
        // position in m_List. The expected lists below rely on this. The list keeps raw pointers;
        // they stay valid as the vector grows because each renderer has its own allocation.
        m_Renderers.push_back(std::make_unique<QueueTestRenderer>(int32_t(m_Renderers.size()), onJob, writes));
        m_List.Add(m_Renderers.back().get());
    }
    bool Fill(RenderNodeQueue& queue, uint32_t flags = kRenderNodeQueueForCamera) { return m_List.Fill(queue, flags); }
    static std::vector<int32_t> IDs(const RenderNodeQueue& queue)
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
            ids.push_back(queue.GetNode(i).instanceID);
        return ids;
    }

    MainJobSystemForTests m_Jobs;
    RendererTypeCallbacks m_Saved{};
    std::vector<std::unique_ptr<QueueTestRenderer>> m_Renderers;
    VisibleRendererList m_List;
};
}

TEST_F(RenderNodeQueueTest, NothingVisibleLeavesTheQueueEmpty)
{
    RenderNodeQueue queue(kMemRenderer);
    EXPECT_FALSE(Fill(queue));
    EXPECT_EQ(0u, queue.GetNodeCount());
}

TEST_F(RenderNodeQueueTest, WithoutJobWritersEveryRendererIsWrittenOnTheMainThreadInOrder)
{
    // Of 300 renderers, the 30 whose index ends in 3 write nothing, and number 5 is pending
    // removal: 300 - 30 - 1 = 269 nodes are expected, with no gaps.
    for (int i = 0; i < 300; ++i)
        Add(false, i % 10 != 3);
    m_List.nodes[5].pendingRemoval = 1;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 300; ++i)
        if (i % 10 != 3 && i != 5)
            expected.push_back(i);
    {
        // The inner scope destroys the queue before the clean-up count is read: one call for each
        // of the 269 nodes, none for the skipped renderers.
        RenderNodeQueue queue(kMemRenderer);
        EXPECT_TRUE(Fill(queue));
        EXPECT_EQ(expected, IDs(queue));
        EXPECT_EQ(uint32_t(expected.size()), queue.GetWrittenCount());
    }
    EXPECT_EQ(int(expected.size()), s_CleanupCalls);
}

// Each renderer's node gets the fade of its side of its group's cross-fade; renderers in no group
// and groups beyond the selection get none.
TEST_F(RenderNodeQueueTest, MainThreadNodesTakeTheirLODGroupsFade)
{
    // Group 1 has both mask bits set and fade 0.25: renderer mask 0x1 gets 0.25, mask 0x2 gets 1 -
    // 0.25 = 0.75. Group 2 has only bit 0x1 and fade 0.4, which gives -0.4. A renderer mask of 0,
    // or group 7 in a selection of 3, gives 0.
    const uint16_t masks[] = {0, 0x3, 0x1};
    const float fades[] = {0.0f, 0.25f, 0.4f};
    const LODSelection selection{masks, fades, 3};
    struct Case
    {
        uint16_t group;
        int32_t rendererMask;
        float fade;
    } const cases[] = {{1, 0x1, 0.25f}, {1, 0x2, 0.75f}, {2, 0x1, -0.4f}, {1, 0, 0.0f}, {7, 0x1, 0.0f}};
    for (const Case& c : cases)
    {
        Add(false);
        // Add has just appended this case's entry, so back() is the right one, and node i later
        // belongs to case i.
        m_List.nodes.back().lodGroupIndex = c.group;
        m_List.nodes.back().lodMask = c.rendererMask;
    }
    RenderNodeQueue queue(kMemRenderer);
    ASSERT_TRUE(m_List.Fill(queue, kRenderNodeQueueForCamera, &selection, 1));
    ASSERT_EQ(std::size(cases), queue.GetNodeCount());
    for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        EXPECT_FLOAT_EQ(cases[i].fade, queue.GetNode(i).lodFade) << "case " << i;
}

TEST_F(RenderNodeQueueTest, JobWrittenNodesAreCompactedInJobOrderAndDeferredOnesFollow)
{
    RegisterRendererTypeCallbacks(kQueueTestType, &QueueTestMainWriter, &QueueTestJobWriter, nullptr, nullptr);
    // 384 renderers make three jobs of 128; they write 100, 0 and 50 nodes.
    for (int i = 0; i < 384; ++i)
        Add((i < 100) || (i >= 256 && i < 306));
    // The expected order depends on job borders at 128 and 256, so a different split stops the
    // test here.
    ASSERT_EQ(3u, CalculateJobCount(384, 128));
    RenderNodeQueue queue(kMemRenderer);
    EXPECT_TRUE(Fill(queue));
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 100; ++i)
        expected.push_back(i);
    for (int32_t i = 256; i < 306; ++i)
        expected.push_back(i);
    // The first job defers 100 to 127, the second all of 128 to 255, the third 306 to 383. Put
    // together in job order, they follow the 150 nodes written by jobs, as the two ranges below.
    for (int32_t i = 100; i < 256; ++i)
        expected.push_back(i);
    for (int32_t i = 306; i < 384; ++i)
        expected.push_back(i);
    EXPECT_EQ(expected, IDs(queue));
}

TEST_F(RenderNodeQueueTest, ShadowCastersOnlyDropsRenderersThatCastNone)
{
    for (int i = 0; i < 4; ++i)
        Add(false);
    // Renderer 0 keeps its default flags and is still written, so casting is on unless turned off;
    // renderer 3 turns it on explicitly.
    m_Renderers[1]->SetCastShadows(false);
    m_Renderers[2]->SetCastShadows(false);
    m_Renderers[3]->SetCastShadows(true);
    RenderNodeQueue queue(kMemRenderer);
    Fill(queue, kRenderNodeQueueShadowCastersOnly);
    EXPECT_EQ((std::vector<int32_t>{0, 3}), IDs(queue));
}
