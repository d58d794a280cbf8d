// The follow cameras over scripted frames: the speed ring's mean and truncation, the rig's
// exaggerated samples, the chase camera's speed offset, its vertical framing gains, its halt (one
// still frame, then the slow follow), which cameras the pause flag holds, and the stretch that
// hands the view to a trackside camera.
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Cameras/CameraRig.h"
#include "Game/World/Cameras/CameraStretch.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Cameras/FramingCamera.h"
#include "Game/World/Cameras/RiderCamera.h"
#include "Game/World/Triggers/SpeedRing.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/Tween/TweenKit.h"
#include "Runtime/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Vector3;

namespace
{
// The built-in tag of the main camera.
constexpr uint32_t kMainCameraTag = 5;

class CameraTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // Only its state is read here; its own steps need the sensor rig.
        m_Rider = &MakeStateOnlyRider();
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_Body = riderObject.AddComponentOfType<VornaEngine::Rigidbody>().Get();
        m_Body->SetUseGravity(false);
        m_Rider->set_IsRiding(true);
        m_Focus = &MakeObject(GameNames::Cameras::kHaltFocus);
        m_Focus->GetTransform()->SetPosition(Vector3{30.0f, 0.0f, 10.0f});
        MakeObject(GameNames::Cameras::kSecondHaltFocus).GetTransform()->SetPosition(Vector3{30.0f, 0.0f, 10.0f});
        m_Overlay = MakeObject(GameNames::Cameras::kOverlay).AddComponentOfType<UIWidget>().Get();
        m_Overlay->SetEnabled(false);
    }
    void TearDown() override
    {
        TweenKit::KillAll();
        GameDataManager::s_Instance = nullptr;
        WorldTest::TearDown();
    }
    // A camera object at the position looking down +z (tagged as the main camera when asked).
    VornaEngine::Camera& MakeCamera(const char* name, const Vector3& position, bool main)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        object.GetTransform()->SetPosition(position);
        if (main)
            static_cast<::GameObject*>(object.GetCachedPtr())->SetTag(kMainCameraTag);
        return *object.AddComponentOfType<VornaEngine::Camera>();
    }
    // A chase camera on pan > holder > rig, framing with its own viewer at the origin.
    ChaseCamera& MakeChase()
    {
        VornaEngine::GameObject& pan = MakeObject("Pan");
        VornaEngine::GameObject& holder = MakeObject("Holder");
        VornaEngine::GameObject& rig = MakeObject("Rig");
        holder.GetTransform()->SetParentWithDefaults(pan.GetTransform().Get());
        rig.GetTransform()->SetParentWithDefaults(holder.GetTransform().Get());
        // The scene's values are in place before the camera wakes.
        rig.SetActive(false);
        ChaseCamera& chase = *rig.AddComponentOfType<ChaseCamera>();
        chase.pan = pan.GetTransform();
        chase.holder = holder.GetTransform();
        chase.rig = rig.GetTransform();
        chase.viewCamera = &MakeCamera("Viewer", Vector3::GetZero(), false);
        chase.distance = 12.0f;
        rig.SetActive(true);
        return chase;
    }
    // The rider placed so that the viewer at the origin (60° field of view) sees it at viewport y a.
    void PlaceRiderAtViewportY(float a)
    {
        const float depth = 10.0f;
        const float halfHeight = depth * std::tan(30.0f * VornaEngine::Mathf::Deg2Rad);
        m_Rider->GetTransform()->SetPosition(Vector3{0.0f, (a - 0.5f) * 2.0f * halfHeight, depth});
    }

    RiderController* m_Rider = nullptr;
    VornaEngine::Rigidbody* m_Body = nullptr;
    VornaEngine::GameObject* m_Focus = nullptr;
    UIWidget* m_Overlay = nullptr;
};
}

TEST(SpeedRingTest, TheMeanCountsEmptySlotsAsZeroAndTruncatesEachSample)
{
    struct Row
    {
        float sample;
        int calls;
        float mean;
    };
    const Row rows[] = {{10.0f, 100, 5.0f}, {10.0f, 200, 10.0f}, {10.9f, 200, 10.0f}, {10.0f, 300, 10.0f}, {-2.7f, 200, -2.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.calls);
        Managed::Ref<SpeedRing> ring = SpeedRing::Make(200);
        float mean = 0.0f;
        for (int i = 0; i < row.calls; ++i)
            mean = ring->Add(row.sample);
        EXPECT_EQ(mean, row.mean);
        EXPECT_EQ(ring->nextSample, row.calls % 200 + 1);
    }
    // A ring whose next slot lies outside its samples raises, as the managed index check does.
    Managed::Ref<SpeedRing> broken = SpeedRing::Make(4);
    broken->nextSample = 5;
    EXPECT_THROW(broken->Add(1.0f), Managed::Thrown<System::IndexOutOfRangeException>);
}

TEST_F(CameraTest, TheRigStoresFastSpeedsTripledAboveFifteenAndTheChaseModeAddsItsOffset)
{
    CameraRig& rig = *MakeObject("RigCamera").AddComponentOfType<CameraRig>();
    rig.rider = m_Rider->GetGameObject();
    for (const auto& [speed, stored] : {std::pair{20.0f, 30.0f}, std::pair{10.0f, 10.0f}, std::pair{15.0f, 15.0f}})
    {
        SCOPED_TRACE(speed);
        m_Body->SetVelocity(Vector3{speed, 0.0f, 0.0f});
        const int32_t slot = rig.speedRing->nextSample - 1;
        rig.AverageSpeed();
        EXPECT_FLOAT_EQ(rig.speedRing->samples->At<float>(slot), stored);
    }

    ChaseCamera& chase = MakeChase();
    chase.target = m_Rider->GetTransform();
    m_Body->SetVelocity(Vector3{4.0f, 0.0f, 0.0f});
    chase.AverageSpeed();
    chase.set_Mode(3);
    chase.AverageSpeed();
    chase.AverageSpeed();
    chase.ClearMode();
    chase.AverageSpeed();
    const float expected[] = {4.0f, 7.0f, 7.0f, 4.0f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(chase.speedRing->samples->At<float>(i), expected[i]) << i;
}

TEST_F(CameraTest, FramingAimsTheGroundBandByTheTargetsViewportHeight)
{
    ChaseCamera& chase = MakeChase();
    chase.target = m_Rider->GetTransform();
    chase.riderState = m_Rider;
    RunFrames(1);
    const float delta = VornaEngine::Time::GetDeltaTime();
    ASSERT_GT(delta, 0.0f);
    // Viewport height a, and where the ground band (airBlend 0) aims relative to the holder's y.
    const std::pair<float, float> rows[] = {{0.45f, 0.0f}, {0.3f, -0.3f}, {0.7f, 0.1f * (5.0f - 3.0f)}};
    for (const auto& [a, aim] : rows)
    {
        SCOPED_TRACE(a);
        PlaceRiderAtViewportY(a);
        ASSERT_NEAR(chase.viewCamera->WorldToViewportPoint(m_Rider->GetTransform()->GetPosition()).y, a, 1e-5f);
        chase.holder->SetLocalPosition(Vector3{0.0f, 2.0f, 0.0f});
        chase.lowFrameVelocity = 0.0f;
        chase.highFrameVelocity = 0.0f;
        chase.airBlend = 0.0f;
        chase.FrameVertically(0.02f);
        float velocity = 0.0f;
        const float expected = VornaEngine::Mathf::CriticallyDampedStep(2.0f, 2.0f + aim, velocity, 0.02f, INFINITY, delta);
        const Vector3 local = chase.holder->GetLocalPosition();
        EXPECT_NEAR(local.y, expected, 1e-5f);
        EXPECT_EQ(local.z, -12.0f);
        if (aim == 0.0f)
        {
            EXPECT_EQ(local.y, 2.0f);
        }
    }
}

TEST_F(CameraTest, AHaltedRiderGivesOneStillFrameThenTheSlowFollowWithoutAirBlend)
{
    ChaseCamera& chase = MakeChase();
    PlaceRiderAtViewportY(0.5f);
    RunFrames(2);
    ASSERT_EQ(chase.target.Get(), m_Rider->GetTransform().Get());
    m_Rider->set_IsRiding(false);
    m_Rider->set_IsHalted(true);
    chase.airBlend = 0.6f;
    const Vector3 pan = chase.pan->GetLocalPosition();
    const Vector3 holder = chase.holder->GetLocalPosition();
    RunFrames(1);
    EXPECT_TRUE(chase.haltHandled);
    EXPECT_EQ(chase.target.Get(), m_Focus->GetTransform().Get());
    EXPECT_EQ(chase.pan->GetLocalPosition(), pan);
    EXPECT_EQ(chase.holder->GetLocalPosition(), holder);
    EXPECT_EQ(chase.airBlend, 0.6f);
    float previousX = pan.x;
    for (int frame = 0; frame < 5; ++frame)
    {
        RunFrames(1);
        EXPECT_EQ(chase.airBlend, 0.0f);
        const float x = chase.pan->GetLocalPosition().x;
        EXPECT_GT(x, previousX) << "the pan creeps toward the focus at x = 30";
        EXPECT_LT(x, 30.0f);
        previousX = x;
    }
}

TEST_F(CameraTest, ThePauseFlagHoldsTheRiderCameraAndTheRigButNotTheOthers)
{
    m_Body->SetVelocity(Vector3{5.0f, 0.0f, 0.0f});
    m_Rider->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 20.0f});
    VornaEngine::Camera& riderView = MakeCamera("RiderCameraObject", Vector3{4.0f, 3.0f, 0.0f}, true);
    riderView.GetGameObject()->AddComponentOfType<RiderCamera>();
    VornaEngine::Camera& rigView = MakeCamera("RigCameraObject", Vector3{0.0f, 3.0f, 0.0f}, false);
    VornaEngine::Rigidbody& rigBody = *rigView.GetGameObject()->AddComponentOfType<VornaEngine::Rigidbody>();
    rigBody.SetIsKinematic(true);
    rigView.GetGameObject()->AddComponentOfType<CameraRig>();
    VornaEngine::Camera& framingView = MakeCamera("FramingCameraObject", Vector3{2.0f, 30.0f, 0.0f}, false);
    FramingCamera& framing = *framingView.GetGameObject()->AddComponentOfType<FramingCamera>();
    framing.target = m_Rider->GetGameObject();
    ChaseCamera& chase = MakeChase();
    RunFrames(3);

    GameDataManager::s_Instance->IsRideHeld = true;
    const Vector3 riderCamera = riderView.GetTransform()->GetPosition();
    const Vector3 rigCamera = rigBody.GetPosition();
    const Vector3 framingCamera = framingView.GetTransform()->GetPosition();
    const Vector3 pan = chase.pan->GetLocalPosition();
    m_Rider->GetTransform()->SetPosition(Vector3{6.0f, 1.0f, 20.0f});
    RunFrames(3);
    EXPECT_EQ(riderView.GetTransform()->GetPosition(), riderCamera);
    EXPECT_EQ(rigBody.GetPosition(), rigCamera);
    EXPECT_NE(framingView.GetTransform()->GetPosition(), framingCamera);
    EXPECT_NE(chase.pan->GetLocalPosition(), pan);

    GameDataManager::s_Instance->IsRideHeld = false;
    RunFrames(1);
    EXPECT_NE(riderView.GetTransform()->GetPosition(), riderCamera);
    EXPECT_NE(rigBody.GetPosition(), rigCamera);
}

TEST_F(CameraTest, TheFramingCameraJumpsItsHeightIntoTheBandAndKeepsItsDepth)
{
    VornaEngine::Camera& view = MakeCamera("FramingCameraObject", Vector3{2.0f, 0.0f, 0.0f}, false);
    FramingCamera& framing = *view.GetGameObject()->AddComponentOfType<FramingCamera>();
    framing.target = m_Rider->GetGameObject();
    m_Rider->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 10.0f});
    framing.Start();
    EXPECT_EQ(framing.offsetX, 2.0f);
    EXPECT_EQ(framing.offsetZ, -10.0f);
    // Centred (0.5): no jump; the camera's z is the stored offset itself.
    framing.LateUpdate();
    EXPECT_EQ(view.GetTransform()->GetPosition(), (Vector3{2.0f, 0.0f, -10.0f}));
    // Seen at 0.25: the camera drops by 0.4 − 0.25.
    view.GetTransform()->SetPosition(Vector3{2.0f, 0.0f, 0.0f});
    m_Rider->GetTransform()->SetPosition(Vector3{0.0f, -0.5f * 2.0f * 10.0f * std::tan(30.0f * VornaEngine::Mathf::Deg2Rad) * 1.0f, 10.0f});
    const float vy = view.WorldToViewportPoint(m_Rider->GetTransform()->GetPosition()).y;
    framing.LateUpdate();
    EXPECT_NEAR(view.GetTransform()->GetPosition().y, -(0.4f - vy), 1e-6f);
    framing.ResetCamera();
    EXPECT_EQ(view.GetTransform()->GetPosition(), (Vector3{2.0f, 0.0f, 0.0f}));
}

TEST_F(CameraTest, TheStartFadesTheOverlayAwayAndTheResetFlashesIt)
{
    ChaseCamera& chase = MakeChase();
    PlaceRiderAtViewportY(0.5f);
    RunFrames(1);
    EXPECT_TRUE(m_Overlay->GetEnabled());
    EXPECT_GE(m_Overlay->GetAlpha(), 0.85f) << "from full cover, one frame into the fade";
    RunFrames(4);
    EXPECT_LT(m_Overlay->GetAlpha(), 0.85f) << "fading over 0.2 s";
    EXPECT_TRUE(m_Overlay->GetEnabled());
    RunFrames(12);
    EXPECT_EQ(m_Overlay->GetAlpha(), 0.0f);
    EXPECT_FALSE(m_Overlay->GetEnabled()) << "off after 0.3 s";

    chase.ResetCamera();
    RunFrames(1);
    EXPECT_TRUE(m_Overlay->GetEnabled());
    EXPECT_EQ(m_Overlay->GetAlpha(), 1.0f) << "the flash covers at once";
    RunFrames(4);
    EXPECT_EQ(m_Overlay->GetAlpha(), 1.0f) << "held for 0.1 s";
    RunFrames(12);
    EXPECT_EQ(m_Overlay->GetAlpha(), 0.0f);
    EXPECT_TRUE(m_Overlay->GetEnabled());
    RunFrames(6);
    EXPECT_FALSE(m_Overlay->GetEnabled());
}

// The view is the trackside camera's only while the rider rides the stretch (not halted, not in a
// start or end sequence), the chase camera's otherwise, never both; a new run sends the trackside
// camera's reset by name; the trackside camera's script leaves the chase camera's view as it is.
TEST_F(CameraTest, TheStretchHandsTheViewToItsCameraOnlyWhileTheRiderRidesItAndResetsItOnANewRun)
{
    VornaEngine::Camera& chase = MakeCamera("ChaseEye", Vector3::GetZero(), true);
    VornaEngine::Camera& trackside = MakeCamera("Trackside", Vector3{0.0f, 3.0f, -20.0f}, true);
    // Built switched off, as the scene has it: the main camera at start is the chase camera's.
    trackside.SetEnabled(false);
    RiderCamera& follow = *trackside.GetGameObject()->AddComponentOfType<RiderCamera>();
    CameraStretch& stretch = *trackside.GetGameObject()->AddComponentOfType<CameraStretch>();
    stretch.fromX = 10.0f;
    stretch.toX = 20.0f;
    stretch.resetMessage = System::String::New(GameNames::Cameras::kRiderCameraReset);
    const float chaseFieldOfView = chase.GetFieldOfView();
    RunFrames(1);
    EXPECT_EQ(&chase, stretch.chaseView.Get());
    // The rider camera sets the view of the camera it drives, not the chase camera's.
    EXPECT_EQ(30.0f, trackside.GetFieldOfView());
    EXPECT_EQ(chaseFieldOfView, chase.GetFieldOfView());
    struct Row
    {
        float x;
        bool riding, halted, starting;
        bool handedOver;
    };
    const Row rows[] = {{5.0f, true, false, false, false},  {15.0f, true, false, false, true}, {15.0f, true, true, false, false},
                        {15.0f, true, false, false, true},  {15.0f, true, false, true, false}, {15.0f, false, false, false, false},
                        {20.0f, true, false, false, true},  {25.0f, true, false, false, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << " riding " << row.riding << " halted " << row.halted << " starting " << row.starting);
        m_Rider->GetTransform()->SetPosition(Vector3{row.x, 0.0f, 0.0f});
        m_Rider->set_IsRiding(row.riding);
        m_Rider->set_IsHalted(row.halted);
        m_Rider->set_IsStarting(row.starting);
        RunFrames(1);
        EXPECT_EQ(row.handedOver, stretch.get_IsHandedOver());
        EXPECT_EQ(row.handedOver, trackside.GetEnabled());
        EXPECT_EQ(!row.handedOver, chase.GetEnabled());
    }

    follow.glideStarted = true;
    m_Rider->set_IsRiding(false);
    RunFrames(1);
    EXPECT_TRUE(follow.glideStarted);
    m_Rider->set_IsRiding(true);
    RunFrames(1);
    EXPECT_FALSE(follow.glideStarted);
}

// The rig's reset is a coroutine: the new run's message starts it, and two frames later it has
// put the rig back (its halt forgotten, its depth offset cleared).
TEST_F(CameraTest, ANewRunStartsTheRigsDelayedResetByName)
{
    MakeCamera("ChaseEye", Vector3::GetZero(), true);
    VornaEngine::Camera& trackside = MakeCamera("Trackside", Vector3{0.0f, 3.0f, -20.0f}, true);
    trackside.SetEnabled(false);
    trackside.GetGameObject()->AddComponentOfType<VornaEngine::Rigidbody>()->SetIsKinematic(true);
    CameraRig& rig = *trackside.GetGameObject()->AddComponentOfType<CameraRig>();
    CameraStretch& stretch = *trackside.GetGameObject()->AddComponentOfType<CameraStretch>();
    stretch.fromX = 10.0f;
    stretch.toX = 20.0f;
    stretch.resetMessage = System::String::New(GameNames::Cameras::kCameraRigReset);
    m_Rider->set_IsRiding(false);
    RunFrames(1);
    rig.wasHalted = true;
    rig.set_DepthOffset(3);
    m_Rider->set_IsRiding(true);
    RunFrames(1);
    EXPECT_TRUE(rig.wasHalted);
    RunFrames(2);
    EXPECT_FALSE(rig.wasHalted);
    EXPECT_EQ(0, rig.depthOffset);
}
