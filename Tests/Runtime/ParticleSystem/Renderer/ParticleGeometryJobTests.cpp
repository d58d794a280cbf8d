// A camera's particle geometry on the recording device: one chunk and one job batch for the
// visible billboard renderers, the quad-index job, reuse within a frame, the render node and the
// draw records of at most 16384 particles, and a system destroyed while its job is pending.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleGeometryJobTest : public ParticleRendererTest
{
protected:
    void SetUp() override
    {
        ParticleRendererTest::SetUp();
        m_Allocator.Init(m_Pages);
    }
    // n particles in a row along x, 10 units in front of the camera.
    static void FillRow(ParticleSystem& system, size_t n)
    {
        std::vector<TestParticle> particles(n);
        for (size_t i = 0; i < n; ++i)
            particles[i] = TestParticle{Vector3f(float(i % 100) * 0.01f, 0.0f, 10.0f), 0.1f};
        SetTestParticles(system, particles);
    }
    // The draws the log holds.
    std::vector<std::string> Draws(const RecordingGfxDevice& device) const { return device.CallsStartingWith("DrawFromBuffers"); }
    RenderNodeWriteRequest Request(BaseRenderer& renderer, uint32_t index) { return {&renderer, 0.0f, index, &m_Allocator}; }

    PageAllocator m_Pages{kMemTempJobAlloc, "particle node tests"};
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[2];
};
}

TEST_F(ParticleGeometryJobTest, TwentyThousandParticlesDrawInTwoRecordsWithOneQuadIndexJob)
{
    RecordingGfxDevice& device = UseRecordingDevice(false);
    ParticleSystem& system = MakeSystem("many");
    FillRow(system, 20000);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    Prepare(camera, {&renderer});

    const ParticleGeometryState& state = renderer.GetGeometryState();
    EXPECT_TRUE(device.GetDynamicVBO().IsChunkValid(state.chunk));
    EXPECT_EQ(20000u, state.particleCount);
    EXPECT_EQ(0u, state.vertexByteOffset);
    // The quad-index job wrote 16384 quads' indices after the vertices.
    const auto* indices = static_cast<const uint16_t*>(state.chunk.indexPointer);
    ASSERT_NE(nullptr, indices);
    const uint16_t firstQuads[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(0, std::memcmp(firstQuads, indices, sizeof(firstQuads)));
    EXPECT_EQ(uint16_t(4 * 16383 + 3), indices[6 * 16383 + 5]);
    // The vertices of the last particle are at its place.
    const auto* vertices = static_cast<const ParticleVertex*>(state.chunk.vertexPointer);
    ASSERT_NE(nullptr, vertices);
    EXPECT_NEAR(0.99f, (vertices[4 * 19999].position.x + vertices[4 * 19999 + 1].position.x) * 0.5f, 1e-4f);

    ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, Request(renderer, 0)));
    const RenderNode& node = m_Nodes[0];
    EXPECT_EQ(1u, node.perTypeFlags);
    ASSERT_NE(nullptr, node.rendererData);
    EXPECT_EQ(20000u, static_cast<const ParticleNodeData*>(node.rendererData)->particleCount);
    device.ClearCalls();
    const uint32_t index = 0;
    ParticleSystemRenderer::DrawNodes(m_Nodes, &index, 1, PositionColorUVPass());
    const std::vector<std::string> draws = Draws(device);
    ASSERT_EQ(1u, draws.size());
    // Two ranges: 16384 particles from byte 0, then 3616 from 16384 × 208 on (as base vertices).
    EXPECT_NE(std::string::npos, draws[0].find(":0+98304@0/0+65536")) << draws[0];
    EXPECT_NE(std::string::npos, draws[0].find(":0+21696@65536/0+14464")) << draws[0];
}

TEST_F(ParticleGeometryJobTest, ASecondRenderOfTheSameViewSchedulesNothing)
{
    RecordingGfxDevice& device = UseRecordingDevice(false);
    ParticleSystem& system = MakeSystem("again");
    FillRow(system, 10);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    Prepare(camera, {&renderer});
    const DynamicVBOChunkHandle first = renderer.GetGeometryState().chunk;
    const int32_t referencesAfterFirst = system.GetParticles().GetReferenceCount();
    EXPECT_EQ(1, referencesAfterFirst);
    device.ClearCalls();
    Prepare(camera, {&renderer});
    EXPECT_EQ(first.id, renderer.GetGeometryState().chunk.id);
    EXPECT_TRUE(device.calls.empty());

    // A moved camera is another view; a new frame makes the chunk stale.
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    Prepare(camera, {&renderer});
    EXPECT_NE(first.id, renderer.GetGeometryState().chunk.id);
    DynamicVBO::BeginFrame();
    EXPECT_FALSE(device.GetDynamicVBO().IsChunkValid(renderer.GetGeometryState().chunk));
}

TEST_F(ParticleGeometryJobTest, NativeQuadsNeedNoIndexJobAndEmptyOrMeshRenderersNoJob)
{
    RecordingGfxDevice& device = UseRecordingDevice(true);
    ParticleSystem& quads = MakeSystem("quads");
    FillRow(quads, 3);
    ParticleSystem& empty = MakeSystem("empty");
    ParticleSystem& meshes = MakeSystem("meshes");
    FillRow(meshes, 3);
    RendererOf(meshes).SetRenderMode(kParticleRenderMesh);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    Prepare(camera, {&RendererOf(quads), &RendererOf(empty), &RendererOf(meshes)});
    const ParticleGeometryState& state = RendererOf(quads).GetGeometryState();
    EXPECT_TRUE(device.GetDynamicVBO().IsChunkValid(state.chunk));
    EXPECT_EQ(nullptr, state.chunk.indexPointer);
    EXPECT_EQ(0u, RendererOf(empty).GetGeometryState().particleCount);
    EXPECT_EQ(0u, RendererOf(meshes).GetGeometryState().particleCount);
    EXPECT_FALSE(device.GetDynamicVBO().IsChunkValid(RendererOf(meshes).GetGeometryState().chunk));

    ASSERT_EQ(0, RendererOf(quads).WriteRenderNode(m_Nodes, Request(RendererOf(quads), 0)));
    ASSERT_EQ(1, RendererOf(empty).WriteRenderNode(m_Nodes, Request(RendererOf(empty), 1)));
    device.ClearCalls();
    const uint32_t both[2] = {0, 1};
    ParticleSystemRenderer::DrawNodes(m_Nodes, both, 2, PositionColorUVPass());
    ASSERT_EQ(1u, Draws(device).size());
    // Quads drawn by the device itself: 4 vertices per particle from the first.
    EXPECT_NE(std::string::npos, Draws(device)[0].find("0+12")) << Draws(device)[0];
}

TEST_F(ParticleGeometryJobTest, ASystemDestroyedWhileItsJobIsPendingLeavesTheArraysToTheJob)
{
    UseRecordingDevice(false);
    ParticleSystem& system = MakeSystem("destroyed");
    FillRow(system, 64);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));

    // The job as the scheduler makes it, run after the system is gone.
    ParticleGeometryJob* job = ParticleGeometryJob::Create();
    job->renderData.Allocate(64, false, false);
    job->shared = system.GetSharedModules().AddReference();
    renderer.FillRenderParams(system, camera, camera.GetWorldToCameraMatrix(), job->params, camera.GetFarPlaneWorldWidth());
    job->settings = renderer.GetSettings();
    std::vector<ParticleVertex> out(4 * 64);
    job->output.vertexData = out.data();
    job->output.vertexCount = 4 * 64;
    ParticleArrays* arrays = job->shared.particles;
    EXPECT_EQ(2, arrays->GetReferenceCount());
    GameObject* gameObject = &system.GetGameObject();
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), gameObject));
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ(1, arrays->GetReferenceCount());

    // The job alone holds the arrays now; destruction cleared them, so it writes degenerate
    // quads for the room it was given and frees the arrays and modules at its end.
    out[0].position = Vector3f(5.0f, 5.0f, 5.0f);
    JobFence fence;
    ScheduleJob(fence, &ParticleGeometryJob::Execute, job);
    JobFence::Sync(fence);
    for (const ParticleVertex& v : out)
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), v.position);
}

TEST_F(ParticleGeometryJobTest, RenderersOfOneCameraDrawOnceAndGeometryOfAnotherChunkSeparately)
{
    RecordingGfxDevice& device = UseRecordingDevice(false);
    ParticleSystem& a = MakeSystem("a");
    ParticleSystem& b = MakeSystem("b");
    FillRow(a, 5);
    FillRow(b, 7);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    Prepare(camera, {&RendererOf(a), &RendererOf(b)});
    EXPECT_EQ(RendererOf(a).GetGeometryState().chunk.id, RendererOf(b).GetGeometryState().chunk.id);
    // The second renderer's vertices follow the first's.
    EXPECT_EQ(5u * kParticleBytesPerBillboard, RendererOf(b).GetGeometryState().vertexByteOffset);
    ASSERT_EQ(0, RendererOf(a).WriteRenderNode(m_Nodes, Request(RendererOf(a), 0)));
    ASSERT_EQ(1, RendererOf(b).WriteRenderNode(m_Nodes, Request(RendererOf(b), 1)));
    const uint32_t both[2] = {0, 1};
    device.ClearCalls();
    ParticleSystemRenderer::DrawNodes(m_Nodes, both, 2, PositionColorUVPass());
    ASSERT_EQ(1u, Draws(device).size());

    // b prepared again for another view: its geometry is in a chunk of its own.
    Camera& other = MakeViewCamera(Vector3f(0.0f, 2.0f, 0.0f));
    Prepare(other, {&RendererOf(b)});
    EXPECT_NE(RendererOf(a).GetGeometryState().chunk.id, RendererOf(b).GetGeometryState().chunk.id);
    ASSERT_EQ(1, RendererOf(b).WriteRenderNode(m_Nodes, Request(RendererOf(b), 1)));
    device.ClearCalls();
    ParticleSystemRenderer::DrawNodes(m_Nodes, both, 2, PositionColorUVPass());
    EXPECT_EQ(2u, Draws(device).size());
}
