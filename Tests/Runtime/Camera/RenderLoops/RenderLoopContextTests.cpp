// The render-loop context's sort records from a culled camera: queue split at 2500, shadows-only
// renderers skipped, distance keys by sort mode with the sorting fudge, and the context's
// lifetime in the camera's state.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"

namespace forwardlooptest
{
namespace
{
// Shares the steps from a camera to its sort records. The camera's render-loop state holds the
// context, so a returned reference is good only until the next BuildRecords or
// ReleaseFrameResources on that camera.
class RenderLoopContextTest : public ForwardLoopGLESTest
{
protected:
    // Culls the camera and builds the records of a fresh context in its state.
    RenderLoopContext& BuildRecords(Camera& camera)
    {
        RendererScene::ForEachDirty(true);
        // One result is reused for all calls, so it is emptied before each cull. Otherwise a test
        // that builds several times could count renderers from an earlier pass.
        m_Result.Reset();
        camera.Cull(m_Result);
        SharedRendererScene& scene = GetSharedRendererScene(m_Result);
        CameraRenderLoopState& state = camera.GetRenderLoopState();
        // Drops the context of an earlier call before a new one is created, since the state keeps
        // a single context pointer.
        state.ReleaseFrameResources();
        RenderLoopContext& context = *RenderLoopContext::Create(camera, scene, state);
        context.SetupCameraData(state, false, false);
        context.BuildSortRecords(nullptr, -1);
        return context;
    }
    // The order matters: a context holds a reference on the shared scene, so the camera states let
    // go first, then the culling result is reset. The base class comes last because the cameras
    // are still looked up through m_Objects.
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            if (Camera* camera = gameObject->QueryComponent<Camera>())
                camera->GetRenderLoopState().ReleaseFrameResources();
        m_Result.Reset();
        ForwardLoopGLESTest::TearDown();
    }

    CameraCullingResult m_Result;
};

// Puts one material on each side of the boundary and expects one record in each list, so an
// off-by-one in the comparison would move a quad to the wrong list.
TEST_F(RenderLoopContextTest, Queue2500IsStillOpaqueAnd2501Transparent)
{
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& last = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    last.SetRenderQueue(2500);
    Material& first = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    first.SetRenderQueue(2501);
    NewQuad(last, -0.5f, -0.5f, 0.5f, 0.5f, 5.0f);
    NewQuad(first, -0.5f, -0.5f, 0.5f, 0.5f, 6.0f);
    RenderLoopContext& context = BuildRecords(NewCamera());
    ASSERT_EQ(1u, context.opaqueRecords.size());
    ASSERT_EQ(1u, context.transparentRecords.size());
    EXPECT_EQ(2500, context.opaqueRecords[0].renderQueue);
    EXPECT_EQ(2501, context.transparentRecords[0].renderQueue);
    EXPECT_EQ(last.GetInstanceID(), context.opaqueRecords[0].materialInstanceID);
    EXPECT_EQ(-1, context.opaqueRecords[0].subShaderIndex);
    EXPECT_EQ(&shader, context.opaqueRecords[0].shader);
}

// Mode 3 is the shadows-only quad and mode 2 the two-sided one.
TEST_F(RenderLoopContextTest, ShadowsOnlyRenderersGiveNoRecordTwoSidedOnesDo)
{
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    NewQuad(material, -0.5f, -0.5f, 0.5f, 0.5f, 5.0f).SetShadowCastingMode(3);
    NewQuad(material, -0.5f, -0.5f, 0.5f, 0.5f, 6.0f).SetShadowCastingMode(2);
    RenderLoopContext& context = BuildRecords(NewCamera());
    ASSERT_EQ(1u, context.opaqueRecords.size());
    EXPECT_TRUE(context.transparentRecords.empty());
    // The count alone does not tell which quad survived, so the mode is read back from the node's
    // packed flags and must be 2.
    const RenderNode& node = context.renderNodes->GetNode(context.opaqueRecords[0].nodeIndex);
    EXPECT_EQ(2u, (node.GetFlags() & kRendererShadowCastingMask) >> kRendererShadowCastingShift);
}

// The key is negative and shrinks with distance. It is either the view-space z, -4, or the negated
// squared distance, -(0.25 + 0 + 16) = -16.25.
TEST_F(RenderLoopContextTest, DistanceKeysFollowTheSortModeAndSubtractTheFudge)
{
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    // Centre (0.5, 0, 4): view-space z -4 (the view looks down -z), squared distance 16.25.
    NewQuad(material, 0.0f, -0.5f, 1.0f, 0.5f, 4.0f);
    Camera& camera = NewCamera();
    struct Case
    {
        bool orthographic;
        int32_t mode;
        float key;
    };
    // Mode 0 follows the projection: depth for an orthographic camera, distance for a perspective
    // one. Modes 1 and 2 are tested on the opposite projection, so they must override that choice.
    for (const Case& c : {Case{true, 0, -4.0f}, Case{true, 1, -16.25f}, Case{false, 0, -16.25f}, Case{false, 2, -4.0f}})
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetTransparencySortMode(c.mode);
        // Culls again for each case, so the bias written into the previous case's node does not
        // carry over into this first key.
        RenderLoopContext& context = BuildRecords(camera);
        ASSERT_EQ(1u, context.opaqueRecords.size());
        EXPECT_FLOAT_EQ(c.key, context.opaqueRecords[0].sortDistance) << c.orthographic << " " << c.mode;
        // The view depth stays a positive 4 in every case; neither the projection nor the sort
        // mode changes it.
        EXPECT_FLOAT_EQ(4.0f, context.opaqueRecords[0].viewDepth);
        // A sorting fudge of 10 (what particle renderers carry) sorts the node as farther away.
        const_cast<RenderNodeQueue*>(context.renderNodes)->GetNodes()[0].sortingDistanceBias = 10.0f;
        // The old record is removed so that index 0 below is the one built with the bias. For the
        // first case the key goes from -4 to -14.
        context.opaqueRecords.clear();
        context.BuildSortRecords(nullptr, -1);
        EXPECT_FLOAT_EQ(c.key - 10.0f, context.opaqueRecords[0].sortDistance);
    }
}

TEST_F(RenderLoopContextTest, TheStateReleasesItsContextAndTheContextItsScene)
{
    Camera& camera = NewCamera();
    RenderLoopContext& context = BuildRecords(camera);
    CameraRenderLoopState& state = camera.GetRenderLoopState();
    EXPECT_EQ(&context, state.context);
    // Kept in a local because the context is gone by the time the last count is read.
    SharedRendererScene* scene = context.sharedScene;
    const int32_t held = scene->GetRefCount();
    // The extra reference lets the context outlive the state's release. The scene's count must
    // therefore stay the same after the state lets go and drop by one only with the final Release
    // below.
    context.AddRef();
    state.ReleaseFrameResources();
    EXPECT_EQ(nullptr, state.context);
    EXPECT_EQ(held, scene->GetRefCount());
    context.Release(kMemTempJobAlloc);
    EXPECT_EQ(held - 1, scene->GetRefCount());
    // Slot 1 answers the render texture active on the device.
    RenderTexture::SetActive(m_Target, 0, -1, 0, 0);
    EXPECT_EQ(m_Target, state.GetBuiltinTexture(CameraRenderLoopState::kBuiltinActiveRenderTexture));
}
} // namespace
} // namespace forwardlooptest
