// The render manager: depth order with ties in order of addition, the move to the off-screen list,
// changes made while cameras render waiting for the loop's end, the current camera, motion-vector
// bookkeeping, projector order, and the camera loop reached through the player loop's steps.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Cameras in the order the beforeCameraRender hook reported them. Tests compare the whole vector,
// so a wrong order, a skipped camera and a repeated one all show. It outlives a test, so SetUp
// empties it, and a test that checks a second loop clears it in between.
std::vector<Camera*> s_Rendered;
// Optional action run from inside the hook, while the manager's loop is still on the stack. It is
// a plain function pointer, so the lambdas stored here cannot capture and reach a second camera
// through s_Other.
void (*s_DuringRender)(Camera&) = nullptr;

// The camera is recorded before the action runs, so cameras of a loop nested in the action come
// after the camera that started it.
void RecordCameraRender(Camera* camera)
{
    s_Rendered.push_back(camera);
    if (s_DuringRender != nullptr)
        s_DuringRender(*camera);
}

class RenderManagerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the statics are then reset before the hook is registered,
        // so nothing left by an earlier test is seen.
        CameraTest::SetUp();
        s_Rendered.clear();
        s_DuringRender = nullptr;
        GetEngineCallbackRegistry().beforeCameraRender.Register(&RecordCameraRender);
    }
    void TearDown() override
    {
        // The registry outlives the fixture, so the hook is taken out before the base fixture is
        // torn down.
        GetEngineCallbackRegistry().beforeCameraRender.Unregister(&RecordCameraRender);
        s_DuringRender = nullptr;
        CameraTest::TearDown();
    }
    RenderManager& Manager() { return GetRenderManager(); }
    // Copies the instance IDs into a vector, which can be compared with a literal list and does
    // not change when the manager's list does.
    std::vector<int32_t> OnScreen() { return {Manager().GetOnscreenCameras().begin(), Manager().GetOnscreenCameras().end()}; }
    std::vector<int32_t> OffScreen() { return {Manager().GetOffscreenCameras().begin(), Manager().GetOffscreenCameras().end()}; }
};

TEST_F(RenderManagerTest, CamerasRenderInDepthOrderWithTiesInOrderOfAddition)
{
    Camera& firstOne = MakeCamera("first one", 1.0f);
    Camera& zero = MakeCamera("zero", 0.0f);
    Camera& secondOne = MakeCamera("second one", 1.0f);
    // Added with depths 1, 0, 1: the camera of depth 0 moves to the front, and the two of depth 1
    // stay in the order they were made.
    EXPECT_EQ((std::vector<int32_t>{zero.GetInstanceID(), firstOne.GetInstanceID(), secondOne.GetInstanceID()}), OnScreen());
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<Camera*>{&zero, &firstOne, &secondOne}), s_Rendered);
    // The last camera of the loop is still the current one after the loop has returned.
    EXPECT_EQ(&secondOne, Manager().GetCurrentCamera());

    // A new depth re-sorts the camera.
    zero.SetDepth(5.0f);
    // Depth 5 is now behind both cameras of depth 1, whose own order is unchanged.
    EXPECT_EQ((std::vector<int32_t>{firstOne.GetInstanceID(), secondOne.GetInstanceID(), zero.GetInstanceID()}), OnScreen());
    // Another display's cameras wait for that display.
    s_Rendered.clear();
    firstOne.SetTargetDisplay(1);
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<Camera*>{&secondOne, &zero}), s_Rendered);
}

TEST_F(RenderManagerTest, ATargetTextureMovesTheCameraOffScreen)
{
    Camera& camera = MakeCamera("mirror");
    // The texture is added under the ID 4242 before the camera names it by that ID.
    AddRenderTexture(4242, 128, 128);
    camera.SetTargetTexture(4242);
    EXPECT_TRUE(OnScreen().empty());
    EXPECT_EQ(std::vector<int32_t>{camera.GetInstanceID()}, OffScreen());
    Manager().RenderOffScreenCameras();
    EXPECT_EQ(std::vector<Camera*>{&camera}, s_Rendered);
    // ID 0 means no target texture, so the camera returns to the on-screen list. It is in just one
    // of the two lists at each step.
    camera.SetTargetTexture(0);
    EXPECT_EQ(std::vector<int32_t>{camera.GetInstanceID()}, OnScreen());
    EXPECT_TRUE(OffScreen().empty());
}

// The camera that the s_DuringRender lambdas change. Set it before the loop starts; it keeps its
// old pointer after a test.
Camera* s_Other = nullptr;

TEST_F(RenderManagerTest, CamerasDisabledOrEnabledWhileRenderingWaitForTheLoopsEnd)
{
    Camera& first = MakeCamera("first", 0.0f);
    Camera& disabledLater = MakeCamera("disabled later", 1.0f);
    Camera& enabledLater = MakeCamera("enabled later", 2.0f);
    // Disabled before the first loop, so that loop starts with two listed cameras, of depths 0 and
    // 1.
    enabledLater.SetEnabled(false);
    s_Other = &disabledLater;
    s_DuringRender = [](Camera& camera) {
        // Depth identifies the camera here: only "first" has depth 0, so the change is made once,
        // before the later cameras have their turn.
        if (camera.GetDepth() != 0.0f)
            return;
        s_Other->SetEnabled(false);
    };
    Manager().RenderCameras(0);
    // The camera disabled during the loop is passed over, and unlisted once the loop ended.
    EXPECT_EQ(std::vector<Camera*>{&first}, s_Rendered);
    EXPECT_EQ(std::vector<int32_t>{first.GetInstanceID()}, OnScreen());

    s_Rendered.clear();
    s_Other = &enabledLater;
    s_DuringRender = [](Camera& camera) {
        if (camera.GetDepth() == 0.0f)
            s_Other->SetEnabled(true);
    };
    // The newly enabled camera has depth 2 and sorts after "first". Had it joined the list at
    // once, this loop would have reached it, so its absence from s_Rendered shows that the
    // addition waited.
    Manager().RenderCameras(0);
    EXPECT_EQ(std::vector<Camera*>{&first}, s_Rendered);
    EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID(), enabledLater.GetInstanceID()}), OnScreen());
    s_Rendered.clear();
    s_DuringRender = nullptr;
    // With no action set, the next loop renders the list as the previous one left it.
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<Camera*>{&first, &enabledLater}), s_Rendered);
}

TEST_F(RenderManagerTest, ALoopInsideACameraRenderLeavesTheListsToTheOuterLoop)
{
    Camera& first = MakeCamera("first", 0.0f);
    Camera& second = MakeCamera("second", 1.0f);
    s_Other = &second;
    s_DuringRender = [](Camera& camera) {
        if (camera.GetDepth() != 0.0f)
            return;
        // Cleared before the nested call: the nested loop reports "first", of depth 0, to the same
        // hook, and would otherwise start another loop without end.
        s_DuringRender = nullptr;
        // A pending change made before the nested loop, so there is something that loop could
        // wrongly apply when it ends.
        s_Other->SetDepth(-1.0f);
        GetRenderManager().RenderCameras(0);
        // The end of the nested loop must not end the outer one: the manager still counts as
        // rendering until the outer call returns.
        EXPECT_TRUE(GetRenderManager().IsRendering());
    };
    Manager().RenderCameras(0);
    EXPECT_FALSE(Manager().IsRendering());
    // Depth -1 sorts before 0 once the outer loop has finished.
    EXPECT_EQ((std::vector<int32_t>{second.GetInstanceID(), first.GetInstanceID()}), OnScreen());
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstCurrent)
{
    Camera& a = MakeCamera("a", 0.0f);
    Camera& b = MakeCamera("b", 1.0f);
    Manager().SetCurrentCamera(&b);
    // Disabling a camera takes it off the list. As b was current, the first camera still listed,
    // a, takes its place; when a goes too, nothing is left and the current camera is null.
    b.SetEnabled(false);
    EXPECT_EQ(&a, Manager().GetCurrentCamera());
    Manager().SetCurrentCamera(&a);
    a.SetEnabled(false);
    EXPECT_EQ(nullptr, Manager().GetCurrentCamera());
}

TEST_F(RenderManagerTest, MotionVectorsAreDepthTextureModeFour)
{
    Camera& camera = MakeCamera("a");
    EXPECT_FALSE(Manager().AnyCameraNeedsMotionVectors());
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    EXPECT_TRUE(Manager().AnyCameraNeedsMotionVectors());
    // Depth with normals replaces the motion-vector bit, so the answer must fall back to false
    // when a mode is changed, not only rise when it is set.
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureDepthNormals);
    EXPECT_FALSE(Manager().AnyCameraNeedsMotionVectors());
}

TEST_F(RenderManagerTest, ProjectorsKeepTheirQueueOrder)
{
    // Made-up addresses that serve as identities: the test compares them and never dereferences
    // them. They are added in the order 3000, none, 2000, so the expected order cannot come from
    // insertion alone.
    Projector* const p3000 = reinterpret_cast<Projector*>(0x10);
    Projector* const none = reinterpret_cast<Projector*>(0x20);
    Projector* const p2000 = reinterpret_cast<Projector*>(0x30);
    EXPECT_EQ(3000, RenderManager::GetProjectorRenderQueue(true, 3000));
    Manager().AddProjector(p3000, RenderManager::GetProjectorRenderQueue(true, 3000));
    Manager().AddProjector(none, RenderManager::GetProjectorRenderQueue(false, 0));
    Manager().AddProjector(p2000, RenderManager::GetProjectorRenderQueue(true, 2000));
    const auto& projectors = Manager().GetProjectors();
    ASSERT_EQ(3u, projectors.size());
    EXPECT_EQ(none, projectors[0].projector);
    EXPECT_EQ(p2000, projectors[1].projector);
    EXPECT_EQ(p3000, projectors[2].projector);
    // A queue of 2000 is stored as 2501, while 3000 passes through unchanged. That still puts
    // p2000 ahead of p3000.
    EXPECT_EQ(2501, projectors[1].renderQueue);
    // The made-up pointers must not stay in the manager after the test, so each is removed by
    // hand.
    Manager().RemoveProjector(none);
    Manager().RemoveProjector(p2000);
    Manager().RemoveProjector(p3000);
    EXPECT_TRUE(Manager().GetProjectors().empty());
}

int s_RenderObjectRounds = 0;
void CountRenderObjectRound()
{
    ++s_RenderObjectRounds;
}

TEST_F(RenderManagerTest, RenderObjectCallsGoThroughTheEngineArray)
{
    s_RenderObjectRounds = 0;
    GetEngineCallbackRegistry().renderObject.Register(&CountRenderObjectRound);
    Manager().InvokeOnRenderObject();
    GetEngineCallbackRegistry().renderObject.Unregister(&CountRenderObjectRound);
    // Called again after the callback was unregistered: the count must stay at 1.
    Manager().InvokeOnRenderObject();
    EXPECT_EQ(1, s_RenderObjectRounds);
}

TEST_F(RenderManagerTest, ThePlayerLoopReachesTheCameraLoopThroughItsSteps)
{
    Camera& onScreen = MakeCamera("screen");
    Camera& offScreen = MakeCamera("texture");
    AddRenderTexture(5151, 64, 64);
    offScreen.SetTargetTexture(5151);
    const PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    // The steps are function pointers, so a null one stops the test here instead of crashing in
    // the calls below. StorePreviousMatrices is checked for presence only.
    ASSERT_NE(nullptr, steps.RenderOffScreenCameras);
    ASSERT_NE(nullptr, steps.RenderCameras);
    ASSERT_NE(nullptr, steps.StorePreviousMatrices);
    steps.RenderOffScreenCameras();
    steps.RenderCameras(0);
    EXPECT_EQ((std::vector<Camera*>{&offScreen, &onScreen}), s_Rendered);
    // An invalid camera is passed over.
    s_Rendered.clear();
    // A field of view of 0 makes the camera invalid. The other camera draws to a texture and is
    // not part of this loop, so nothing at all is recorded.
    onScreen.SetFieldOfView(0.0f);
    steps.RenderCameras(0);
    EXPECT_TRUE(s_Rendered.empty());
}
}
