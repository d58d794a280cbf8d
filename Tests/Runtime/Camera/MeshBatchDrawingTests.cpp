// The batch draw of mesh render nodes on the recording device, over runs built in the test: the
// size limits of a dynamically batched mesh, the widened copied channels, runs split where a
// colour format changes, and static-batch groups that stop at the index budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/MeshBatchDrawing.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Tests/JobsAndDeviceForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/VisibleRendererList.h"

namespace
{
// Channel sets are bit masks with one bit per vertex channel, so sets are joined with | and
// compared as plain integers.
constexpr uint32_t kPosition = 1u << kVertexChannelPosition;
constexpr uint32_t kNormal = 1u << kVertexChannelNormal;
constexpr uint32_t kColor = 1u << kVertexChannelColor;
constexpr uint32_t kUV0 = 1u << kVertexChannelTexCoord0;
constexpr uint32_t kUV1 = 1u << kVertexChannelTexCoord1;

TEST(MeshBatchDrawing, CopiedChannelsWidenColourAndTexCoordsToOneRange)
{
    // With neither colour nor a texture coordinate in the set there is no range to widen, so the
    // mask comes back unchanged.
    EXPECT_EQ(kPosition | kNormal, GetBatchCopiedChannels(kPosition | kNormal));
    // Colour and the second texture coordinate are the ends of the range, so the first one, lying
    // between them, is added although the input lacks it.
    EXPECT_EQ(kPosition | kColor | kUV0 | kUV1, GetBatchCopiedChannels(kPosition | kColor | kUV1));
    // The range starts at the lowest channel present, so colour and the first texture coordinate
    // stay out. Only the gap between the second and fourth coordinates is filled, and the tangent
    // passes through outside the range.
    EXPECT_EQ(kPosition | kUV1 | (1u << kVertexChannelTexCoord2) | (1u << kVertexChannelTexCoord3) | (1u << kVertexChannelTangent),
              GetBatchCopiedChannels(kPosition | kUV1 | (1u << kVertexChannelTexCoord3) | (1u << kVertexChannelTangent)));
}

// A test calls MakeMesh, Add, Fill and DrawRun in that order, then compares Draws with the
// expected ranges. Fill belongs once in a test, since TearDown deletes only the queue m_Queue
// points to at the end.
class MeshBatchDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.Start(m_Device);
        m_Pass.Init();
        // The pass reads just position and colour, the two channels MakeMesh fills.
        m_Pass.Bind(kVertexChannelPosition, kVertexInputPosition);
        m_Pass.Bind(kVertexChannelColor, kVertexInputColor);
    }
    void TearDown() override
    {
        // Null in a test that never calls Fill, which delete accepts.
        delete m_Queue;
        // Meshes sit at the front of the list and game objects at the back, so the meshes are
        // destroyed first.
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        RendererScene::ForEachDirty(true);
        m_Context.Stop();
    }

    // vertexCount points with colours (32-bit or float) and `subMeshes` sub-meshes of
    // indicesPerSubMesh indices each, counting through the vertices.
    Mesh& MakeMesh(uint32_t vertexCount, bool floatColors, uint32_t subMeshes = 1, uint32_t indicesPerSubMesh = 3)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        std::vector<Vector3f> positions;
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions.push_back(Vector3f(float(i), float(i % 3), 0));
        mesh->SetVertices(positions.data(), vertexCount);
        // Both branches store the same red; only the storage format differs, and that is what
        // splits a run.
        if (floatColors)
        {
            std::vector<ColorRGBAf> colors(vertexCount, ColorRGBAf(1, 0, 0, 1));
            mesh->SetColors(colors.data(), vertexCount);
        }
        else
        {
            std::vector<ColorRGBA32> colors(vertexCount, ColorRGBA32(255, 0, 0, 255));
            mesh->SetColors32(colors.data(), vertexCount);
        }
        mesh->SetSubMeshCount(subMeshes);
        std::vector<int32_t> indices;
        // Indices wrap at the vertex count, which must not be zero: 303 indices over 301 vertices
        // run 0 to 300, then 0 and 1.
        for (uint32_t i = 0; i < indicesPerSubMesh; ++i)
            indices.push_back(int32_t(i % vertexCount));
        // Each sub-mesh gets the same list, yet takes its own stretch of the index buffer, so its
        // offset in a recorded draw tells which one was drawn.
        for (uint32_t s = 0; s < subMeshes; ++s)
            mesh->SetTrianglesChecked(indices.data(), uint32_t(indices.size()), s, kPrimitiveTriangles, true);
        mesh->UpdateDeviceBuffers();
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }

    // Each call makes a new object and renderer, so one mesh can be added repeatedly to give
    // several nodes that share it.
    void Add(Mesh& mesh)
    {
        GameObject* gameObject = CreateGameObject("batched");
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        renderer.SetSharedMesh(mesh.GetInstanceID());
        AABB bounds;
        renderer.GetWorldAABB(bounds);
        m_List.Add(&renderer);
    }

    RenderNodeQueue& Fill()
    {
        m_Queue = new RenderNodeQueue(kMemRenderer);
        m_List.Fill(*m_Queue);
        return *m_Queue;
    }

    // Draws every node of the queue as one run, sub-meshes as given (0 by default).
    void DrawRun(const std::vector<int32_t>& subMeshes = {})
    {
        std::vector<uint32_t> nodes;
        std::vector<int32_t> subsets;
        for (uint32_t i = 0; i < m_Queue->GetNodeCount(); ++i)
        {
            nodes.push_back(i);
            // A non-empty list needs an entry for every node, as entry i belongs to node i.
            subsets.push_back(subMeshes.empty() ? 0 : subMeshes[i]);
        }
        // Drops what was recorded while the scene was built, leaving only this run's calls for
        // Draws.
        m_Device.ClearCalls();
        DrawMeshRendererBatch(*m_Queue, nodes.data(), subsets.data(), int32_t(nodes.size()), m_Pass);
    }

    // Keeps each buffer draw's text from "ranges=" on. In "0:48000+24000@0/0+3" the range starts
    // at byte 48000, which is 24000 two-byte indices in, and covers 24000 indices over 3 vertices.
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("DrawFromBuffers", 0) == 0)
                found.push_back(call.substr(call.find("ranges=")));
        return found;
    }

    JobsAndDeviceForTests m_Context;
    RecordingGfxDevice m_Device;
    VertexInputBindings m_Pass;
    RenderNodeQueue* m_Queue = nullptr;
    std::vector<Object*> m_Objects;
    VisibleRendererList m_List;
};

// Two limits apply: at most 300 vertices, and at most 900 as vertices times channels. 300 x 3 =
// 900 passes and 300 x 4 = 1200 fails, while 301 fails even with one channel. The count passed in
// is what is tested, so the 301-vertex mesh passes with 225 x 4 = 900.
TEST_F(MeshBatchDrawingTest, TheSizeTestBoundsVerticesAndVertexChannels)
{
    const SharedMeshData& small = MakeMesh(300, false).GetSharedMeshData();
    const SharedMeshData& large = MakeMesh(301, false).GetSharedMeshData();
    const uint32_t three = kPosition | kNormal | kColor;
    const uint32_t four = three | kUV0;
    EXPECT_TRUE(CanDynamicBatchMesh(small, three, 300));
    EXPECT_FALSE(CanDynamicBatchMesh(small, four, 300));
    EXPECT_FALSE(CanDynamicBatchMesh(large, kPosition, 301));
    EXPECT_TRUE(CanDynamicBatchMesh(large, four, 225));
}

TEST_F(MeshBatchDrawingTest, ARunIsSplitWhereTheColourFormatChanges)
{
    Mesh& bytes = MakeMesh(3, false);
    Mesh& floats = MakeMesh(3, true);
    Add(bytes);
    Add(bytes);
    Add(floats);
    Add(floats);
    // Same format as the first two, but not next to them, so it does not join their batch.
    Add(bytes);
    Fill();
    DrawRun();
    // Two batches of two, then the last mesh alone under its own matrix.
    EXPECT_EQ((std::vector<std::string>{"ranges=0:0+6@0/0+6", "ranges=0:0+6@0/0+6", "ranges=0:0+3@0/0+3"}), Draws());
    // The lone last mesh counts neither as a batch nor as a batched mesh.
    EXPECT_EQ(2, m_Device.GetStats().Counters().batches);
    EXPECT_EQ(4, m_Device.GetStats().Counters().batchedMeshes);
}

TEST_F(MeshBatchDrawingTest, AMeshOfTooManyVerticesDrawsAloneAndEndsTheRun)
{
    Mesh& small = MakeMesh(3, false);
    // One vertex over the limit of 300.
    Mesh& large = MakeMesh(301, false, 1, 303);
    Add(small);
    Add(large);
    Add(small);
    Add(small);
    Fill();
    DrawRun();
    // The first small mesh has no neighbour it can join and draws alone with 3 indices; the two
    // after the large one merge into 3 + 3 = 6.
    EXPECT_EQ((std::vector<std::string>{"ranges=0:0+3@0/0+3", "ranges=0:0+303@0/0+301", "ranges=0:0+6@0/0+6"}), Draws());
    EXPECT_EQ(1, m_Device.GetStats().Counters().batches);
}

TEST_F(MeshBatchDrawingTest, AStaticBatchGroupStopsBeforeTheIndexBudget)
{
    // Three sub-meshes of 24000 indices: two fit 49152, the third starts a group of its own.
    Mesh& combined = MakeMesh(3, false, 3, 24000);
    for (int32_t i = 0; i < 3; ++i)
        Add(combined);
    RenderNodeQueue& queue = Fill();
    // Marks the nodes by hand as parts of one static batch, so they are grouped as ranges of the
    // shared mesh's buffers instead of being copied together.
    for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        queue.GetNodes()[i].staticBatchMesh = combined.GetInstanceID();
    DrawRun({0, 1, 2});
    // 24000 + 24000 = 48000 indices fit and go out as one call with two ranges; a third would make
    // 72000. Ranges that touch in the buffer are still listed separately.
    EXPECT_EQ((std::vector<std::string>{"ranges=0:0+24000@0/0+3,0:48000+24000@0/0+3", "ranges=0:96000+24000@0/0+3"}), Draws());
    // Static groups leave the counter of dynamic batches at zero.
    EXPECT_EQ(0, m_Device.GetStats().Counters().batches);
}
} // namespace
