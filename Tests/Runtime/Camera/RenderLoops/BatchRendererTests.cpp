// The batch renderer over real mesh-renderer nodes whose callbacks the tests replace: a failed
// pass drops adds and their per-object values, one pending pair draws through the node's own
// callback with its matrix, batchable pairs go out as one batch and other callbacks split it.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <string>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace forwardlooptest
{
namespace
{
// Every callback appends to calls, but only DrawA appends to worlds, so the two indices match only
// while all the logged calls come from DrawA.
struct DrawLog
{
    std::vector<std::string> calls;
    std::vector<Matrix4x4f> worlds;
};
// The node callbacks are plain function pointers and cannot carry the fixture, so they reach its
// log through this pointer. It is set only between SetUp and TearDown.
DrawLog* s_Log = nullptr;

void DrawA(const RenderNodeQueue&, uint32_t node, const VertexInputBindings&, int32_t subMesh)
{
    // Node 2 with sub-mesh 3 is logged as "A2.3".
    s_Log->calls.push_back("A" + std::to_string(node) + "." + std::to_string(subMesh));
    // Read from the device at the moment of the call, which shows that the batch renderer set the
    // node's matrix before calling.
    s_Log->worlds.push_back(CurrentGfxDevice()->GetWorldMatrix());
}
void DrawB(const RenderNodeQueue&, uint32_t node, const VertexInputBindings&, int32_t subMesh)
{
    s_Log->calls.push_back("B" + std::to_string(node) + "." + std::to_string(subMesh));
}
// Nodes 0 and 1 are logged as "batch 0 1"; the sub-meshes are left out.
void DrawBatchA(const RenderNodeQueue&, const uint32_t* nodes, const int32_t*, int32_t count, const VertexInputBindings&)
{
    std::string call = "batch";
    for (int32_t i = 0; i < count; ++i)
        call += " " + std::to_string(nodes[i]);
    s_Log->calls.push_back(call);
}

class BatchRendererTest : public ForwardLoopGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLoopGLESTest::SetUp();
        s_Log = &m_Log;
    }
    void TearDown() override
    {
        s_Log = nullptr;
        // The culling result and the material reference are given up before the base fixture tears
        // down the scene and device they came from.
        m_Result.Reset();
        // Pairs with RetainSharedData in MakeNodes, and stays null in a test that never calls it.
        if (m_Material != nullptr)
            m_Material->Release(kMemMaterial);
        ForwardLoopGLESTest::TearDown();
    }
    // count quads at x = 0, 1, 2 …, culled into a node queue; their callbacks replaced.
    RenderNodeQueue& MakeNodes(int32_t count)
    {
        Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
        m_Shader = &shader;
        Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
        // Each quad is 0.1 wide and touches the next: quad 0 spans x from -0.1 to 0, quad 1 from 0
        // to 0.1. They have to stay in view, as the count check below expects a node for each.
        for (int32_t i = 0; i < count; ++i)
            NewQuad(material, -0.1f + 0.1f * float(i), -0.1f, 0.1f * float(i), 0.1f, 5.0f);
        m_Material = material.RetainSharedData();
        // The new renderers' pending changes are processed before the cull that has to find them.
        RendererScene::ForEachDirty(true);
        NewCamera().Cull(m_Result);
        RenderNodeQueue& queue = GetSharedRendererScene(m_Result).renderNodes;
        EXPECT_EQ(uint32_t(count), queue.GetWrittenCount());
        for (uint32_t i = 0; i < queue.GetWrittenCount(); ++i)
        {
            RenderNode& node = queue.GetNodes()[i];
            node.draw = &DrawA;
            node.drawBatch = &DrawBatchA;
            // This value lets a node batch; a test sets it to 0 for a node that must draw alone.
            node.perTypeFlags = 1;
            // The node's index becomes its x translation, so a logged matrix tells which node it
            // belongs to.
            node.localToWorld.SetTranslate(Vector3f(float(i), 0, 0));
        }
        return queue;
    }
    // Needs MakeNodes first, since m_Shader is null until then.
    Lumisyn::Pass& DrawPass() { return *m_Shader->GetRuntimeShader()->GetSubShader(0).GetPass(0); }

    DrawLog m_Log;
    CameraCullingResult m_Result;
    Shader* m_Shader = nullptr;
    SharedMaterialData* m_Material = nullptr;
};

TEST_F(BatchRendererTest, AFailedPassDropsAddsAndTheirValuesUntilAPassApplies)
{
    RenderNodeQueue& queue = MakeNodes(2);
    ShaderPassContext context(kMemTempAlloc);
    BatchRenderer batch(*m_Device, queue, false);
    // A grab pass applies nothing a node can draw with.
    Lumisyn::Pass* grab = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassGrab);
    // A null result marks the failed pass. The batch renderer remembers it, so the adds that
    // follow are dropped without the caller having to check.
    EXPECT_EQ(nullptr, batch.ApplyShaderPass(context, *m_Material, m_Shader, *grab, 0, false));
    batch.GetSheet().SetVector(ShaderPropertyName::Find("_PerObject"), Vector4f(1, 2, 3, 4));
    batch.Add(0, 0);
    batch.Add(1, 0);
    batch.Flush();
    EXPECT_TRUE(m_Log.calls.empty());
    // The value must go with the dropped adds, or it would leak into the first object drawn after
    // the next good pass.
    EXPECT_EQ(0, batch.GetSheet().GetPropertyCount());
    ASSERT_NE(nullptr, batch.ApplyShaderPass(context, *m_Material, m_Shader, DrawPass(), 0, false));
    batch.Add(1, 0);
    batch.Flush();
    // Had the earlier adds been kept, node 1 would have gone out in a batch with them instead of
    // as a single draw.
    EXPECT_EQ(std::vector<std::string>{"A1.0"}, m_Log.calls);
    grab->Release();
}

TEST_F(BatchRendererTest, OnePendingPairDrawsThroughItsNodeWithItsMatrix)
{
    RenderNodeQueue& queue = MakeNodes(3);
    ShaderPassContext context(kMemTempAlloc);
    BatchRenderer batch(*m_Device, queue, false);
    ASSERT_NE(nullptr, batch.ApplyShaderPass(context, *m_Material, m_Shader, DrawPass(), 0, false));
    batch.Add(2, 3);
    // Add only queues a batchable pair; nothing is drawn until the flush.
    EXPECT_EQ(1u, batch.GetPendingCount());
    batch.Flush();
    ASSERT_EQ(std::vector<std::string>{"A2.3"}, m_Log.calls);
    // Row 0, column 3 holds the x translation, which MakeNodes set to 2 for node 2.
    EXPECT_EQ(2.0f, m_Log.worlds[0].Get(0, 3));
}

TEST_F(BatchRendererTest, BatchablePairsBatchAndOtherCallbacksSplitThem)
{
    RenderNodeQueue& queue = MakeNodes(4);
    // Only draw differs here; drawBatch is still shared with nodes 0 and 1, so a different draw
    // callback is enough to split a batch.
    queue.GetNodes()[2].draw = &DrawB;
    queue.GetNodes()[3].perTypeFlags = 0;
    ShaderPassContext context(kMemTempAlloc);
    BatchRenderer batch(*m_Device, queue, false);
    ASSERT_NE(nullptr, batch.ApplyShaderPass(context, *m_Material, m_Shader, DrawPass(), 0, false));
    for (uint32_t node : {0u, 1u, 2u, 3u})
        batch.Add(node, 0);
    // Adding node 2 sends out 0 and 1, and adding node 3 sends out 2 before drawing itself, so the
    // order of the adds is kept throughout.
    batch.Flush();
    // 0 and 1 share the callbacks; 2 has its own draw; 3 cannot batch and draws at once.
    EXPECT_EQ((std::vector<std::string>{"batch 0 1", "B2.0", "A3.0"}), m_Log.calls);
}

TEST_F(BatchRendererTest, PerObjectValuesDrawThePendingBatchFirst)
{
    RenderNodeQueue& queue = MakeNodes(3);
    ShaderPassContext context(kMemTempAlloc);
    BatchRenderer batch(*m_Device, queue, false);
    ASSERT_NE(nullptr, batch.ApplyShaderPass(context, *m_Material, m_Shader, DrawPass(), 0, false));
    batch.Add(0, 0);
    batch.Add(1, 0);
    // Set between two adds, the value belongs to the next add alone. Node 2 therefore cannot join
    // the pending pair, which must be drawn first without the value.
    batch.GetSheet().SetVector(ShaderPropertyName::Find("_PerObject"), Vector4f(1, 2, 3, 4));
    batch.Add(2, 0);
    batch.Flush();
    EXPECT_EQ((std::vector<std::string>{"batch 0 1", "A2.0"}), m_Log.calls);
    // The draw used the value up, so it cannot reach a later object.
    EXPECT_EQ(0, batch.GetSheet().GetPropertyCount());
}
} // namespace
} // namespace forwardlooptest
