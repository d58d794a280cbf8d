// Mesh-renderer nodes on llvmpipe: the node written through the queue draws its mesh from the
// snapshot into a 64 x 64 target, a mesh without sub-meshes draws nothing, and the snapshot's
// streams take a deformed buffer for stream 0 and last frame's buffer as a fourth stream only
// while there is room, and statically batched props draw the same pixels as unbatched ones.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/StaticBatchingUtility.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/opengles/MeshRendererGLESFixture.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace
{
using meshglestest::kBlack;
using meshglestest::kErrorSource;
using meshglestest::kMagenta;
using meshglestest::MakeCube;
using meshtest::ScopedMesh;

void RegisterMeshRendererClasses()
{
    InvokeTransformClassRegistrations();
    InvokeMeshClassRegistrations();
    InvokeRendererClassRegistrations();
}

class MeshRendererGLESEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&RegisterMeshRendererClasses); }
    void TearDown() override { CleanupAllClasses(); }
};
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshRendererGLESEnvironment);

using meshrendererglestest::MeshRendererGLESTest;
}

TEST_F(MeshRendererGLESTest, TheNodeDrawsItsMeshFromTheSnapshot)
{
    ScopedMesh cube;
    MakeCube(*cube);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    const RenderNodeQueue& queue = WriteNode(*cube);
    ASSERT_EQ(1u, queue.GetNodeCount());
    const RenderNode& node = queue.GetNode(0);
    ASSERT_NE(nullptr, node.draw);
    Device().SetWorldMatrixWithTransformType(node.localToWorld, node.transformType);
    Device().GetStats().Reset();
    node.draw(queue, 0, pass, 0);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(kMagenta, Read(32, 32));
    EXPECT_EQ(kMagenta, Read(20, 44));
    EXPECT_EQ(kBlack, Read(8, 32));
    EXPECT_EQ(kBlack, Read(32, 56));
}

TEST_F(MeshRendererGLESTest, AMeshWithoutSubMeshesDrawsNothing)
{
    ScopedMesh cube;
    MakeCube(*cube);
    cube->SetSubMeshCount(0);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    const RenderNodeQueue& queue = WriteNode(*cube);
    ASSERT_EQ(1u, queue.GetNodeCount());
    Device().GetStats().Reset();
    queue.GetNode(0).draw(queue, 0, pass, 0);
    EXPECT_EQ(0, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(kBlack, Read(32, 32));
}

TEST_F(MeshRendererGLESTest, DeformedAndPreviousBuffersTakeTheirStreams)
{
    ScopedMesh cube;
    MakeCube(*cube);
    cube->UpdateDeviceBuffers();
    // A rendering record with three or four streams of the cube's format.
    SharedMeshRenderingData streams(cube->GetRenderingData());
    GfxBuffer* extra[3] = {Device().NewVertexBuffer(), Device().NewVertexBuffer(), Device().NewVertexBuffer()};
    for (uint32_t s = 1; s < 4; ++s)
        streams.m_Streams[s] = MeshStreamBuffer{extra[s - 1], 4 * s};
    auto* deformed = VORNA_NEW(SharedGfxBuffer, kMemGeometry)(Device().NewVertexBuffer());
    auto* previous = VORNA_NEW(SharedGfxBuffer, kMemGeometry)(Device().NewVertexBuffer());
    MeshRenderingSnapshot snapshot{};
    snapshot.meshData = const_cast<SharedMeshData*>(&cube->GetSharedMeshData());
    snapshot.renderingData = &streams;
    snapshot.deformedBuffer = deformed;
    snapshot.previousDeformedBuffer = previous;

    struct Case
    {
        uint32_t streamCount;
        uint32_t expectedCount;
        bool appended;
    };
    for (const Case& c : {Case{3, 4, true}, Case{4, 4, false}})
    {
        streams.m_Streams[3] = c.streamCount == 4 ? MeshStreamBuffer{extra[2], 12} : MeshStreamBuffer{};
        MeshBuffers buffers;
        ASSERT_TRUE(snapshot.GetVertexStreams(1, buffers, false, true)) << c.streamCount;
        EXPECT_EQ(c.expectedCount, buffers.streamCount) << c.streamCount;
        EXPECT_EQ(deformed->GetBuffer(), buffers.streams[0].buffer);
        EXPECT_EQ(cube->GetRenderingData().m_Streams[0].stride, buffers.streams[0].stride);
        EXPECT_EQ(c.appended, buffers.streams[3].buffer == previous->GetBuffer()) << c.streamCount;
        if (c.appended)
        {
            EXPECT_EQ(buffers.streams[0].stride, buffers.streams[3].stride);
        }
        EXPECT_NE(nullptr, buffers.vertexDecl);
    }
    // Without the previous buffer asked for, the record holds the mesh's streams only.
    streams.m_Streams[3] = MeshStreamBuffer{};
    MeshBuffers plain;
    ASSERT_TRUE(snapshot.GetVertexStreams(1, plain, false, false));
    EXPECT_EQ(3u, plain.streamCount);

    for (GfxBuffer* buffer : extra)
        Device().FreeBuffer(buffer);
    deformed->Release(kMemGeometry);
    previous->Release(kMemGeometry);
}

TEST_F(MeshRendererGLESTest, StaticallyBatchedPropsDrawLikeUnbatchedOnes)
{
    ScopedMesh cube;
    MakeCube(*cube);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    std::vector<MeshRenderer*> props;
    for (const float x : {-0.5f, 0.5f})
    {
        GameObject* gameObject = CreateGameObject("prop");
        m_Objects.push_back(gameObject);
        Transform& transform = *gameObject->GetTransform<Transform>();
        transform.SetPosition(Vector3f(x, 0, 0));
        transform.SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
        auto& filter = *static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID));
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        filter.SetSharedMesh(cube->GetInstanceID());
        renderer.SetMaterialCount(1);
        props.push_back(&renderer);
    }
    const std::vector<glestest::Texel> unbatched = DrawAndRead(props, pass);
    EXPECT_EQ(kMagenta, Read(16, 32));
    EXPECT_EQ(kMagenta, Read(48, 32));
    EXPECT_EQ(kBlack, Read(32, 32));

    Mesh* combined = StaticBatchMeshRenderers(props.data(), uint32_t(props.size()), nullptr, "Combined Mesh");
    ASSERT_NE(nullptr, combined);
    m_Queue.reset();
    const std::vector<glestest::Texel> batched = DrawAndRead(props, pass);
    EXPECT_EQ(unbatched, batched);
    EXPECT_EQ(kMagenta, Read(16, 32));
    EXPECT_EQ(kBlack, Read(32, 32));
    for (MeshRenderer* prop : props)
        EXPECT_EQ(combined->GetInstanceID(), prop->GetStaticBatchInfo());
    m_Queue.reset();
    DestroySingleObject(combined);
}
