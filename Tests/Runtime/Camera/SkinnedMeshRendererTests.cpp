// The skinned mesh renderer on the recording device: its stored form, defaults and reset, the
// weight getter and setter with their refusals, the visible list, the once-per-frame skinning
// of visible renderers only (into the renderer's own buffer, read back), the bone-influence
// check, quality 0 following the quality level, bounds from the bones with their fall-back,
// the bone matrices the bounds keep for the skinning and every change that must drop them,
// the motion-vector swap, the node it writes, the CPU record for particle emission, and the
// blend-shape animation binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/BlendShapePropertyBinding.h"
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/SkinningSettings.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/JobsAndDeviceForTests.h"
#include "Tests/Runtime/Animation/RecordingAnimationModule.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// A bar of two quads up the y axis: the bottom row on bone 0, the middle row shared half and
// half, the top row on bone 1. One blend shape moves the top row by +x.
constexpr uint32_t kBarVertexCount = 6;

// Shared set-up for the tests below: a running context on a recording device, builders for the bar
// mesh and its renderer, and readers for what the device was given. Objects made by the builders
// are listed in m_Objects and destroyed in TearDown, so a test that destroys one of them itself
// has to take it off the list first.
class SkinnedMeshRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.Start(m_Device);
    }
    void TearDown() override
    {
        // The frame's jobs are finished before the objects go, since skinning queued by a test may
        // still be working from them. The context is stopped last because destroying the objects
        // still needs it.
        m_Device.EndGeometryJobFrame();
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        RendererScene::ForEachDirty(true);
        m_Context.Stop();
    }

    // Builds the bar and leaves its ownership with m_Objects. Both bind poses are identity, so a
    // skinned vertex is simply its own position put through the weighted bone transforms, which
    // lets the tests work out expected positions by hand. Pass false for tests that are about
    // bones alone.
    Mesh& MakeBar(bool withShape = true)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // Even indices lie at x = 0 and odd ones at x = 1, and the row is the index divided by
        // two: vertex 5 is (1, 2, 0). The tests pick their vertices by this layout.
        const Vector3f positions[kBarVertexCount] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
        mesh->SetVertices(positions, kBarVertexCount);
        const int32_t triangles[] = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
        mesh->SetTrianglesChecked(triangles, 12, 0, 0, true);
        // The weights come first, then the bone indices they belong to. The unused slots have
        // weight 0, so the bone 0 they name adds nothing.
        const BoneInfluence bottom{{1, 0, 0, 0}, {0, 0, 0, 0}};
        const BoneInfluence middle{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
        const BoneInfluence top{{1, 0, 0, 0}, {1, 0, 0, 0}};
        const BoneInfluence influences[kBarVertexCount] = {bottom, bottom, middle, middle, top, top};
        mesh->SetBoneWeights(influences, kBarVertexCount);
        const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        mesh->SetBindPose(poses, 2);
        if (withShape)
        {
            BlendShapeData shapes;
            // Vertices 4 and 5 are the top row. A delta names its vertex by index, so the shape
            // stores two entries and not one for each of the six vertices.
            for (uint32_t v : {4u, 5u})
            {
                BlendShapeVertex delta;
                delta.vertex = Vector3f(0.5f, 0, 0);
                delta.index = v;
                shapes.vertices.push_back(delta);
            }
            // The first two numbers are the range of deltas the shape takes: from 0, two of them,
            // matching the two entries pushed above.
            shapes.shapes.push_back(MeshBlendShape{0, 2, false, false});
            // One channel with one frame, which is the shape just added. The channel's name hash
            // is not filled in here; the test of the animation binding sets it before it binds by
            // name.
            MeshBlendShapeChannel channel;
            channel.name = "lean";
            channel.frameIndex = 0;
            channel.frameCount = 1;
            shapes.channels.push_back(channel);
            // The weight at which the frame applies in full: at 100 the top row moves by the whole
            // 0.5.
            shapes.fullWeights.push_back(100.0f);
            mesh->SetBlendShapeData(shapes);
        }
        // Comes after the vertices, weights, bind poses and shapes are all in place, so that the
        // device buffers are made from the complete mesh.
        mesh->UpdateDeviceBuffers();
        // Meshes go to the front of the list and game objects to the back, so TearDown destroys
        // the meshes while the renderers using them still exist.
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }

    // A renderer of the mesh with two bone transforms below its game object.
    SkinnedMeshRenderer& MakeRenderer(Mesh* mesh, const char* name = "skinned")
    {
        // Only the root object is put on the list. The two bones are its children and are
        // destroyed with it, so they must not be listed as well.
        GameObject* gameObject = CreateGameObject(name);
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
        Transform& root = *gameObject->GetTransform<Transform>();
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        for (const char* boneName : {"lower", "upper"})
        {
            GameObject* bone = CreateGameObject(boneName);
            // With false the bone keeps its local pose under the new parent instead of its world
            // pose.
            bone->GetTransform<Transform>()->SetParent(&root, false);
            bones.push_back(PPtr<Transform>(bone->GetTransform<Transform>()));
        }
        renderer.SetBones(bones);
        renderer.SetSharedMesh(mesh);
        // Two bones per vertex are enough for the half and half of the middle row. Quality 0 would
        // make the result depend on the quality level in force.
        renderer.SetQuality(2);
        return renderer;
    }

    // The bone is dereferenced without a check, so the index must be in range and the bone must
    // still exist.
    Transform& Bone(SkinnedMeshRenderer& renderer, int32_t index) { return *renderer.GetBones()[size_t(index)].Get(); }

    // The skinned buffer's positions after the frame's jobs.
    std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer)
    {
        // Skinning writes the buffer from jobs, so they have to be finished before its bytes are
        // read.
        m_Device.EndGeometryJobFrame();
        std::vector<Vector3f> positions;
        if (renderer.GetSkinnedBuffer() == nullptr)
            return positions;
        // The stride is worked out from the size, as the buffer holds exactly the six vertices:
        // 144 bytes would give a stride of 24. The position is taken from the first 12 bytes of
        // each vertex.
        const auto& bytes = static_cast<RecordingBuffer*>(renderer.GetSkinnedBuffer()->GetBuffer())->bytes;
        const size_t stride = bytes.size() / kBarVertexCount;
        // A stride too small for a position yields an empty list, as does a renderer without a
        // buffer. Callers therefore check the size before they index into the result.
        for (uint32_t v = 0; v < kBarVertexCount && stride >= 12; ++v)
        {
            Vector3f p;
            std::memcpy(&p, bytes.data() + v * stride, 12);
            positions.push_back(p);
        }
        return positions;
    }

    // Searching backwards from position 0 can match only at the very start of the call, so this
    // tests for a prefix and ignores the arguments recorded after the name.
    int32_t CountCalls(const char* prefix) const
    {
        return int32_t(std::count_if(m_Device.calls.begin(), m_Device.calls.end(),
                                     [prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    // One camera's node of the renderer, written and released.
    int32_t WriteNode(SkinnedMeshRenderer& renderer, RenderNode* outNode = nullptr)
    {
        // The node's data comes from this allocator, which lives only as long as this call.
        // Everything that needs the data has to happen before the return.
        PageAllocator pages{kMemTempJobAlloc, "skinned renderer tests"};
        PagedLinearAllocator allocator;
        allocator.Init(pages);
        RenderNode node;
        const int32_t index = renderer.WriteRenderNode(&node, RenderNodeWriteRequest{&renderer, 1.0f, 0, &allocator});
        // A negative index means that no node was written. The node then holds nothing to copy,
        // clean up or release.
        if (index >= 0)
        {
            // The copy is taken before the cleanup and is shallow. It serves for looking at flags
            // and function pointers; the renderer data is cleared in it because that memory does
            // not outlast this call.
            if (outNode != nullptr)
            {
                *outNode = node;
                outNode->rendererData = nullptr;
            }
            // Stands in for the end of a camera's frame: the node's own cleanup runs first, then
            // the reference held on each material's shared data is given back. Skipping the
            // release would leave those references behind after every write.
            node.cleanup(&node, 0);
            for (int32_t m = 0; m < node.materialCount; ++m)
                if (node.materials[m].sharedData != nullptr)
                    node.materials[m].sharedData->Release(kMemMaterial);
        }
        // 0 for a node that was written, -1 for a renderer that refused.
        return index;
    }

    // SetUp starts the context on the device below and TearDown stops it by hand, so the context
    // is no longer running when the members are destroyed.
    JobsAndDeviceForTests m_Context;
    RecordingGfxDevice m_Device;
    std::vector<Object*> m_Objects;
};

// Compares each component within 1e-5, which leaves room for rounding in the weighted sums. The
// label tells several checks in one test apart.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}
}

TEST_F(SkinnedMeshRendererTest, StoredFormKeepsItsFieldsInOrder)
{
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    // The values set here differ from the ones a reset gives, so finding them in the second
    // renderer shows that they came out of the stored bytes.
    renderer.SetQuality(4);
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetSkinnedMotionVectors(false);
    renderer.SetBlendShapeWeight(0, 42.0f);
    renderer.SetRootBone(&Bone(renderer, 0));
    renderer.SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    const std::vector<uint8_t> bytes = WriteObject(renderer);

    // The reading renderer starts without a mesh and with two bones of its own. The mesh and the
    // bone references it ends up with must be those of the first renderer.
    SkinnedMeshRenderer& read = MakeRenderer(nullptr, "read");
    ReadObject(read, bytes);
    EXPECT_EQ(4, read.GetQuality());
    EXPECT_TRUE(read.GetUpdateWhenOffscreen());
    EXPECT_FALSE(read.GetSkinnedMotionVectors());
    EXPECT_EQ(&mesh, read.GetMesh());
    ASSERT_EQ(2u, read.GetBones().size());
    EXPECT_EQ(renderer.GetBones()[1].GetInstanceID(), read.GetBones()[1].GetInstanceID());
    ASSERT_EQ(1u, read.GetBlendShapeWeights().size());
    EXPECT_EQ(42.0f, read.GetBlendShapeWeights()[0]);
    // The root bone is stored as a reference, so reading gives back the very same transform, which
    // is still alive under the first renderer.
    EXPECT_EQ(&Bone(renderer, 0), read.GetActualRootBone());
    EXPECT_EQ(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), read.GetStoredAABB());
    // Storing a box on the first renderer cleared its dirty flag, and the cleared flag travels
    // with the box.
    EXPECT_FALSE(read.IsAABBDirty());

    const TypeTree tree = BuildTypeTree(renderer);
    std::vector<std::string> names;
    std::vector<uint32_t> flags;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        names.push_back(child.GetName());
        flags.push_back(child.GetNode().m_MetaFlag);
    }
    // The fields of the base class come first in the tree, so the renderer's own nine are taken
    // from the end. A field added, dropped or moved here changes the stored form and fails the
    // comparison.
    const std::vector<std::string> own(names.end() - 9, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_Quality", "m_UpdateWhenOffscreen", "m_SkinnedMotionVectors", "m_Mesh", "m_Bones",
                                        "m_BlendShapeWeights", "m_RootBone", "m_AABB", "m_DirtyAABB"}),
              own);
    const std::vector<uint32_t> ownFlags(flags.end() - 9, flags.end());
    // The flags pair up with the names above by position: 0x4800 belongs to
    // m_SkinnedMotionVectors, and 0x4001 to m_Bones and m_DirtyAABB.
    EXPECT_EQ((std::vector<uint32_t>{0x800, 0x800, 0x4800, 0, 0x4001, 0, 0, 0, 0x4001}), ownFlags);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    EXPECT_STREQ("SkinnedMeshRenderer", tree.Root().GetTypeName());
    // The same bytes are turned to the other byte order by walking the type tree, then read back
    // through the swapping path. This works only if the tree describes the bytes exactly.
    std::vector<uint8_t> reversed;
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    ReadObjectSwapped(read, reversed);
    EXPECT_EQ(4, read.GetQuality());
    EXPECT_EQ(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), read.GetStoredAABB());
}

TEST_F(SkinnedMeshRendererTest, DefaultsAndReset)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(nullptr);
    EXPECT_EQ(kRendererTypeSkinnedMesh, renderer.GetRendererType());
    EXPECT_TRUE(renderer.GetSkinnedMotionVectors());
    EXPECT_TRUE(renderer.IsAABBDirty());
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetSkinnedMotionVectors(false);
    // Storing a box also clears the dirty flag, which was still set a few lines above. That is why
    // it reads false after the reset.
    renderer.SetStoredAABB(AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)));
    renderer.Reset();
    EXPECT_EQ(0, renderer.GetQuality());
    EXPECT_FALSE(renderer.GetUpdateWhenOffscreen());
    EXPECT_TRUE(renderer.GetSkinnedMotionVectors());
    EXPECT_EQ(AABB::zero, renderer.GetStoredAABB());
    // Reset leaves the dirty flag as it was.
    EXPECT_FALSE(renderer.IsAABBDirty());
}

TEST_F(SkinnedMeshRendererTest, WeightsAreRefusedOutsideTheChannels)
{
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    ASSERT_EQ(1u, renderer.GetBlendShapeChannelCount());
    struct Case
    {
        int32_t index;
        bool refused;
    };
    // 1 is the first index past the single channel, and the two negatives must not pass through an
    // unsigned comparison by accident. The smallest int32_t is written as a subtraction because
    // 2147483648 does not fit an int literal. The accepted index comes last.
    for (const Case& c : {Case{1, true}, Case{-1, true}, Case{-2147483647 - 1, true}, Case{0, false}})
    {
        // A fresh capture for each case, so the count covers that one call and the accepted index
        // can be shown to log nothing.
        LogCapture log;
        renderer.SetBlendShapeWeight(c.index, 7.0f);
        const std::string expected = "Array index (" + std::to_string(c.index) + ") is out of bounds (size=1)";
        EXPECT_EQ(c.refused ? 1 : 0, std::count(log.messages.begin(), log.messages.end(), expected)) << c.index;
    }
    // The refused calls neither added entries nor changed the stored weight.
    EXPECT_EQ(1u, renderer.GetBlendShapeWeights().size());
    EXPECT_EQ(7.0f, renderer.GetBlendShapeWeight(0));
    // The getter answers 0 for an index outside the weights, on either side.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(-1));
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(1));
}

TEST_F(SkinnedMeshRendererTest, AnIndexBeyondTheStoredWeightsGrowsThemWithZeros)
{
    Mesh& mesh = MakeBar();
    BlendShapeData shapes = mesh.GetBlendShapeData();
    // Two copies of the first channel bring the count from one to three. They refer to the same
    // frame, so no further shape data is needed.
    for (int32_t c = 0; c < 2; ++c)
        shapes.channels.push_back(shapes.channels[0]);
    mesh.SetBlendShapeData(shapes);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    ASSERT_EQ(3u, renderer.GetBlendShapeChannelCount());
    // Setting the last channel first makes the list grow to three entries in one go; the skipped
    // ones must read 0 and not whatever the memory held.
    renderer.SetBlendShapeWeight(2, 5.0f);
    ASSERT_EQ(3u, renderer.GetBlendShapeWeights().size());
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeights()[0]);
    EXPECT_EQ(5.0f, renderer.GetBlendShapeWeight(2));
}

TEST_F(SkinnedMeshRendererTest, TheVisibleListHoldsVisibleEnabledActiveRenderersNewestFirst)
{
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& first = MakeRenderer(&mesh, "first");
    SkinnedMeshRenderer& second = MakeRenderer(&mesh, "second");
    // The list is shared by all renderers, so the test measures against the count it found and
    // does not assume an empty list.
    const uint32_t before = SkinnedMeshRenderer::CountVisible();
    first.SendBecameVisible();
    second.SendBecameVisible();
    EXPECT_EQ(before + 2, SkinnedMeshRenderer::CountVisible());
    // The list's head carries no renderer. The node after it is the most recently added one, and
    // its owner leads back to the renderer.
    EXPECT_EQ(&second, static_cast<ListNode<SkinnedMeshRenderer>*>(SkinnedMeshRenderer::GetVisibleList().next)->owner);
    EXPECT_TRUE(first.IsInVisibleList());
    // After disabling, membership is brought up to date by an explicit call. Deactivating the game
    // object further down takes the renderer off the list with no such call.
    second.SetEnabled(false);
    second.SyncSceneMembership();
    EXPECT_FALSE(second.IsInVisibleList());
    first.GetGameObject().SetActive(false);
    EXPECT_FALSE(first.IsInVisibleList());
    EXPECT_EQ(before, SkinnedMeshRenderer::CountVisible());
}

TEST_F(SkinnedMeshRendererTest, AVisibleRendererIsSkinnedOncePerFrameAndAnInvisibleOneNever)
{
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& visible = MakeRenderer(&mesh, "visible");
    SkinnedMeshRenderer& hidden = MakeRenderer(&mesh, "hidden");
    // Only bone 1 moves, so the three rows end up in three different places and each weight
    // pattern can be checked by itself.
    Bone(visible, 1).SetLocalPosition(Vector3f(3, 0, 0));
    ASSERT_NE(nullptr, GetPlayerLoopRenderSteps().UpdateSkinnedMeshes);

    // Frame 1: culling finds it after the skinning step, so its first node write skins it.
    m_Device.ClearCalls();
    // The step runs while the renderer is not yet listed, so it has nothing to do for it. Becoming
    // visible afterwards leaves the skinning to the first node write.
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    visible.SendBecameVisible();
    EXPECT_TRUE(visible.GetNeedsSkinning());
    EXPECT_EQ(0, WriteNode(visible));
    EXPECT_EQ(0, WriteNode(visible)); // a second camera
    // One buffer write for two nodes: the first write skins, and the second finds the work done
    // for this frame.
    EXPECT_EQ(1, CountCalls("BeginBufferWrite"));
    EXPECT_EQ(nullptr, hidden.GetSkinnedBuffer());
    const std::vector<Vector3f> first = SkinnedPositions(visible);
    ASSERT_EQ(kBarVertexCount, first.size());
    ExpectNear(Vector3f(0, 0, 0), first[0], "bottom row stays");
    // Vertex 2 is (0, 1, 0) with half its weight on each bone: 0.5 * (0, 1, 0) + 0.5 * (3, 1, 0) =
    // (1.5, 1, 0).
    ExpectNear(Vector3f(1.5f, 1, 0), first[2], "middle row half way");
    ExpectNear(Vector3f(3, 2, 0), first[4], "top row with the bone");

    // Frame 2: the listed renderer is skinned by the step, and two cameras do not skin again.
    m_Device.ClearCalls();
    // The renderer is still listed from the first frame, so it is not announced as visible again
    // and the step alone has to pick it up.
    Bone(visible, 1).SetLocalPosition(Vector3f(-1, 0, 0));
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    EXPECT_EQ(0, WriteNode(visible));
    EXPECT_EQ(0, WriteNode(visible));
    EXPECT_EQ(1, CountCalls("BeginBufferWrite"));
    // Vertex 5 is (1, 2, 0) and follows bone 1 completely, so moving by -1 on x gives (0, 2, 0).
    ExpectNear(Vector3f(0, 2, 0), SkinnedPositions(visible)[5], "moved again");
    EXPECT_EQ(nullptr, hidden.GetSkinnedBuffer());
}

TEST_F(SkinnedMeshRendererTest, BlendShapesApplyBeforeTheBones)
{
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
    renderer.SetBlendShapeWeight(0, 100.0f);
    renderer.SendBecameVisible();
    ASSERT_EQ(0, WriteNode(renderer));
    const std::vector<Vector3f> positions = SkinnedPositions(renderer);
    ASSERT_EQ(kBarVertexCount, positions.size());
    // Vertex 4 starts at (0, 2, 0), the shape at full weight makes it (0.5, 2, 0), and bone 1
    // lifts it by 1 to (0.5, 3, 0).
    ExpectNear(Vector3f(0.5f, 3, 0), positions[4], "shape then bone");
    ExpectNear(Vector3f(1, 0, 0), positions[1], "untouched by the shape");
}

TEST_F(SkinnedMeshRendererTest, ABoneIndexAtTheBindPoseCountGivesNoRecord)
{
    Mesh& mesh = MakeBar(false);
    const Matrix4x4f pose = Matrix4x4f::identity;
    mesh.SetBindPose(&pose, 1); // bone index 1 is now out of range
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    renderer.SendBecameVisible();
    LogCapture log;
    // A null record is the refusal: with one bind pose the only valid index is 0, but the middle
    // and top rows name bone 1. Skinning them would read a matrix past the end.
    EXPECT_EQ(nullptr, renderer.PrepareSkinInfo(0, nullptr));
    EXPECT_EQ(-1, WriteNode(renderer));
    // One message from the direct call and one from the node write, which meets the same check and
    // so returns -1.
    EXPECT_EQ(2, std::count(log.messages.begin(), log.messages.end(), std::string("Bone influences do not match bones.")));
}

TEST_F(SkinnedMeshRendererTest, BonelessSkinDrawsInItsBindPose)
{
    Mesh& mesh = MakeBar(false);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    // An empty list is a case of its own: the renderer still draws, unlike one whose influences
    // point past the bind poses.
    renderer.SetBones(dynamic_array<PPtr<Transform>>(kMemTempAlloc));
    renderer.SendBecameVisible();
    LogCapture log;
    ASSERT_EQ(0, WriteNode(renderer));
    // The mesh stores no bone names, so the binding's check reports them first.
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string("Bones do not match bindpose.")));
    const std::vector<Vector3f> positions = SkinnedPositions(renderer);
    ASSERT_EQ(kBarVertexCount, positions.size());
    // With no bones to move it, vertex 5 keeps the position it has in the mesh.
    ExpectNear(Vector3f(1, 2, 0), positions[5], "bind pose");
}

TEST_F(SkinnedMeshRendererTest, QualityZeroFollowsTheQualityLevel)
{
    // The settings live on the stack and are put in the manager slot for this test only. The
    // previous manager has to be back before the function returns, or the slot would point at a
    // dead object. The checks in between are EXPECT, which do not leave early.
    QualitySettings settings{kMemManager, kCreateObjectDefault};
    settings.Reset();
    Object* previous = GetManagerFromContext(kQualitySettingsSlot);
    SetManagerInContext(kQualitySettingsSlot, &settings);
    SkinnedMeshRenderer& renderer = MakeRenderer(nullptr);
    renderer.SetQuality(0);
    for (int32_t level = 0; level < settings.GetLevelCount(); ++level)
    {
        settings.SetQualityLevel(level, false);
        const int32_t bones = settings.GetCurrent().blendWeights;
        EXPECT_EQ(bones, renderer.GetEffectiveBonesPerVertex()) << level;
    }
    // The level's entry is changed in place, without setting the level again, so the renderer must
    // look the value up on each call and not keep a copy.
    settings.m_QualitySettings[size_t(settings.GetQualityLevel())].blendWeights = 4;
    EXPECT_EQ(4, renderer.GetEffectiveBonesPerVertex());
    settings.m_QualitySettings[size_t(settings.GetQualityLevel())].blendWeights = 1;
    EXPECT_EQ(1, renderer.GetEffectiveBonesPerVertex());
    // The level still says 1 here, so the answer 2 shows that a quality other than 0 overrides it.
    renderer.SetQuality(2);
    EXPECT_EQ(2, renderer.GetEffectiveBonesPerVertex());
    SetManagerInContext(kQualitySettingsSlot, previous);
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesAndFallBackToTheStoredBox)
{
    Mesh& mesh = MakeBar(false);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    // The upper bone's box spans x from 0 to 1 and moves to 10 to 11, while the lower bone's box
    // stays at 0 to 1. The union therefore runs from 0 to 11.
    Bone(renderer, 1).SetLocalPosition(Vector3f(10, 0, 0));
    renderer.SetUpdateWhenOffscreen(true);
    AABB world;
    renderer.GetWorldAABB(world);
    // The upper bone's box (the middle and top rows) moved by 10 on x.
    EXPECT_NEAR(11.0f, world.GetMax().x, 1e-5f);
    EXPECT_NEAR(0.0f, world.GetMin().x, 1e-5f);

    // With every bone gone, bone boxes fail and the stored box is used.
    renderer.SetUpdateWhenOffscreen(false);
    dynamic_array<PPtr<Transform>> missing(kMemTempAlloc);
    // Two empty references keep the bone count equal to the bind pose count, so the fall-back is
    // caused by the missing bones and not by a mismatch in number.
    missing.push_back(PPtr<Transform>());
    missing.push_back(PPtr<Transform>());
    renderer.SetBones(missing);
    renderer.SetStoredAABB(AABB(Vector3f(0, 5, 0), Vector3f(1, 1, 1)));
    renderer.SetUpdateWhenOffscreen(true);
    renderer.GetWorldAABB(world);
    // The renderer's own transform was never moved, so the stored box comes out in world space
    // unchanged.
    EXPECT_EQ(AABB(Vector3f(0, 5, 0), Vector3f(1, 1, 1)), world);
}

// The bone matrices the bounds read are kept for the frame's skinning: whatever moves a bone in
// between (or drops or swaps one) must reach the skinned vertices, and without a change the
// vertices are the ones a fresh computation gives. Each case compares the skinned buffer with
// the CPU record of the same pose, read back after the change.
TEST_F(SkinnedMeshRendererTest, SkinningAfterTheBoundsFollowsEveryBoneChangeBetweenThem)
{
    // One way of disturbing the bones. The change gets the renderer, the object between the root
    // and the upper bone, and an object outside the hierarchy; moves says whether the top row must
    // land somewhere else afterwards.
    struct Case
    {
        const char* name;
        bool moves;
        void (*change)(SkinnedMeshRenderer& renderer, Transform& holder, Transform& other);
    };
    // The start pose puts vertex 4 at (2, 2, 1), and the moving cases are chosen to leave it. The
    // quaternion (0, 0, 0.6, 0.8) has unit length and turns about z with cosine 0.28 and sine
    // 0.96, taking the vertex to (0.08, 0.56, 1). The new parent at (-6, 1, 0) takes it to (-4, 3,
    // 0).
    const Case kCases[] = {
        {"nothing moves", false, [](SkinnedMeshRenderer&, Transform&, Transform&) {}},
        {"local position", true, [](SkinnedMeshRenderer& r, Transform&, Transform&) { r.GetBones()[1].Get()->SetLocalPosition(Vector3f(4, 0, 0)); }},
        {"local rotation without a message", true,
         [](SkinnedMeshRenderer& r, Transform&, Transform&) { r.GetBones()[1].Get()->SetLocalRotationNoNotify(Quaternionf(0, 0, 0.6f, 0.8f)); }},
        {"local scale without a message", true,
         [](SkinnedMeshRenderer& r, Transform&, Transform&) { r.GetBones()[1].Get()->SetLocalScaleNoNotify(Vector3f(2, 2, 2)); }},
        {"world position", true, [](SkinnedMeshRenderer& r, Transform&, Transform&) { r.GetBones()[1].Get()->SetPosition(Vector3f(0, 0, 7)); }},
        {"world pose without a message", true,
         [](SkinnedMeshRenderer& r, Transform&, Transform&) { r.GetBones()[1].Get()->SetPositionNoNotify(Vector3f(0, 5, 0)); }},
        {"an ancestor that is no bone", true, [](SkinnedMeshRenderer&, Transform& holder, Transform&) { holder.SetLocalPosition(Vector3f(0, 0, -3)); }},
        {"a new parent", true, [](SkinnedMeshRenderer& r, Transform&, Transform& other) { r.GetBones()[1].Get()->SetParent(&other, false); }},
        {"a destroyed bone", true,
         [](SkinnedMeshRenderer& r, Transform&, Transform&) { DestroyObjectHighLevel(r.GetBones()[1].Get()->GetGameObjectPtr()); }},
        {"other bones", true,
         [](SkinnedMeshRenderer& r, Transform&, Transform& other) {
             // Replaces only the upper bone in a copy of the list. No transform moves in this
             // case, so watching transforms for changes would not notice it; setting the bones has
             // to drop the kept matrices.
             dynamic_array<PPtr<Transform>> bones(r.GetBones());
             bones[1] = PPtr<Transform>(&other);
             r.SetBones(bones);
         }},
    };
    Mesh& mesh = MakeBar(false);
    for (const Case& c : kCases)
    {
        // Each case gets its own renderer, so no matrices or hierarchy changes carry over from the
        // case before.
        SkinnedMeshRenderer& renderer = MakeRenderer(&mesh, c.name);
        Transform& root = *renderer.GetGameObject().GetTransform<Transform>();
        // The upper bone sits below a plain object, and another object waits off to the side.
        GameObject* holder = CreateGameObject("holder");
        GameObject* other = CreateGameObject("other");
        // The holder goes with the renderer's object; the other object is a root of its own.
        m_Objects.push_back(other);
        holder->GetTransform<Transform>()->SetParent(&root, false);
        holder->GetTransform<Transform>()->SetLocalPosition(Vector3f(0, 0, 1));
        other->GetTransform<Transform>()->SetLocalPosition(Vector3f(-6, 1, 0));
        Bone(renderer, 1).SetParent(holder->GetTransform<Transform>(), false);
        // Together with the holder's offset of 1 on z, bone 1 now stands at (2, 0, 1).
        Bone(renderer, 1).SetLocalPosition(Vector3f(2, 0, 0));
        renderer.SendBecameVisible();
        renderer.SetUpdateWhenOffscreen(true);
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        // The pose before the change, kept to show at the end that the change really had an
        // effect.
        const std::vector<Vector3f> before = SkinnedPositions(renderer);

        // The bounds read the bones, then the change, then the frame's skinning.
        renderer.SetUpdateWhenOffscreen(true);
        AABB world;
        renderer.GetWorldAABB(world);
        // The position of this call is the point of the test: the bounds have just read the bones
        // and the skinning has not run yet, so matrices kept from the bounds are out of date if
        // the change moved anything.
        c.change(renderer, *holder->GetTransform<Transform>(), *other->GetTransform<Transform>());
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        const std::vector<Vector3f> skinned = SkinnedPositions(renderer);

        // The skinned buffer is relative to the renderer's transform without its scale, so the
        // record is asked for the same space. It is made after the change and serves as the
        // reference.
        SkinMeshInfo* info = renderer.GetSkinnedVertices(root.GetWorldToLocalMatrixNoScale());
        ASSERT_NE(nullptr, info) << c.name;
        // The record comes without a destination. The caller provides one of vertex count times
        // stride bytes, and it must stay alive until the deforming is done.
        std::vector<uint8_t> out(size_t(info->vertexCount) * size_t(info->destinationStride));
        info->destination = out.data();
        DeformSkinnedMesh(*info);
        ASSERT_EQ(kBarVertexCount, skinned.size()) << c.name;
        for (uint32_t v = 0; v < kBarVertexCount; ++v)
        {
            Vector3f expected;
            std::memcpy(&expected, out.data() + v * size_t(info->destinationStride), 12);
            // Compared for equality and not within a tolerance: kept matrices must give the same
            // vertices as freshly computed ones.
            EXPECT_EQ(expected, skinned[v]) << c.name << ", vertex " << v;
        }
        // The record belongs to the caller and is freed here; the destination bytes belong to the
        // vector.
        FreeSkinMeshInfo(info);
        // Without this a change that did nothing would pass the comparison above. Vertex 4 hangs
        // entirely on the upper bone, so it shows any movement of it.
        EXPECT_EQ(c.moves, skinned[4] != before[4]) << c.name;
    }
}

// Kept matrices serve later frames only while nothing has moved: a bone moved after one frame's
// skinning reaches the next frame's, bounds or none.
TEST_F(SkinnedMeshRendererTest, KeptBoneMatricesDoNotOutliveAMoveAcrossFrames)
{
    Mesh& mesh = MakeBar(false);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    renderer.SendBecameVisible();
    // The first pass asks for the bounds again after the move; the second leaves them out, so the
    // skinning has to notice the moved bone by itself.
    for (bool bounds : {true, false})
    {
        Bone(renderer, 1).SetLocalPosition(Vector3f(1, 0, 0));
        renderer.SetUpdateWhenOffscreen(true);
        AABB world;
        renderer.GetWorldAABB(world);
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        ExpectNear(Vector3f(1, 2, 0), SkinnedPositions(renderer)[4], bounds ? "first frame, bounds" : "first frame");
        // Nothing moved since the last step, so kept matrices may be used again and the vertices
        // must stay where they are.
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        ExpectNear(Vector3f(1, 2, 0), SkinnedPositions(renderer)[4], "a still frame");

        Bone(renderer, 1).SetLocalPosition(Vector3f(0, 0, 5));
        if (bounds)
        {
            renderer.SetUpdateWhenOffscreen(true);
            renderer.GetWorldAABB(world);
            // The upper bone's box is flat at z = 0 in the mesh, so the maximum on z is exactly
            // the bone's offset.
            EXPECT_NEAR(5.0f, world.GetMax().z, 1e-5f);
        }
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        // Vertex 4 at (0, 2, 0) moved by (0, 0, 5). A result of (1, 2, 0) would mean the matrices
        // of the frame before were used.
        ExpectNear(Vector3f(0, 2, 5), SkinnedPositions(renderer)[4], bounds ? "next frame, bounds" : "next frame");
    }
}

TEST_F(SkinnedMeshRendererTest, BuffersSwapForMotionVectorsOnly)
{
    Mesh& mesh = MakeBar(false);
    for (bool motion : {true, false})
    {
        SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
        renderer.SetSkinnedMotionVectors(motion);
        renderer.SendBecameVisible();
        RenderNode node;
        // The node write also skins, which gives the renderer the buffer that the swap below works
        // on.
        ASSERT_EQ(0, WriteNode(renderer, &node));
        EXPECT_EQ(motion, (node.GetFlags() & kRendererPerTypeBit) != 0);
        EXPECT_NE(nullptr, node.draw);
        EXPECT_NE(nullptr, node.drawWithPreviousPose);
        EXPECT_EQ(nullptr, node.drawBatch);
        SharedGfxBuffer* drawn = renderer.GetSkinnedBuffer();
        // With motion vectors the drawn buffer becomes the previous one and the current slot is
        // left empty. Without them the buffer stays where it is and no previous one is kept.
        renderer.StorePreviousTransform();
        EXPECT_EQ(motion ? drawn : nullptr, renderer.GetPreviousSkinnedBuffer()) << motion;
        EXPECT_EQ(motion ? nullptr : drawn, renderer.GetSkinnedBuffer()) << motion;
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        m_Device.EndGeometryJobFrame();
        EXPECT_NE(nullptr, renderer.GetSkinnedBuffer());
        // With motion vectors the new pose needs another buffer, because the drawn one still holds
        // last frame's positions. Otherwise the same buffer is written again.
        EXPECT_EQ(motion, renderer.GetSkinnedBuffer() != drawn) << motion;
    }
}

TEST_F(SkinnedMeshRendererTest, TheEmissionRecordSkinsForTheGivenRoot)
{
    Mesh& mesh = MakeBar(false);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 0, 2));
    Matrix4x4f root = Matrix4x4f::identity;
    // Element 12 is the x translation, as the matrix is stored by columns.
    root[12] = 100.0f;
    // The renderer was never made visible, so the record does not depend on the visible list or on
    // a skinned buffer. The matrix passed in is used in place of one derived from the renderer's
    // transform.
    SkinMeshInfo* info = renderer.GetSkinnedVertices(root);
    ASSERT_NE(nullptr, info);
    std::vector<uint8_t> out(size_t(info->vertexCount) * size_t(info->destinationStride));
    info->destination = out.data();
    DeformSkinnedMesh(*info);
    Vector3f top;
    std::memcpy(&top, out.data() + 5 * size_t(info->destinationStride), 12);
    // Vertex 5 is (1, 2, 0); the bone adds 2 on z and the root 100 on x.
    ExpectNear(Vector3f(101, 2, 2), top, "root then bone");
    FreeSkinMeshInfo(info);
}

TEST_F(SkinnedMeshRendererTest, ACurveOnAChannelMovesItsWeightThroughTheBinding)
{
    Mesh& mesh = MakeBar();
    BlendShapeData shapes = mesh.GetBlendShapeData();
    // The key carries only a CRC of the channel's name, so binding finds the channel by this hash
    // and it must be computed the same way.
    shapes.channels[0].nameHash = ComputeCRC32("lean", 4);
    mesh.SetBlendShapeData(shapes);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    BlendShapePropertyBinding binding;

    GenericBinding key;
    EXPECT_FALSE(binding.GenerateBinding("blendShape.lean", true, key)) << "reference curves";
    EXPECT_FALSE(binding.GenerateBinding("material._Color", false, key));
    // The hash covers the part after the "blendShape." prefix, as the next check shows.
    ASSERT_TRUE(binding.GenerateBinding("blendShape.lean", false, key));
    EXPECT_EQ(ComputeCRC32("lean", 4), key.attribute);
    BoundCurve bound;
    ASSERT_EQ(kBoundValueFloat, binding.BindValue(renderer, key, bound));
    binding.SetFloatValue(bound, 64.0f);
    // The value goes through to the renderer's weight and is read back from there, with no copy
    // held in the binding.
    EXPECT_EQ(64.0f, renderer.GetBlendShapeWeight(0));
    EXPECT_EQ(64.0f, binding.GetFloatValue(bound));

    GenericBinding other;
    // Making a key looks at the text alone and accepts a shape the mesh does not have. It is
    // binding to the renderer that finds no channel and reports the value as unbound.
    ASSERT_TRUE(binding.GenerateBinding("blendShape.frown", false, other));
    EXPECT_EQ(kUnboundValue, binding.BindValue(renderer, other, bound));
    EXPECT_EQ(kUnboundValue, binding.BindValue(mesh, key, bound)) << "not a skinned renderer";

    EXPECT_EQ("blendShape.lean", BlendShapePropertyBinding::PathToAttribute(renderer, "m_BlendShapeWeights.Array.data[0]"));
    // The mesh has one channel, so index 1 has no name to give. An empty string is the answer for
    // that and for a path that is not a blend-shape weight.
    EXPECT_EQ("", BlendShapePropertyBinding::PathToAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"));
    EXPECT_EQ("", BlendShapePropertyBinding::PathToAttribute(renderer, "m_Quality"));
    // The other direction needs no renderer; it builds the path from the index as given, even
    // beyond this mesh's channels.
    EXPECT_EQ("m_BlendShapeWeights.Array.data[3]", BlendShapePropertyBinding::AttributeToPath(3));
}

TEST_F(SkinnedMeshRendererTest, TheBindingIsRegisteredThroughTheAnimationModuleOnly)
{
    // The installed module is remembered so that it can be put back at the end; the binding is
    // global and other tests rely on it.
    IAnimation* previous = GetKinetraAnimationModule();
    SetKinetraAnimationModule(nullptr);
    BlendShapePropertyBinding::Unregister();
    BlendShapePropertyBinding::Register();
    // Registering with no module present must be harmless and leave no binding behind.
    EXPECT_EQ(nullptr, BlendShapePropertyBinding::Get());

    RecordingAnimationModule animation;
    SetKinetraAnimationModule(&animation);
    BlendShapePropertyBinding::Register();
    ASSERT_NE(nullptr, BlendShapePropertyBinding::Get());
    ASSERT_EQ(1u, animation.registered.size());
    EXPECT_EQ(std::make_pair(137, 20), animation.registered[0]);
    BlendShapePropertyBinding::Unregister();
    EXPECT_EQ(nullptr, animation.current);
    // The local module is replaced before it goes out of scope, then the binding is registered
    // again with the previous one, as it was before the test.
    SetKinetraAnimationModule(previous);
    BlendShapePropertyBinding::Register();
}

TEST_F(SkinnedMeshRendererTest, ADeviceThatSkinsGetsThePosesAndOneCallPerRenderer)
{
    // Both the device's capability and the setting are switched on before the renderers are made,
    // since they decide whether a renderer gets a pose buffer when it awakes.
    m_Device.MutableCaps().supportsGPUSkinning = true;
    SetGpuSkinningEnabled(true);
    Mesh& mesh = MakeBar();
    SkinnedMeshRenderer& first = MakeRenderer(&mesh, "first");
    SkinnedMeshRenderer& second = MakeRenderer(&mesh, "second");
    SkinnedMeshRenderer& shaped = MakeRenderer(&mesh, "shaped");
    shaped.SetBlendShapeWeight(0, 50.0f);
    for (SkinnedMeshRenderer* renderer : {&first, &second, &shaped})
    {
        // The mesh and bones were assigned after the component was created, so the renderer is
        // awakened once more with them in place; the pose buffer is expected right after.
        renderer->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        ASSERT_NE(nullptr, renderer->GetGpuPoseBuffer());
        renderer->SendBecameVisible();
    }
    // Calls and counters are cleared after the set-up, so what follows is the work of the one
    // step.
    m_Device.ClearCalls();
    m_Device.GetStats().Reset();
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    // Blend shapes never go to the device: the shaped renderer is skinned on a job.
    std::vector<std::string> skinning;
    for (const std::string& call : m_Device.calls)
        if (call.rfind("SetGpuSkinPoses", 0) == 0 || call.rfind("QueueGpuSkinning", 0) == 0)
            skinning.push_back(call);
    const std::string queued = "QueueGpuSkinning " + std::to_string(kBarVertexCount) + " 2 1 last=";
    // Poses are set right before the call that uses them, renderer by renderer. The queued call
    // begins with the vertex count, 6, and the last one of the batch is marked with last=1.
    EXPECT_EQ((std::vector<std::string>{"SetGpuSkinPoses 2", queued + "0", "SetGpuSkinPoses 2", queued + "1"}), skinning);
    // The single buffer write is the shaped renderer's; the other two have their vertices produced
    // by the device.
    EXPECT_EQ(1, CountCalls("BeginBufferWrite"));
    EXPECT_EQ(2, m_Device.GetStats().Counters().skinningCalls);
    // Two renderers of six vertices make 12. The one skinned on a job is not counted here.
    EXPECT_EQ(int32_t(2 * kBarVertexCount), m_Device.GetStats().Counters().skinnedVertices);
    EXPECT_EQ(3u, first.GetSkinnedBuffer()->GetBuffer()->usageMode);
    EXPECT_EQ(uint32_t(GfxBufferMode::Dynamic), shaped.GetSkinnedBuffer()->GetBuffer()->usageMode);

    // The setting outlives this test, so it is turned off again for the ones that follow.
    SetGpuSkinningEnabled(false);
    m_Device.MutableCaps().supportsGPUSkinning = false;
    for (GameObject* object : {&first.GetGameObject(), &second.GetGameObject(), &shaped.GetGameObject()})
    {
        // The renderers are destroyed here and not in TearDown so that the pose buffers can be
        // counted afterwards. Each object is taken off the list first, or TearDown would destroy
        // it a second time.
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        DestroyObjectHighLevel(object);
    }
    // Destroying a renderer must release its pose buffer, so none may be left on the device.
    EXPECT_EQ(0, m_Device.livePoseBuffers);
}
