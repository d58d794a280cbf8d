// A camera culling a scene of renderers: which renderers it keeps (a table of placements,
// layers, the culling mask and per-layer distances in both modes), the visibility the renderers
// hear across frames, the parameters it derives, and the recursion refusal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// A renderer with fixed bounds and no materials that counts the visibility notices it receives.
// UpdateTransformInfo does nothing, so the transform data stays as the constructor wrote it.
class CameraCullRenderer : public BaseRenderer
{
public:
    // The 0 given to the base is the renderer type, which is why the tests below hear these
    // renderers through rendererTypeVisible[0].
    CameraCullRenderer(uint32_t layer, const AABB& bounds) : BaseRenderer(0), m_Layer(layer)
    {
        m_RenderData.worldAABB = bounds;
        // The local box is centred on zero with the same extent, and the translation carries the
        // centre, so the local box and the matrix together give the world box.
        m_RenderData.localAABB = AABB(Vector3f::zero, bounds.m_Extent);
        m_RenderData.localToWorld.SetTranslate(bounds.m_Center);
    }
    uint32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override {}
    // As the renderer component does: the flags change on the main thread while culling jobs run.
    void RendererBecameVisible() override
    {
        // Adds one bit to the present flags, so the shadow casting bits set by SetShadowCasting
        // survive.
        m_RenderData.SetFlags(m_RenderData.GetFlags() | kRendererVisible);
        ++becameVisible;
    }
    void RendererBecameInvisible() override
    {
        // The cast makes the complement an unsigned 32-bit mask that clears this one bit.
        m_RenderData.SetFlags(m_RenderData.GetFlags() & ~uint32_t(kRendererVisible));
        ++becameInvisible;
    }
    // Resets the slot to a default node before naming the renderer, so nothing left from earlier
    // use shows through, and returns the index of the node written. Tests read the renderer
    // pointer back to learn which objects reached a queue.
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override
    {
        nodes[request.nodeIndex] = RenderNode();
        nodes[request.nodeIndex].renderer = this;
        return int32_t(request.nodeIndex);
    }

    void SetShadowCasting(uint32_t mode)
    {
        // Clears the shadow casting field, then puts the mode in its place; the shift binds
        // tighter than the |. The mode is not masked, so it has to fit the field or it would spill
        // into neighbouring flags.
        m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererShadowCastingMask)) | mode << kRendererShadowCastingShift);
    }

    uint32_t m_Layer;
    // Both counters run from construction and are not reset by a cull or at the end of a frame.
    int becameVisible = 0;
    int becameInvisible = 0;
};

// Owns the renderers a test puts into the global scene, and holds the job system for as long as
// the test runs.
class CameraCullingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Acquired after the base set-up and released before the base tear-down, so the job system
        // is held for the whole body of a test.
        m_Jobs.Acquire();
    }
    void TearDown() override
    {
        RendererScene& scene = GetRendererScene();
        // The scene is global and keeps raw pointers, so the nodes go before m_Renderers is
        // cleared. The last node is taken each time until the count is back at its starting value.
        while (scene.GetNodeCount() > m_SceneNodesBefore)
            scene.RemoveRenderer(int32_t(scene.GetNodeCount() - 1));
        // Ending two frames lets the visibility recorded by the test's last cull run out: the
        // first closes the frame in which renderers were seen, the second a frame in which none
        // were.
        scene.EndFrameVisibility();
        scene.EndFrameVisibility();
        m_Renderers.clear();
        m_Handles.clear();
        m_Jobs.Release();
        CameraTest::TearDown();
    }
    // Creates a unit box around the centre and enters it into the scene. The object is held by
    // unique_ptr, so the returned reference stays valid while the vector grows.
    CameraCullRenderer& Add(uint32_t layer, const Vector3f& center)
    {
        // The first renderer notes how many nodes the scene already had, which TearDown counts
        // back to.
        if (m_Renderers.empty())
            m_SceneNodesBefore = GetRendererScene().GetNodeCount();
        m_Renderers.push_back(std::make_unique<CameraCullRenderer>(layer, AABB(center, Vector3f(0.5f, 0.5f, 0.5f))));
        // The returned handle also serves as the node index, as its use with GetNode further down
        // shows.
        m_Handles.push_back(GetRendererScene().AddRenderer(m_Renderers.back().get(), layer, m_Renderers.back()->m_RenderData.worldAABB));
        return *m_Renderers.back();
    }
    // Turns the node indices of the dynamic part into renderers, keeping list order. Call it
    // before nodes are removed from the scene, because the indices are looked up in the scene as
    // it is now.
    std::vector<BaseRenderer*> Visible(const CameraCullingResult& result)
    {
        std::vector<BaseRenderer*> visible;
        const VisibleNodeList& list = result.output.parts[kScenePartDynamic];
        for (uint32_t i = 0; i < list.count; ++i)
            visible.push_back(GetRendererScene().GetNode(list.indices[i]).renderer);
        return visible;
    }

    MainJobSystemForTests m_Jobs;
    size_t m_SceneNodesBefore = 0;
    std::vector<std::unique_ptr<CameraCullRenderer>> m_Renderers;
    std::vector<int32_t> m_Handles;
};
}

// Each row isolates one reason for keeping or dropping a box whose half extent is 0.5. At z =
// 1002, for instance, the nearest face is at 1001.5, still past the far clip at 1000.
TEST_F(CameraCullingTest, TheCameraKeepsWhatTheTableSays)
{
    struct Case
    {
        const char* what;
        uint32_t layer;
        Vector3f center;
        uint32_t cullingMask;
        // Applies to this row's layer only; 0 sets no distance and leaves the far clip in charge.
        float layerDistance;
        // Planar distance is measured along the view direction, spherical distance from the camera
        // position. The centre (8, 0, 19) has depth 19 but lies sqrt(64 + 361) = 20.6 away, so a
        // spherical limit of 20 drops it while a planar one would not.
        bool spherical;
        bool visible;
    };
    // The camera sits at the origin looking down +z, near 0.3, far 1000.
    const Case cases[] = {
        {"ahead", 0, Vector3f(0, 0, 10), 0xFFFFFFFFu, 0, false, true},
        {"behind", 0, Vector3f(0, 0, -10), 0xFFFFFFFFu, 0, false, false},
        {"beyond the far clip", 0, Vector3f(0, 0, 1002), 0xFFFFFFFFu, 0, false, false},
        {"far to the side", 0, Vector3f(100, 0, 10), 0xFFFFFFFFu, 0, false, false},
        {"layer outside the mask", 5, Vector3f(0, 0, 10), ~(1u << 5), 0, false, false},
        {"layer 31 in the mask", 31, Vector3f(0, 0, 10), 1u << 31, 0, false, true},
        {"planar layer distance: within", 2, Vector3f(3, 0, 19), 0xFFFFFFFFu, 20, false, true},
        {"planar layer distance: beyond", 2, Vector3f(0, 0, 21), 0xFFFFFFFFu, 20, false, false},
        {"spherical layer distance: off-axis beyond", 2, Vector3f(8, 0, 19), 0xFFFFFFFFu, 20, true, false},
        {"spherical layer distance: within", 2, Vector3f(0, 0, 19), 0xFFFFFFFFu, 20, true, true},
    };
    // One camera serves all the rows, so each row has to set the mask, the distances and the mode
    // again.
    Camera& camera = MakeCamera("Camera");
    for (const Case& c : cases)
    {
        CameraCullRenderer& renderer = Add(c.layer, c.center);
        camera.SetCullingMask(c.cullingMask);
        // All layers start at 0, so a distance from the previous row does not linger.
        float distances[Camera::kLayerCount] = {};
        distances[c.layer] = c.layerDistance;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        CameraCullingResult result;
        camera.Cull(result);
        ASSERT_TRUE(result.cullingDone) << c.what;
        const std::vector<BaseRenderer*> visible = Visible(result);
        EXPECT_EQ(c.visible, std::find(visible.begin(), visible.end(), &renderer) != visible.end()) << c.what;
        // The renderer is new in this row, so its count comes from this single cull.
        EXPECT_EQ(c.visible ? 1 : 0, renderer.becameVisible) << c.what;
        // The node just added is the last one. It leaves the scene before pop_back destroys the
        // renderer, because the scene holds only a raw pointer. The two frame ends then let this
        // row's visibility run out before the next row.
        GetRendererScene().RemoveRenderer(int32_t(GetRendererScene().GetNodeCount() - 1));
        m_Renderers.pop_back();
        GetRendererScene().EndFrameVisibility();
        GetRendererScene().EndFrameVisibility();
    }
}

TEST_F(CameraCullingTest, RenderersHearVisibilityOncePerFrameAndInvisibilityWhenLeft)
{
    Camera& camera = MakeCamera("Camera");
    CameraCullRenderer& ahead = Add(0, Vector3f(0, 0, 10));
    CameraCullRenderer& behind = Add(0, Vector3f(0, 0, -10));
    CameraCullingResult result;
    camera.Cull(result);
    // A second pass in the same frame sees the same renderer and must not notify it again.
    camera.Cull(result);
    EXPECT_EQ(1, ahead.becameVisible);
    EXPECT_EQ(0, behind.becameVisible);
    // The next frame nobody sees it any more.
    GetRendererScene().EndFrameVisibility();
    // The first call closed the frame in which both passes saw the renderer; this one closes a
    // frame without any pass, and that is when the notice of invisibility is due.
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, ahead.becameInvisible);
    // A renderer that was not visible before has nothing to leave, so it hears nothing.
    EXPECT_EQ(0, behind.becameInvisible);
}

TEST_F(CameraCullingTest, ParametersFollowTheCamera)
{
    Camera& camera = MakeCamera("Camera");
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0, 0, 5));
    camera.SetFarClipPlane(50.0f);
    float distances[Camera::kLayerCount] = {};
    distances[3] = 7.0f;
    camera.SetLayerCullDistances(distances);
    SceneCullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    EXPECT_EQ(6, parameters.cullingPlaneCount);
    // Planar is the mode of a camera on which no spherical setting has been made.
    EXPECT_EQ(kLayerCullPlanar, parameters.layerCullMode);
    // Forward +z through (0, 0, 5): base 5; layer 3 at 5 + 7, the others at the far clip.
    EXPECT_FLOAT_EQ(12.0f, parameters.layerCullDistances[3]);
    EXPECT_FLOAT_EQ(55.0f, parameters.layerCullDistances[0]);
    // A plane holds the points where dot(normal, p) + distance is 0, and the inside is positive.
    // The near plane faces +z and is zero at z = 5 + near; the far plane faces -z with distance
    // 55, so z = 50 gives 5 and z = 60 gives -5.
    EXPECT_FLOAT_EQ(1.0f, parameters.cullingPlanes[kFrustumPlaneNear].normal.z);
    EXPECT_FLOAT_EQ(-5.0f - camera.GetNearClipPlane(), parameters.cullingPlanes[kFrustumPlaneNear].distance);
    EXPECT_FLOAT_EQ(-1.0f, parameters.cullingPlanes[kFrustumPlaneFar].normal.z);
    EXPECT_FLOAT_EQ(55.0f, parameters.cullingPlanes[kFrustumPlaneFar].distance);

    camera.SetLayerCullSpherical(true);
    camera.CalculateCullingParameters(parameters);
    EXPECT_EQ(kLayerCullSpherical, parameters.layerCullMode);
    // Spherical distances are stored as they were set, without the camera's offset along the view,
    // and 0 stays 0 rather than becoming the far clip.
    EXPECT_FLOAT_EQ(7.0f, parameters.layerCullDistances[3]);
    EXPECT_FLOAT_EQ(0.0f, parameters.layerCullDistances[0]);
}

namespace
{
// The callback takes no user data, so the camera reaches it through this variable, which has to be
// set before the callback is registered.
Camera* s_RecursiveCamera = nullptr;
// Runs inside the outer cull and starts another with the same camera, using its own result so that
// the outer one is not touched.
void CullAgainFromTheCallback(CullingOutput*, const SceneCullingParameters*)
{
    CameraCullingResult inner;
    s_RecursiveCamera->Cull(inner);
    EXPECT_FALSE(inner.cullingDone);
}
}

TEST_F(CameraCullingTest, RecursiveCullingIsRefusedAndTheOuterPassCompletes)
{
    Camera& camera = MakeCamera("Camera");
    Add(0, Vector3f(0, 0, 10));
    s_RecursiveCamera = &camera;
    GetEngineCallbackRegistry().afterCameraCulling.Register(&CullAgainFromTheCallback);
    // Capturing starts before the cull, so the single message found below is the one from the
    // inner attempt.
    LogCapture log;
    CameraCullingResult result;
    camera.Cull(result);
    // The registry is global, so the callback leaves before any ASSERT can return from the test
    // and leave it registered.
    GetEngineCallbackRegistry().afterCameraCulling.Unregister(&CullAgainFromTheCallback);
    EXPECT_TRUE(result.cullingDone);
    EXPECT_EQ(1u, result.output.parts[kScenePartDynamic].count);
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Recursive culling with the same camera is not possible.", log.messages[0]);
}

// The same result object is used for both calls: the refused cull leaves it not done, and
// CustomCull then fills it although the camera is still disabled.
TEST_F(CameraCullingTest, ADisabledCameraCullsOnlyWhenAskedEvenIfDisabled)
{
    Camera& camera = MakeCamera("Camera");
    Add(0, Vector3f(0, 0, 10));
    camera.SetEnabled(false);
    CameraCullingResult result;
    camera.Cull(result);
    EXPECT_FALSE(result.cullingDone);
    camera.CustomCull(nullptr, 5, result);
    EXPECT_TRUE(result.cullingDone);
    // The tag 5 came with a null first argument, so it is not kept and the result reports -1.
    EXPECT_EQ(-1, result.replacementTag);
    EXPECT_EQ(1u, result.output.parts[kScenePartDynamic].count);
}

namespace
{
// The render hook is a plain function, so what it sees is passed to the test through these two
// variables.
std::vector<BaseRenderer*> s_QueuedRenderers;
bool s_SceneLockedWhileRendering = false;
// Called from within Camera::Render. It notes whether the scene is locked at that moment, builds a
// queue from the culled result and appends the renderers in node order.
void RenderCulledCameraForTest(Camera&, const CameraCullingResult& result)
{
    s_SceneLockedWhileRendering = GetRendererScene().IsLocked();
    RenderNodeQueue queue(kMemRenderer);
    PrepareAndCompleteRenderNodeQueue(result, kRenderNodeQueueAddProjectors | kRenderNodeQueueForCamera, queue);
    for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        s_QueuedRenderers.push_back(queue.GetNode(i).renderer);
}
}

TEST_F(CameraCullingTest, RenderHandsTheCulledResultToTheRenderLoopWithTheSceneLocked)
{
    Camera& camera = MakeCamera("Camera");
    CameraCullRenderer& first = Add(0, Vector3f(0, 0, 10));
    Add(0, Vector3f(0, 0, -10));
    CameraCullRenderer& third = Add(0, Vector3f(1, 0, 20));
    // Render reaches the render loop through this pointer, so it is set before the first call;
    // that lets the empty list below prove the hook was not run.
    GetCameraServices().renderCulledCamera = &RenderCulledCameraForTest;
    s_QueuedRenderers.clear();
    // Nothing culled yet: nothing to render.
    EXPECT_FALSE(camera.Render());
    EXPECT_TRUE(s_QueuedRenderers.empty());
    // Without an argument, Cull keeps its result in the camera, and Render works from that.
    ASSERT_TRUE(camera.Cull());
    EXPECT_TRUE(camera.Render());
    EXPECT_TRUE(s_SceneLockedWhileRendering);
    // The lock lasts only for the render and is gone once Render returns.
    EXPECT_FALSE(GetRendererScene().IsLocked());
    // The renderer behind the camera is missing, and the other two keep the order in which they
    // were added.
    EXPECT_EQ((std::vector<BaseRenderer*>{&first, &third}), s_QueuedRenderers);
}

namespace
{
// Filled by RecordTypeZeroVisible across calls and tests, so a test clears what it is going to
// compare.
std::vector<BaseRenderer*> s_TypeZeroVisible;
std::vector<Camera*> s_TypeZeroCameras;
// Appends the renderers of each call and adds one camera per call, so the length of the camera
// list is the number of calls. A later test registers it for intermediate renderers as well.
void RecordTypeZeroVisible(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f&)
{
    s_TypeZeroVisible.insert(s_TypeZeroVisible.end(), renderers, renderers + count);
    s_TypeZeroCameras.push_back(camera);
}
}

TEST_F(CameraCullingTest, VisibleRenderersArePartitionedInListOrderForWillRenderAndTheirTypesCallbacks)
{
    Camera& camera = MakeCamera("Camera");
    // 1,300 visible renderers (three partition ranges) between invisible ones; every seventh
    // visible one wants "OnWillRenderObject", and so does an invisible one.
    std::vector<BaseRenderer*> visible;
    // The renderers expected in the will-render list, in the order they were added.
    std::vector<BaseRenderer*> willRender;
    for (int32_t i = 0; i < 1800; ++i)
    {
        // Three of every four are in view until 1,300 are reached, which happens at i = 1732 (433
        // groups of three, plus one). All later ones lie behind the camera.
        const bool inView = i % 4 != 3 && visible.size() < 1300;
        CameraCullRenderer& renderer = Add(0, Vector3f(float(i % 7), 0.0f, inView ? 10.0f : -10.0f));
        // The size is read before this renderer is pushed, so the visible ones numbered 0, 7, 14
        // and so on are flagged. Number 3 is out of view and flagged, to show that the flag alone
        // does not put a renderer on the list.
        const bool flagged = inView ? visible.size() % 7 == 0 : i == 3;
        // The flag is set on the scene's node, not on the renderer object.
        GetRendererScene().GetNode(m_Handles.back()).willRenderReceiver = flagged ? 1 : 0;
        if (inView)
            visible.push_back(&renderer);
        if (inView && flagged)
            willRender.push_back(&renderer);
    }
    ASSERT_EQ(1300u, visible.size());
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    s_TypeZeroVisible.clear();
    s_TypeZeroCameras.clear();
    {
        // No callbacks for the type: no per-type list.
        CameraCullingResult result;
        camera.Cull(result);
        // Order matters here: ranges handled separately must be joined in list order.
        EXPECT_EQ(willRender, std::vector<BaseRenderer*>(result.willRenderRenderers.begin(), result.willRenderRenderers.end()));
        for (const dynamic_array<BaseRenderer*>& renderers : result.visibleByType)
            EXPECT_TRUE(renderers.empty());
    }
    registry.rendererTypeVisible[0].Register(&RecordTypeZeroVisible);
    CameraCullingResult result;
    camera.Cull(result);
    registry.rendererTypeVisible[0].Unregister(&RecordTypeZeroVisible);
    EXPECT_EQ(willRender, std::vector<BaseRenderer*>(result.willRenderRenderers.begin(), result.willRenderRenderers.end()));
    // The callback has to receive the same renderers in the same order as they were added.
    EXPECT_EQ(visible, s_TypeZeroVisible);
    // One entry means one call for the whole type, not one for each partition range.
    EXPECT_EQ(std::vector<Camera*>{&camera}, s_TypeZeroCameras);
}

// An empty view still counts as a completed cull; only the per-type callback is skipped, rather
// than called with a count of zero.
TEST_F(CameraCullingTest, ACameraWithNothingToSeeCompletesCullingWithoutCallbacks)
{
    Camera& camera = MakeCamera("Camera");
    Add(0, Vector3f(0, 0, -10));
    GetEngineCallbackRegistry().rendererTypeVisible[0].Register(&RecordTypeZeroVisible);
    // Earlier tests may have left cameras here, and the check below needs an empty start.
    s_TypeZeroCameras.clear();
    CameraCullingResult result;
    camera.Cull(result);
    GetEngineCallbackRegistry().rendererTypeVisible[0].Unregister(&RecordTypeZeroVisible);
    EXPECT_TRUE(result.cullingDone);
    EXPECT_TRUE(result.willRenderRenderers.empty());
    EXPECT_TRUE(s_TypeZeroCameras.empty());
}

TEST_F(CameraCullingTest, TheSharedSceneIsMadeOnceFromTheVisibleRenderersAndGoesWithTheResult)
{
    Camera& camera = MakeCamera("Camera");
    CameraCullRenderer& seen = Add(0, Vector3f(0, 0, 10));
    Add(0, Vector3f(0, 0, -10));
    CameraCullingResult result;
    camera.Cull(result);
    SharedRendererScene& scene = GetSharedRendererScene(result);
    // The second request returns the same object, so references taken from it stay good between
    // calls.
    EXPECT_EQ(&scene, &GetSharedRendererScene(result));
    ASSERT_EQ(1u, scene.renderNodes.GetNodeCount());
    EXPECT_EQ(&seen, scene.renderNodes.GetNode(0).renderer);
    // No immediate draws were made, so the secondary queue stays empty.
    EXPECT_EQ(0u, scene.secondaryNodes.GetNodeCount());
    // A render holds it while the render loop runs; the next pass starts without one.
    scene.AddRef();
    // Culling into the same result drops the reference that the result held. The one added above
    // keeps the scene alive, so its count can be read and is 1.
    camera.Cull(result);
    EXPECT_EQ(nullptr, result.sharedScene);
    EXPECT_EQ(1, scene.GetRefCount());
    // Gives up the last reference, after which the scene must not be used.
    scene.Release(kMemTempJobAlloc);
}

// The last frame's scene holds renderers' device buffers: a destroyed camera lets go of it in
// the clean-up the destroy runs on the main thread, not with its memory on the batch-delete thread.
TEST_F(CameraCullingTest, TheCleanUpBeforeDestroyLetsGoOfTheLastFramesScene)
{
    Camera& camera = MakeCamera("Camera");
    Add(0, Vector3f(0, 0, 10));
    ASSERT_TRUE(camera.Cull());
    // The camera hands out its result as const, but building the shared scene stores it in the
    // result, hence the cast.
    SharedRendererScene& scene = GetSharedRendererScene(*const_cast<CameraCullingResult*>(camera.GetLastCullingResult()));
    // This extra reference keeps the scene readable after the camera drops its own, so the count
    // shows whether that happened.
    scene.AddRef();
    camera.CleanupBeforeDestroy();
    // The whole stored result goes, not just the scene inside it.
    EXPECT_EQ(nullptr, camera.GetLastCullingResult());
    EXPECT_EQ(1, scene.GetRefCount());
    scene.Release(kMemTempJobAlloc);
}

// The frame's immediate draws are culled as two more groups: the scene's draws by every camera,
// a camera's own draws by that camera only, each against the frustum and the culling mask.
TEST_F(CameraCullingTest, ImmediateDrawsAreCulledAsTheScenesAndEachCamerasOwnGroup)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    // Hides layer 3 from the first camera only, so the two cameras differ in what they see of the
    // scene's draws.
    first.SetCullingMask(~(1u << 3));
    const auto at = [](float z) {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0.0f, 0.0f, z));
        return matrix;
    };
    // The fourth argument is the layer and the last is the camera; a null camera puts the draw in
    // the scene's group. The draws are one ahead, one behind, one ahead on layer 3, and one for
    // the first camera alone.
    DrawMeshIntermediate(at(10.0f), nullptr, 0, 0, 1, true, 0, nullptr);
    DrawMeshIntermediate(at(-10.0f), nullptr, 0, 0, 1, true, 0, nullptr);
    DrawMeshIntermediate(at(12.0f), nullptr, 0, 3, 1, true, 0, nullptr);
    DrawMeshIntermediate(at(11.0f), nullptr, 0, 0, 1, true, 0, &first);
    struct Case
    {
        Camera* camera;
        uint32_t sceneDraws;
        uint32_t ownDraws;
    };
    // The first camera keeps only the scene draw at 10, as the one at 12 is masked out, plus its
    // own at 11. The second keeps those at 10 and 12 and has none of its own.
    for (const Case& c : {Case{&first, 1, 1}, Case{&second, 2, 0}})
    {
        CameraCullingResult result;
        c.camera->CustomCull(nullptr, -1, result);
        ASSERT_TRUE(result.cullingDone);
        EXPECT_EQ(c.sceneDraws, result.output.parts[kScenePartSecondary].count) << c.camera->GetName();
        EXPECT_EQ(c.ownDraws, result.output.parts[kScenePartCameraIntermediate].count) << c.camera->GetName();
    }
    // The camera's draws and the scene's are kept in separate lists, so both need clearing or the
    // later tests would cull them too.
    first.ClearIntermediateRenderers();
    GetSceneIntermediateRenderers().Clear();
}

TEST_F(CameraCullingTest, VisibleRenderersOfOneTypeInSeveralPartsAreListedInPartOrder)
{
    // Immediate draws of one type in two parts (the scene's, the camera's own), each part's
    // visible ones in draw order, with invisible ones between; 1,100 in the scene's (three
    // partition ranges) and three of the camera's.
    Camera& camera = MakeCamera("Camera");
    const auto at = [](float z) {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0.0f, 0.0f, z));
        return matrix;
    };
    // Scene draws are entered first and the camera's own after them, which is the part order the
    // result has to follow.
    std::vector<BaseRenderer*> expected;
    for (int32_t i = 0; i < 1200; ++i)
    {
        // Every twelfth draw is behind the camera, so 1200 - 100 = 1100 remain visible.
        BaseRenderer& renderer = DrawMeshIntermediate(at(i % 12 == 11 ? -10.0f : 10.0f), nullptr, 0, 0, 1, true, 0, nullptr);
        if (i % 12 != 11)
            expected.push_back(&renderer);
    }
    ASSERT_EQ(1100u, expected.size());
    for (int32_t i = 0; i < 4; ++i)
    {
        // The second of the four is behind the camera, which leaves three and brings the expected
        // list to 1,103.
        BaseRenderer& renderer = DrawMeshIntermediate(at(i == 1 ? -10.0f : 11.0f), nullptr, 0, 0, 1, true, 0, &camera);
        if (i != 1)
            expected.push_back(&renderer);
    }
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.rendererTypeVisible[kRendererTypeIntermediate].Register(&RecordTypeZeroVisible);
    s_TypeZeroVisible.clear();
    CameraCullingResult result;
    camera.CustomCull(nullptr, -1, result);
    registry.rendererTypeVisible[kRendererTypeIntermediate].Unregister(&RecordTypeZeroVisible);
    EXPECT_TRUE(result.cullingDone);
    // The list kept in the result and the one handed to the callback are checked separately, and
    // both must match.
    EXPECT_EQ(expected, std::vector<BaseRenderer*>(result.visibleByType[kRendererTypeIntermediate].begin(),
                                                   result.visibleByType[kRendererTypeIntermediate].end()));
    EXPECT_EQ(expected, s_TypeZeroVisible);
    EXPECT_TRUE(result.willRenderRenderers.empty());
    camera.ClearIntermediateRenderers();
    GetSceneIntermediateRenderers().Clear();
}

namespace
{
// Lights with and without shadows over casters in front of, behind and beside the camera.
class CameraShadowCullingTest : public CameraCullingTest
{
protected:
    // Replaces the quality settings in the manager context with a fresh object, so the shadow
    // tests do not depend on what was there before. The previous one is remembered for TearDown.
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        // Every level gets the same values, so it does not matter which one is current.
        for (QualitySetting& level : m_Quality->m_QualitySettings)
        {
            level.shadows = 2;
            level.shadowDistance = 50.0f;
        }
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
    }
    // The base tear-down runs first, with the replaced settings still in place. The previous
    // manager is put back before the object is deleted, so the context does not point at freed
    // memory.
    void TearDown() override
    {
        CameraCullingTest::TearDown();
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        Object::DeleteLocked(m_Quality);
    }
    // Creates the light, then writes its shadow type and a 60 degree cone, which has a meaning for
    // spot lights only. A shadows value of 0 means none.
    Light& AddLight(int32_t type, const Vector3f& position, float range, int32_t shadows)
    {
        Light& light = AddLightObject(m_Objects, type, position, range);
        SharedLightData& data = light.GetWritableLightData();
        data.m_SpotAngle = 60.0f;
        data.m_Shadows.m_Type = shadows;
        // Needed after writing the fields directly, so that the light takes up the changes.
        light.RefreshLightData();
        return light;
    }
    // Matches entries by the address of the light's shared data. The reference points into the
    // result, so it holds only until that result is culled into again.
    const ActiveLight& Find(const CameraCullingResult& result, const Light& light) const
    {
        for (const ActiveLight& entry : result.activeLights.lights)
            if (entry.light == &light.GetLightData())
                return entry;
        // Returned for a light that is not in the result; static, so the reference outlives the
        // call.
        static const ActiveLight none;
        return none;
    }
    // Lists the dynamic casters of one light in list order. The light must be an entry of this
    // same result and not a copy, because its address is compared below. The light's fence has to
    // be synced before this is called.
    std::vector<BaseRenderer*> Casters(const CameraCullingResult& result, const ActiveLight& light)
    {
        std::vector<BaseRenderer*> casters;
        // A negative index marks a light without shadows, which has no caster list to read.
        if (light.shadowIndex < 0)
            return casters;
        const ShadowedLight& shadowed = *result.shadowedLights[size_t(light.shadowIndex)];
        // The link runs both ways: the light names its shadow entry, and that entry names the
        // light.
        EXPECT_EQ(&light, &result.activeLights.lights[size_t(shadowed.lightIndex)]);
        const VisibleNodeList& list = shadowed.casters[kScenePartDynamic];
        for (uint32_t i = 0; i < list.count; ++i)
            casters.push_back(GetRendererScene().GetNode(list.indices[i]).renderer);
        return casters;
    }

    // Created in SetUp and deleted in TearDown; the manager context only points at it.
    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
};
} // namespace

TEST_F(CameraShadowCullingTest, EachShadowedLightGetsAnIndexAndItsOwnCasters)
{
    // The camera at the origin looks down +z; every light shines along +z.
    CameraCullRenderer& ahead = Add(0, Vector3f(0, 0, 5));
    // The spot at z = 10 with range 20 reaches to z = 30, so of the casters it catches only this
    // one: the box at 5 is behind it and the one at 41 is out of range.
    CameraCullRenderer& inTheCone = Add(0, Vector3f(0, 0, 15));
    CameraCullRenderer& receiverOnly = Add(0, Vector3f(0.5f, 0, 15));
    // Behind the camera, yet its shadow travels along +z into the view, so the sun has to keep it.
    CameraCullRenderer& upstream = Add(0, Vector3f(0, 0, -5));
    // Its shadow stays at x = 100, which the view reaches only at about z = 130, far beyond the
    // shadow distance of 50.
    CameraCullRenderer& aside = Add(0, Vector3f(100, 0, -5));
    CameraCullRenderer& nearThePoint = Add(0, Vector3f(0, 0, 41));
    for (CameraCullRenderer* renderer : {&ahead, &inTheCone, &upstream, &aside, &nearThePoint})
        renderer->SetShadowCasting(1);
    // Sits beside the box in the cone but casts nothing, so it must be absent from every caster
    // list.
    receiverOnly.SetShadowCasting(0);
    Light& sun = AddLight(kLightDirectional, Vector3f::zero, 10.0f, 1);
    Light& spot = AddLight(kLightSpot, Vector3f(0, 0, 10), 20.0f, 2);
    Light& plainPoint = AddLight(kLightPoint, Vector3f(0, 0, 30), 5.0f, 0);
    Light& point = AddLight(kLightPoint, Vector3f(0, 0, 40), 5.0f, 1);
    Camera& camera = MakeCamera("Camera");
    CameraCullingResult result;
    RendererScene::ForEachDirty(true);
    camera.Cull(result);
    ASSERT_TRUE(result.cullingDone);
    // The caster lists are filled by jobs, so each fence is waited for before a list is read. Sync
    // changes the fence, hence the cast.
    for (const ShadowedLight* shadowed : result.shadowedLights)
        JobFenceList::Sync(const_cast<ShadowedLight*>(shadowed)->fence);

    ASSERT_EQ(3u, result.shadowedLights.size());
    EXPECT_EQ(0, Find(result, sun).shadowIndex);
    EXPECT_EQ(1, Find(result, spot).shadowIndex);
    // Indices are given only to lights with shadows, so the plain point light takes none and the
    // next light gets 2.
    EXPECT_EQ(-1, Find(result, plainPoint).shadowIndex);
    EXPECT_EQ(2, Find(result, point).shadowIndex);
    // The sun's casters reach the view from anywhere upstream within the shadow distance.
    EXPECT_EQ((std::vector<BaseRenderer*>{&ahead, &inTheCone, &upstream, &nearThePoint}), Casters(result, Find(result, sun)));
    EXPECT_EQ((std::vector<BaseRenderer*>{&inTheCone}), Casters(result, Find(result, spot)));
    // The box at 41 lies within 5 units of the point light at 40. It is also within the sun's
    // shadow distance, so one caster can belong to several lights.
    EXPECT_EQ((std::vector<BaseRenderer*>{&nearThePoint}), Casters(result, Find(result, point)));

    // Without shadows in the quality level local lights get none; the sun keeps its index.
    for (QualitySetting& level : m_Quality->m_QualitySettings)
        level.shadows = 0;
    // Culls into the same result, so the lights are looked up again rather than through references
    // taken earlier.
    camera.Cull(result);
    EXPECT_EQ(0, Find(result, sun).shadowIndex);
    EXPECT_EQ(-1, Find(result, spot).shadowIndex);
    EXPECT_EQ(1u, result.shadowedLights.size());
}
