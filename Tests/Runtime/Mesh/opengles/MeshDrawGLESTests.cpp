// Meshes on llvmpipe: GPU buffers written only for what changed, the triangle-list copies of
// strip and quad sub-meshes, default-value streams, and meshes drawn with DrawMeshNow into a
// 64 x 64 render texture and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace
{
using glestest::Counts;
using glestest::Texel;
using meshtest::ScopedMesh;
using meshtest::SetTriangles;

// Class registration has to happen before a test body creates a Mesh, and the cleanup has to wait
// until the last one has finished. An environment gives that bracket once per run, where a
// fixture's SetUp would repeat it for each test.
class MeshGLESEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&InvokeMeshClassRegistrations); }
    void TearDown() override { CleanupAllClasses(); }
};
// Registered while statics initialise, so it is in place before RUN_ALL_TESTS starts. GoogleTest
// takes ownership of the pointer and deletes the object, so it must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshGLESEnvironment);

using meshglestest::kBlack;
using meshglestest::kColorSource;
using meshglestest::kErrorSource;
using meshglestest::kMagenta;
using meshglestest::MakeCube;
using meshglestest::MeshGLESTest;

// Puts a translation of 3 on the device first, then draws with a matrix of its own. The pixel
// checks show that the passed matrix replaces the device's one, since a cube moved by 3 would miss
// the target. The last matrix check shows that the earlier one is put back after the draw.
TEST_F(MeshGLESTest, ACubeMadeInCodeCoversItsPixelsAndTheWorldMatrixComesBack)
{
    ScopedMesh cube;
    MakeCube(*cube);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    // Turned 45 degrees about y: the cube spans x in (-0.707, 0.707), y in (-0.5, 0.5).
    Matrix4x4f turn;
    const float c = std::cos(0.7853982f), s = std::sin(0.7853982f);
    turn.Get(0, 0) = c;
    turn.Get(0, 2) = s;
    turn.Get(2, 0) = -s;
    turn.Get(2, 2) = c;
    // Flattens depth only. The x and y rows stay as they were, so the outline on the target is
    // still that of the plain 45 degree turn.
    turn.Get(2, 2) *= 0.5f;
    Matrix4x4f before;
    before.SetTranslate(Vector3f(3, 0, 0));
    Device().SetWorldMatrix(before);
    DrawMeshNow(pass, *cube, turn, -1);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ(3.0f, Device().GetWorldMatrix().Get(0, 3));
    // A coordinate v lands at pixel (v + 1) * 32. The turned cube therefore covers about x 9.4 to
    // 54.6 and y 16 to 48, and these points lie a few pixels inside those edges.
    for (const auto& inside : {std::pair{32, 32}, std::pair{12, 32}, std::pair{52, 20}, std::pair{32, 45}})
        EXPECT_EQ(kMagenta, Read(inside.first, inside.second)) << inside.first << ", " << inside.second;
    // One point beyond each side: 6 and 58 in x, 52 and 10 in y.
    for (const auto& outside : {std::pair{6, 32}, std::pair{58, 32}, std::pair{32, 52}, std::pair{32, 10}})
        EXPECT_EQ(kBlack, Read(outside.first, outside.second)) << outside.first << ", " << outside.second;
}

// The quads cover about x 1.6 to 28.8 and 35.2 to 62.4, both at y 16 to 48. Pixel 16 is in the
// left one, 48 in the right one, 32 in the gap between them, and (16, 56) lies above.
TEST_F(MeshGLESTest, AQuadSubMeshDrawsBothQuadsThroughItsTriangleCopy)
{
    ScopedMesh mesh;
    const Vector3f points[8] = {{-0.9f, -0.5f, 0}, {-0.1f, -0.5f, 0}, {-0.1f, 0.5f, 0}, {-0.9f, 0.5f, 0},
                                {0.1f, -0.5f, 0},  {0.9f, -0.5f, 0},  {0.9f, 0.5f, 0},  {0.1f, 0.5f, 0}};
    mesh->SetVertices(points, 8);
    SetTriangles(*mesh, {0, 1, 2, 3, 4, 5, 6, 7}, 0, kPrimitiveQuads);
    DrawMeshNow(UseProgram(kErrorSource), *mesh, Matrix4x4f(), 0);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ(kMagenta, Read(16, 32));
    EXPECT_EQ(kMagenta, Read(48, 32));
    EXPECT_EQ(kBlack, Read(32, 32));
    EXPECT_EQ(kBlack, Read(16, 56));

    // Passing false asks for the triangle copy, which sits behind the eight 16-bit quad indices,
    // hence byte 16. Each quad (a, b, c, d) becomes (a, b, c) and (a, c, d), so two quads give 12
    // indices.
    const SubMeshDrawRange copy = mesh->GetSubMeshDrawRange(0, false);
    EXPECT_EQ(kPrimitiveTriangles, copy.topology);
    EXPECT_EQ(16u, copy.firstIndexByte);
    EXPECT_EQ(12u, copy.indexCount);
    // With true the quads' own range comes back, at the start of the same buffer. Both forms stay
    // in it side by side, 8 + 12 = 20 indices.
    const SubMeshDrawRange native = mesh->GetSubMeshDrawRange(0, true);
    EXPECT_EQ(kPrimitiveQuads, native.topology);
    EXPECT_EQ(0u, native.firstIndexByte);
    EXPECT_EQ(8u, native.indexCount);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}),
              ReadIndexBuffer(*mesh, 20));
}

TEST_F(MeshGLESTest, AStripGetsItsTriangleCopyAfterTheIndices)
{
    ScopedMesh mesh;
    const Vector3f points[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->SetVertices(points, 4);
    SetTriangles(*mesh, {0, 1, 2, 3}, 0, kPrimitiveTriangleStrip);
    mesh->UpdateDeviceBuffers();
    // The strip's second triangle is (1, 2, 3), written as (2, 1, 3). Swapping the first two
    // indices of an odd triangle keeps its winding the same as the even ones', which a plain
    // triangle list needs.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 0, 1, 2, 2, 1, 3}), ReadIndexBuffer(*mesh, 10));
    // The flag that gives a quad sub-mesh its native range makes no difference to a strip: even
    // with true the answer is the triangle copy, 4 * 2 = 8 bytes in.
    const SubMeshDrawRange copy = mesh->GetSubMeshDrawRange(0, true);
    EXPECT_EQ(kPrimitiveTriangles, copy.topology);
    EXPECT_EQ(8u, copy.firstIndexByte);
    EXPECT_EQ(6u, copy.indexCount);
    DrawMeshNow(UseProgram(kErrorSource), *mesh, Matrix4x4f(), 0);
    EXPECT_EQ(kMagenta, Read(32, 32));
}

TEST_F(MeshGLESTest, AStripCopyLeavesOutItsDegenerateTriangles)
{
    ScopedMesh mesh;
    const Vector3f points[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->SetVertices(points, 4);
    SetTriangles(*mesh, {0, 1, 2, 2, 3}, 0, kPrimitiveTriangleStrip);
    mesh->UpdateDeviceBuffers();
    // (1, 2, 2) and (2, 2, 3) repeat an index; only (0, 1, 2) remains.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 1, 2}), ReadIndexBuffer(*mesh, 8));
    // The copy starts after five 16-bit indices, at byte 10. Its count is what was really written,
    // 3, and not the 9 that a five-index strip yields when no triangle is dropped.
    const SubMeshDrawRange copy = mesh->GetSubMeshDrawRange(0, true);
    EXPECT_EQ(10u, copy.firstIndexByte);
    EXPECT_EQ(3u, copy.indexCount);
}

// Two measures are used together: the mesh's own upload counters tell which buffer was written,
// and the counted GL buffer calls show that an update without changes reaches the driver with
// nothing at all.
TEST_F(MeshGLESTest, OnlyWhatChangedIsUploaded)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    glestest::CountingEntryPoints counting(Api());
    mesh->UpdateDeviceBuffers();
    EXPECT_EQ(1u, mesh->GetVertexUploadCount());
    EXPECT_EQ(1u, mesh->GetIndexUploadCount());
    const int32_t firstWrites = Counts().bufferData + Counts().bufferSubData;
    // At least one write for the vertices and one for the indices. It is a lower bound because an
    // upload may take more than one GL call.
    EXPECT_GE(firstWrites, 2);
    mesh->UpdateDeviceBuffers();
    EXPECT_EQ(firstWrites, Counts().bufferData + Counts().bufferSubData);
    EXPECT_EQ(1u, mesh->GetVertexUploadCount());

    // Changing triangles marks only the indices: the index counter goes to 2 while the vertex
    // counter stays at 1. Setting vertices below does the reverse.
    SetTriangles(*mesh, {0, 1, 3});
    mesh->UpdateDeviceBuffers();
    EXPECT_EQ(1u, mesh->GetVertexUploadCount());
    EXPECT_EQ(2u, mesh->GetIndexUploadCount());
    const Vector3f moved[8] = {};
    mesh->SetVertices(moved, 8);
    MeshBuffers buffers;
    // No UpdateDeviceBuffers call comes before this one. PrepareForRendering uploads pending
    // changes itself, so a caller about to draw need not do it first.
    mesh->PrepareForRendering(buffers, 1);
    EXPECT_EQ(2u, mesh->GetVertexUploadCount());
    EXPECT_EQ(2u, mesh->GetIndexUploadCount());

    // No indices left: the GPU index buffer goes at the next upload.
    mesh->SetSubMeshCount(0);
    mesh->UpdateDeviceBuffers();
    EXPECT_EQ(nullptr, mesh->GetRenderingData().m_IndexBuffer);
}

// Rendering data can be shared, so an upload must not alter an object that somebody else still
// holds. The mesh moves to a new object instead, and the holder goes on seeing the index buffer it
// had.
TEST_F(MeshGLESTest, ASnapshotHeldElsewhereIsNotChangedByAnUpload)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    mesh->UpdateDeviceBuffers();
    // This takes a reference that the caller has to give back, which the Release at the end of the
    // test does.
    SharedMeshRenderingData* held = mesh->RetainSharedMeshRenderingData();
    GfxBuffer* heldIndices = held->m_IndexBuffer;
    SetTriangles(*mesh, {});
    // With no sub-meshes the next upload drops the mesh's index buffer. That is the change most
    // likely to show up in a snapshot that was shared by mistake.
    mesh->SetSubMeshCount(0);
    mesh->UpdateDeviceBuffers();
    EXPECT_NE(held, &mesh->GetRenderingData());
    EXPECT_EQ(heldIndices, held->m_IndexBuffer);
    held->Release(kMemVertexData);
}

TEST_F(MeshGLESTest, PrepareForRenderingNeedsVerticesAndAddsDefaultStreams)
{
    ScopedMesh empty;
    MeshBuffers buffers;
    // A stale count, so that the zero expected below can only come from the failing call resetting
    // the output.
    buffers.streamCount = 3;
    EXPECT_FALSE(empty->PrepareForRendering(buffers, 1));
    EXPECT_EQ(0u, buffers.streamCount);
    EXPECT_EQ(nullptr, buffers.vertexDecl);

    ScopedMesh cube;
    MakeCube(*cube);
    // Colour and normal are channels the device supplies: two default streams after the mesh's.
    ASSERT_TRUE(cube->PrepareForRendering(buffers, 1 | 2 | 4));
    EXPECT_EQ(3u, buffers.streamCount);
    // Stream 0 holds the cube's own vertices. The mask has one bit per channel: 1 is position, 2
    // normal, 4 colour, 8 and 16 the first two texture coordinate sets.
    EXPECT_EQ(8u, buffers.streams[1].stride);
    EXPECT_EQ(8u, buffers.streams[2].stride);
    ASSERT_NE(nullptr, buffers.vertexDecl);
    // In channel order: the normal's slot first, then the colour's.
    EXPECT_EQ(1u, buffers.vertexDecl->layout.channels[kVertexChannelNormal].stream);
    EXPECT_EQ(2u, buffers.vertexDecl->layout.channels[kVertexChannelColor].stream);
    EXPECT_EQ(4u, buffers.vertexDecl->layout.channels[kVertexChannelColor].dimension);
    EXPECT_EQ(kFormatUNorm8, buffers.vertexDecl->layout.channels[kVertexChannelColor].format);
    // Texture coordinates 1 read set 0 when only set 0 exists.
    const float uv[16] = {};
    cube->SetUVs(0, uv, 2, 8);
    // The declaration's entry for set 1 must equal the mesh's entry for set 0 byte for byte, so
    // both read the same data in the same stream.
    ASSERT_TRUE(cube->PrepareForRendering(buffers, 1 | 16));
    EXPECT_EQ(0, std::memcmp(&cube->GetVertexData().GetChannel(kVertexChannelTexCoord0),
                             &buffers.vertexDecl->layout.channels[kVertexChannelTexCoord1], sizeof(ChannelInfo)));
    // Asking again for the same channels must find the existing declaration. Were the count to
    // grow here, each draw would add another entry.
    const size_t cached = cube->GetRenderingData().m_VertexFormat->GetCachedDeclarationCount();
    cube->PrepareForRendering(buffers, 1 | 16);
    EXPECT_EQ(cached, cube->GetRenderingData().m_VertexFormat->GetCachedDeclarationCount());

    // The cube has no colours of its own, so the white read back comes from the default colour
    // stream.
    DrawMeshNow(UseProgram(kColorSource), *cube, Matrix4x4f(), -1);
    EXPECT_EQ((Texel{255, 255, 255, 255}), Read(32, 32));
}

// The cube's 12 triangles stay in sub-mesh 0 when the count is raised to 3, and the others get 1
// and 3. Index -1 draws the three in turn, 16 triangles in all. Index 7 falls back to the last,
// which its 3 triangles identify.
TEST_F(MeshGLESTest, DrawMeshNowDrawsEverySubMeshOrTheLastForAnIndexPastThem)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    mesh->SetSubMeshCount(3);
    SetTriangles(*mesh, {0, 1, 3}, 1);
    SetTriangles(*mesh, {0, 1, 3, 0, 3, 2, 4, 6, 7}, 2);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    // The statistics add up across draws, so each measured call needs a reset before it.
    Device().GetStats().Reset();
    DrawMeshNow(pass, *mesh, Matrix4x4f(), -1);
    EXPECT_EQ(3, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(12 + 1 + 3, Device().GetStats().Counters().drawPrimitives);
    Device().GetStats().Reset();
    DrawMeshNow(pass, *mesh, Matrix4x4f(), 7);
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(3, Device().GetStats().Counters().drawPrimitives);

    // Without sub-meshes nothing is drawn.
    mesh->SetSubMeshCount(0);
    Device().GetStats().Reset();
    DrawMeshNow(pass, *mesh, Matrix4x4f(), 0);
    EXPECT_EQ(0, Device().GetStats().Counters().drawCalls);
}

TEST_F(MeshGLESTest, ANonReadableLoadedMeshDropsItsCopyAndStillDraws)
{
    ScopedMesh source;
    MakeCube(*source);
    // The flag is set before writing so that it travels in the bytes. The loaded mesh then learns
    // from its own data that it should not keep a copy in memory.
    source->SetIsReadable(false);
    const std::vector<uint8_t> bytes = WriteObject(*source);
    ScopedMesh loaded;
    ReadObject(*loaded, bytes);
    // Awaking uploads the data and then frees the copy. Afterwards the vertex count and the draw
    // range, 8 vertices and 36 indices, must still be known without it, as drawing depends on
    // them.
    loaded->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(8u, loaded->GetVertexCount());
    EXPECT_EQ(nullptr, loaded->GetVertexData().GetData());
    EXPECT_TRUE(loaded->GetIndexBuffer().empty());
    EXPECT_NE(0u, loaded->GetMeshHandle());
    MeshBuffers buffers;
    EXPECT_TRUE(loaded->PrepareForRendering(buffers, 1));
    EXPECT_NE(nullptr, buffers.indexBuffer);
    EXPECT_EQ(8u, loaded->GetSubMeshDrawRange(0, false).vertexCount);
    EXPECT_EQ(36u, loaded->GetSubMeshDrawRange(0, false).indexCount);
    Device().GetStats().Reset();
    DrawMeshNow(UseProgram(kErrorSource), *loaded, Matrix4x4f(), -1);
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(kMagenta, Read(32, 32));
    EXPECT_EQ(kBlack, Read(5, 5));

    ScopedMesh kept;
    ReadObject(*kept, bytes);
    // Has to be set before awaking, because that is when the copy is dropped. The indices then
    // stay, 36 * 2 = 72 bytes, while the vertex data is still released.
    kept->SetKeepIndices(true);
    kept->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(nullptr, kept->GetVertexData().GetData());
    EXPECT_EQ(72u, kept->GetIndexBuffer().size());
}

TEST_F(MeshGLESTest, SkinBuffersAreBuiltOnceUntilTheVerticesChange)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    std::vector<BoneInfluence> skin(8);
    for (BoneInfluence& influence : skin)
        influence.weight[0] = 1.0f;
    mesh->SetBoneWeights(skin.data(), 8);
    // Buffers exist here for 2 and 4 influences per vertex. A request for 3 is answered with null
    // and not rounded up.
    EXPECT_EQ(nullptr, mesh->GetSkinBuffer(3));
    glestest::CountingEntryPoints counting(Api());
    GfxBuffer* two = mesh->GetSkinBuffer(2);
    ASSERT_NE(nullptr, two);
    const int32_t writes = Counts().bufferData + Counts().bufferSubData;
    // The same pointer and an unchanged write count show that the second request was served from
    // the buffer already built.
    EXPECT_EQ(two, mesh->GetSkinBuffer(2));
    EXPECT_EQ(writes, Counts().bufferData + Counts().bufferSubData);
    EXPECT_EQ(32u * 8, mesh->GetSkinBuffer(4)->size);
    std::vector<Vector3f> moved(8);
    mesh->SetVertices(moved.data(), 8);
    mesh->UpdateDeviceBuffers();
    // Taken after the vertex upload, so its writes are not counted. Any increase from here on
    // comes from rebuilding the skin buffer.
    const int32_t afterUpload = Counts().bufferData + Counts().bufferSubData;
    ASSERT_NE(nullptr, mesh->GetSkinBuffer(2));
    EXPECT_GT(Counts().bufferData + Counts().bufferSubData, afterUpload);
}
}

namespace
{
// The capabilities are changed in place on the device, so they are saved first and put back at the
// end. The body uses only EXPECT checks, which do not return early, so a failed one still reaches
// the restore.
TEST_F(MeshGLESTest, ProceduralDrawsCheckInstancingAndTheirBuffer)
{
    DeviceCapabilities& caps = Device().GetMutableCapabilities();
    const DeviceCapabilities saved = caps;
    caps.supportsInstancing = false;
    meshtest::LogLines log;
    Device().GetStats().Reset();
    // A single instance is an ordinary draw and works without instancing support. The draw count
    // of 1 it leaves must not move again, since the later calls are refused with a message.
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 1);
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    EXPECT_EQ(3, Device().GetStats().Counters().drawVertices);
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 2);
    EXPECT_EQ(1, log.Count("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 5, 0);
    EXPECT_EQ(1, log.Count("Can't do indirect Graphics.DrawProcedural"));
    caps.supportsInstancing = true;
    caps.supportsComputeShaders = true;
    // With both capabilities on, the call gets past the support check and is turned down for its
    // buffer, 0, instead.
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    EXPECT_EQ(1, log.Count("Graphics.DrawProcedural with invalid buffer"));
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    caps = saved;
}

TEST_F(MeshGLESTest, TextMeshesDrawTheirFirstSubMesh)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    mesh->SetSubMeshCount(2);
    SetTriangles(*mesh, {0, 1, 3}, 1);
    Device().GetStats().Reset();
    DrawMeshForText(UseProgram(kErrorSource), *mesh);
    // Drawing both sub-meshes would give 13 triangles; 12 means that only the first was used.
    EXPECT_EQ(12, Device().GetStats().Counters().drawPrimitives);
    EXPECT_EQ(kMagenta, Read(32, 32));
}
}

namespace
{
// Positions in stream 0 and texture coordinates in stream 1 (the skinned layout).
void MakeTwoStreamMesh(Mesh& mesh)
{
    MakeCube(mesh);
    std::vector<BoneInfluence> skin(8);
    // The weights keep their initial values. Having them is what makes the mesh skinned and so
    // splits its streams.
    mesh.SetBoneWeights(skin.data(), 8);
    const float uv[16] = {};
    mesh.SetUVs(0, uv, 2, 8);
}

// Two streams from each mesh fill the four that are available. A default normal stream would be
// the fifth, so it is left out. The call is made twice to show that the message is logged once and
// not on every draw.
TEST_F(MeshGLESTest, AdditionalStreamsFollowTheMeshsAndAFifthStreamIsLeftOutOnce)
{
    ScopedMesh mesh;
    ScopedMesh extra;
    MakeTwoStreamMesh(*mesh);
    MakeTwoStreamMesh(*extra);
    ASSERT_EQ(1u, mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream);
    extra->UpdateDeviceBuffers();
    MeshBuffers buffers;
    meshtest::LogLines log;
    ASSERT_TRUE(mesh->PrepareForRendering(buffers, 1 | 8, extra.get()));
    EXPECT_EQ(4u, buffers.streamCount);
    EXPECT_EQ(0, log.Count("fifth vertex stream"));
    // The normal is missing in both and the device supplies it: no room for its stream.
    mesh->PrepareForRendering(buffers, 1 | 2 | 8, extra.get());
    mesh->PrepareForRendering(buffers, 1 | 2 | 8, extra.get());
    EXPECT_EQ(4u, buffers.streamCount);
    EXPECT_EQ(1, log.Count("fifth vertex stream"));
}
}

// A device without signed-byte (or half) vertex components gets the channel as 32-bit floats,
// normals with three components; one with them keeps the stored format.
TEST_F(MeshGLESTest, ChannelFormatsTheDeviceCannotReadBecomeFloats)
{
    DeviceCapabilities& caps = Device().GetMutableCapabilities();
    const DeviceCapabilities saved = caps;
    const Vector3f normals[3] = {{1, 0, 0}, {0, -1, 0}, {0, 0.6f, 0.8f}};
    struct Case
    {
        bool supported;
        uint8_t expectedFormat;
        uint8_t expectedDimension;
    };
    for (const Case& c : {Case{true, kFormatSNorm8, 4}, Case{false, kFormatFloat32, 3}})
    {
        ScopedMesh mesh;
        const Vector3f points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(points, 3);
        mesh->SetNormals(normals, 3);
        mesh->AddChannel(kVertexChannelNormal, kFormatSNorm8, 4);
        // Set after the channel has its signed-byte format and before the upload, since the upload
        // is the step that converts what the device cannot read. In the second case the flag is
        // still true from the first until this line.
        caps.supportsSNorm8VertexFormat = c.supported;
        mesh->UploadToDevice();
        const ChannelInfo& channel = mesh->GetVertexData().GetChannel(kVertexChannelNormal);
        EXPECT_EQ(c.expectedFormat, channel.format) << c.supported;
        EXPECT_EQ(c.expectedDimension, channel.dimension) << c.supported;
        Vector3f read[3];
        mesh->GetNormals(read);
        for (int i = 0; i < 3; ++i)
        {
            // One step of a signed byte is 1/127, about 0.008. The float case gets the same
            // tolerance, because its normals went through the byte format before they were
            // widened.
            EXPECT_NEAR(normals[i].x, read[i].x, 1.0f / 127) << i;
            EXPECT_NEAR(normals[i].y, read[i].y, 1.0f / 127) << i;
            EXPECT_NEAR(normals[i].z, read[i].z, 1.0f / 127) << i;
        }
    }
    caps = saved;
}

namespace
{
// A UV sphere of radius 0.6 around the origin with every channel a stored mesh carries.
void MakeSphere(Mesh& mesh)
{
    constexpr int32_t rings = 16, segments = 24;
    std::vector<Vector3f> positions, normals;
    std::vector<float> uv;
    std::vector<int32_t> triangles;
    // Both loops include their end value, giving 17 * 25 = 425 vertices. The last column repeats
    // the first one's positions with u = 1 in place of 0, so the texture does not run backwards
    // across the seam.
    for (int32_t r = 0; r <= rings; ++r)
        for (int32_t s = 0; s <= segments; ++s)
        {
            const float polar = 3.14159265f * float(r) / float(rings), azimuth = 6.2831853f * float(s) / float(segments);
            const Vector3f normal(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            normals.push_back(normal);
            positions.push_back(normal * 0.6f);
            uv.insert(uv.end(), {float(s) / segments, float(r) / rings});
        }
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s)
        {
            // Rows are 25 vertices long, so b is the vertex one ring below a. For r = 1, s = 2
            // that is a = 27 and b = 52, giving (27, 28, 52) and (28, 53, 52). At the poles one of
            // the two has no area.
            const int32_t a = r * (segments + 1) + s, b = a + segments + 1;
            triangles.insert(triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetUVs(0, uv.data(), 2, uint32_t(positions.size()));
    mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true);
}
}

// A sphere stored at level 1 and read back covers the interior pixels its plain source does.
TEST_F(MeshGLESTest, ACompressedSphereCoversTheSameInteriorAsItsSource)
{
    ScopedMesh source;
    MakeSphere(*source);
    source->SetMeshCompression(1);
    ScopedMesh loaded;
    ReadObject(*loaded, WriteObject(*source));
    loaded->AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_EQ(source->GetVertexCount(), loaded->GetVertexCount());
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    const auto draw = [&](Mesh& mesh) {
        const float black[4] = {0, 0, 0, 1};
        // Without this clear the second sphere would be drawn over the first, and pixels it fails
        // to cover would still look right.
        Device().Clear(GfxClearFlags::All, black, 1.0f, 0);
        DrawMeshNow(pass, mesh, Matrix4x4f(), -1);
        std::vector<Texel> pixels;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                pixels.push_back(Read(x, y));
        return pixels;
    };
    const std::vector<Texel> plain = draw(*source);
    const std::vector<Texel> decoded = draw(*loaded);
    int32_t covered = 0;
    // The outermost pixels are skipped so that the four neighbours exist. Pixels on the outline
    // are left out as well, since positions stored with less precision may move an edge slightly.
    for (int32_t y = 1; y < 63; ++y)
        for (int32_t x = 1; x < 63; ++x)
        {
            // Interior: the source's pixel and its four neighbours agree.
            const Texel& p = plain[size_t(y * 64 + x)];
            const bool interior = p == plain[size_t(y * 64 + x - 1)] && p == plain[size_t(y * 64 + x + 1)] &&
                                  p == plain[size_t((y - 1) * 64 + x)] && p == plain[size_t((y + 1) * 64 + x)];
            if (!interior)
                continue;
            EXPECT_EQ(p, decoded[size_t(y * 64 + x)]) << x << ", " << y;
            covered += p == kMagenta ? 1 : 0;
        }
    // Two black images would agree everywhere, so enough covered pixels are required too. A radius
    // of 0.6 is 19.2 pixels, a disc of about 1158, which leaves 800 well within reach after the
    // outline is taken off.
    EXPECT_GT(covered, 800);
}

// Cleared with its layout kept and refilled in another place, a mesh draws only there.
TEST_F(MeshGLESTest, AClearedAndRefilledMeshDrawsAtItsNewPlace)
{
    ScopedMesh mesh;
    MakeCube(*mesh);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    DrawMeshNow(pass, *mesh, Matrix4x4f(), -1);
    EXPECT_EQ(kMagenta, Read(32, 32));
    mesh->Clear(true);
    // The new quad covers about pixels 48 to 60.8 in both directions, clear of the cube's 16 to
    // 48. The middle must therefore turn black, and (54, 54) can only be covered by the new
    // vertices.
    const Vector3f corner[4] = {{0.5f, 0.5f, 0}, {0.9f, 0.5f, 0}, {0.9f, 0.9f, 0}, {0.5f, 0.9f, 0}};
    mesh->SetVertices(corner, 4);
    SetTriangles(*mesh, {0, 1, 2, 0, 2, 3});
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(GfxClearFlags::All, black, 1.0f, 0);
    DrawMeshNow(pass, *mesh, Matrix4x4f(), -1);
    EXPECT_EQ(kBlack, Read(32, 32));
    EXPECT_EQ(kMagenta, Read(54, 54));
}
