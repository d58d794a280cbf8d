// The device scripts of the settings screen on the world tests' engine: the frame rate by device
// generation, the slow motion's ramps down and up over the scaled frame time (started by the
// bike's frame in its zone, ended by a screen that freezes play), the follower that
// weak devices switch off, the rigid body's reset key, and the layout fitted to the screen width.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/GameNames.h"
#include "Game/Menus/DeviceGatedFollower.h"
#include "Game/Menus/FrameRateSetup.h"
#include "Game/Menus/RatePrompt.h"
#include "Game/Menus/RigidbodyResetKey.h"
#include "Game/Menus/ScreenFitLayout.h"
#include "Game/Menus/SlowMotion.h"
#include "Game/Menus/SlowMotionZone.h"
#include "Game/Menus/SnapshotRenderer.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Platform/GameServices/DeviceUtilities.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Tween/TweenScale.h"

using VornaEngine::Vector3;
namespace Settings = GameNames::Settings;

namespace
{
// Compares axis by axis, so a failure names the axis that is off along with the given label.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The scripts under test change engine-wide state: time scale, target frame rate, fixed step and
// longest frame. The fixture saves the last three before a test runs and puts everything back
// afterwards, so the order of the tests does not matter.
class DeviceSettingsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        SetPlayerPreferenceStore(&m_Store);
        m_SavedFrameRate = GetTargetFrameRate();
        m_SavedMaximum = GetTimeManager().GetMaximumDeltaTime();
        m_SavedFixedStep = GetTimeManager().GetFixedDeltaTime();
    }
    void TearDown() override
    {
        VornaEngine::Time::SetTimeScale(1.0f);
        SetTargetFrameRate(m_SavedFrameRate);
        // The fixed step comes back before the longest frame because it is the lower limit of that
        // value; this way the saved maximum is held against the saved step and not against one a
        // test left behind.
        GetTimeManager().SetFixedDeltaTime(m_SavedFixedStep);
        GetTimeManager().SetMaximumDeltaTime(m_SavedMaximum);
        SetDeviceGenerationForTests(-1);
        // A static pointer that would otherwise outlast the world it belongs to and reach the next
        // test.
        GameDataManager::s_Instance = nullptr;
        WorldTest::TearDown();
        // Unhooked after the world is gone, so scripts being destroyed still have a store; it must
        // happen before m_Store itself dies.
        SetPlayerPreferenceStore(nullptr);
    }
    // The slow motion needs a rider who rides: without a ride the ramp is cut short.
    RiderController& MakeRidingRider()
    {
        RiderController& rider = MakeStateOnlyRider();
        rider.set_IsRiding(true);
        return rider;
    }

    InMemoryPlayerPreferenceStore m_Store;
    int m_SavedFrameRate = 0;
    float m_SavedMaximum = 0.0f;
    float m_SavedFixedStep = 0.0f;
};

TEST_F(DeviceSettingsTest, OnlyGenerationElevenRunsAtThirtyAndKeepsTheLongestFrame)
{
    struct Case
    {
        int32_t generation;
        int frameRate;
        bool setsMaximum;
    };
    // Generations below and above 11 both get 60, so 11 is a single exception and not a threshold.
    for (const Case& c : {Case{11, 30, false}, Case{7, 60, true}, Case{16, 60, true}, Case{0, 60, true}})
    {
        SetDeviceGenerationForTests(c.generation);
        // The longest frame may not fall below the fixed step.
        GetTimeManager().SetFixedDeltaTime(0.01f);
        // A starting value that differs from the one the script sets. Generation 11 must leave it
        // at 0.25, while the others bring it down to 0.016666669, which the fixed step of 0.01
        // still allows.
        GetTimeManager().SetMaximumDeltaTime(0.25f);
        MakeObject("UIManager").AddComponentOfType<FrameRateSetup>();
        RunFrames(1);
        EXPECT_EQ(GetTargetFrameRate(), c.frameRate) << c.generation;
        EXPECT_FLOAT_EQ(GetTimeManager().GetMaximumDeltaTime(), c.setsMaximum ? 0.016666669f : 0.25f) << c.generation;
        // Removes this pass's object, the last one made, so that the next generation is handled by
        // its own script alone.
        VornaEngine::Object::DestroyImmediateDefault(m_Objects.back().Get());
    }
}

TEST_F(DeviceSettingsTest, SlowMotionFallsByTheScaledFrameTimeToTheMinimumThenRisesByTwiceItToOne)
{
    // Stored before the script's first frame, by which time the script has settled whether the
    // effect is on.
    m_Store.SetInt(Settings::kSlowMotionPreference, 1);
    MakeRidingRider();
    SlowMotion& slow = *MakeObject("SlowMotion").AddComponentOfType<SlowMotion>();
    RunFrames(1);
    slow.Trigger();
    float scale = VornaEngine::Time::GetTimeScale();
    bool fell = false;
    // One counter serves both loops and caps them at 200 and 400 frames in all, so a ramp that
    // gets stuck fails the test and does not hang it.
    int frames = 0;
    // Down: every frame's step is that frame's scaled time, until the minimum.
    while (scale > 0.4f && frames++ < 200)
    {
        RunFrames(1);
        const float now = VornaEngine::Time::GetTimeScale();
        // The delta read after the frame is the one the ramp used. With a scaled delta of 0.02, a
        // scale of 1 goes to 0.98 and 0.41 stops at 0.4. As the scale falls the scaled delta
        // shrinks with it, so the steps get smaller.
        EXPECT_NEAR(now, std::max(scale - VornaEngine::Time::GetDeltaTime(), 0.4f), 1e-6f) << frames;
        scale = now;
        fell = true;
    }
    EXPECT_TRUE(fell);
    EXPECT_FLOAT_EQ(scale, 0.4f);
    // Up: twice the frame time each frame, ending at exactly 1.
    while (scale < 1.0f && frames++ < 400)
    {
        RunFrames(1);
        const float now = VornaEngine::Time::GetTimeScale();
        // With a scaled delta of 0.01 the scale goes from 0.4 to 0.42, and from 0.99 it stops at
        // 1. Here the steps grow as the scale recovers.
        EXPECT_NEAR(now, std::min(scale + 2.0f * VornaEngine::Time::GetDeltaTime(), 1.0f), 1e-6f) << frames;
        EXPECT_GT(now, scale);
        scale = now;
    }
    // An exact comparison: a ramp that ended merely close to 1 would leave the game running
    // slightly slow for good.
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
}

TEST_F(DeviceSettingsTest, ARiderWhoStopsRidingEndsTheSlowMotionAtOnce)
{
    m_Store.SetInt(Settings::kSlowMotionPreference, 1);
    RiderController& rider = MakeRidingRider();
    SlowMotion& slow = *MakeObject("SlowMotion").AddComponentOfType<SlowMotion>();
    RunFrames(1);
    slow.Trigger();
    // Three frames leave the scale partway down. The two bounds below make sure of that, since the
    // jump to 1 would prove nothing if the ramp were already over.
    RunFrames(3);
    EXPECT_LT(VornaEngine::Time::GetTimeScale(), 1.0f);
    EXPECT_GT(VornaEngine::Time::GetTimeScale(), 0.4f);
    rider.set_IsRiding(false);
    // The slow-down ends at the minimum and the speed-up, with no ride, ends at 1 in the same frame.
    RunFrames(1);
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
}

TEST_F(DeviceSettingsTest, SlowMotionSwitchedOffByItsPreferenceIgnoresTheEvent)
{
    MakeRidingRider();
    SlowMotion& slow = *MakeObject("SlowMotion").AddComponentOfType<SlowMotion>();
    RunFrames(1);
    // This test stores no preference, and the store is new for each test, so the effect is off by
    // default.
    EXPECT_FALSE(slow.effectEnabled);
    slow.Trigger();
    RunFrames(5);
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
}

// A screen that freezes play mid-ramp owns the time scale: the ramp writes nothing over the
// freeze, and once play is handed back at 1 it stays there, in either half of the ramp.
TEST_F(DeviceSettingsTest, AScreenThatFreezesPlayEndsTheSlowMotion)
{
    m_Store.SetInt(Settings::kSlowMotionPreference, 1);
    MakeRidingRider();
    SlowMotion& slow = *MakeObject("SlowMotion").AddComponentOfType<SlowMotion>();
    RunFrames(1);
    // Both passes use the same SlowMotion object, so the second also shows that a ramp cut off by
    // a freeze can be triggered again.
    for (bool speedingUp : {false, true})
    {
        SCOPED_TRACE(speedingUp ? "speeding up" : "slowing down");
        VornaEngine::Time::SetTimeScale(1.0f);
        slow.Trigger();
        RunFrames(2);
        // Does nothing in the first pass. In the second it runs down to the minimum, within 200
        // frames, so that the freeze falls in the rising half.
        for (int32_t n = 0; speedingUp && n < 200 && VornaEngine::Time::GetTimeScale() > 0.4f; ++n)
            RunFrames(1);
        // Two frames lift the scale off 0.4; a count of 0 runs no frame and stays in the falling
        // half.
        RunFrames(speedingUp ? 2 : 0);
        EXPECT_LT(VornaEngine::Time::GetTimeScale(), 1.0f);
        // In the second pass, being strictly above 0.4 shows that the rise has begun.
        EXPECT_GT(VornaEngine::Time::GetTimeScale(), speedingUp ? 0.4f : 0.0f);
        // Stands for the freezing screen: the scale is written from outside while the ramp is
        // still running.
        VornaEngine::Time::SetTimeScale(0.0f);
        RunFrames(5);
        EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 0.0f);
        VornaEngine::Time::SetTimeScale(1.0f);
        // A falling ramp that was still alive would take the frame time off the scale again in
        // these frames and pull it below 1.
        RunFrames(5);
        EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
    }
}

// The zone starts the slow motion on its object when the bike's frame enters it; the rider's body
// and the wheels entering it do nothing.
TEST_F(DeviceSettingsTest, TheBikesFrameEnteringTheZoneStartsTheSlowMotion)
{
    m_Store.SetInt(Settings::kSlowMotionPreference, 1);
    MakeRidingRider();
    VornaEngine::GameObject& zoneObject = MakeObject(Settings::kSlowMotionZone);
    // Both scripts must sit on one object, because the zone starts the slow motion found on its
    // own object.
    zoneObject.AddComponentOfType<SlowMotion>();
    SlowMotionZone& zone = *zoneObject.AddComponentOfType<SlowMotionZone>();
    RunFrames(1);
    // The layer that starts the effect comes last. Once the scale has dropped it stays below 1 for
    // a while, which would spoil the check of a later case that expects nothing.
    const struct
    {
        int32_t layer;
        bool slows;
    } kCases[] = {{GameNames::DataFolder::kRiderLayer, false}, {12, false}, {GameNames::DataFolder::kBikeFrameLayer, true}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.layer);
        VornaEngine::GameObject& entering = MakeObject("Entering");
        entering.SetLayer(c.layer);
        // Called directly, so neither collider shapes nor a physics step play a part; the layer
        // decides.
        zone.OnTriggerEnter(entering.AddComponentOfType<VornaEngine::BoxCollider>().Get());
        RunFrames(3);
        EXPECT_EQ(c.slows, VornaEngine::Time::GetTimeScale() < 1.0f);
    }
}

TEST_F(DeviceSettingsTest, TheGatedFollowerFollowsItsTargetsUnlessTheDeviceIsOfTheWeakest)
{
    RiderController& rider = MakeRidingRider();
    MakeObject(Settings::kFollowTargets.free).GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    MakeObject(Settings::kFollowTargets.halted).GetTransform()->SetPosition(Vector3{-4.0f, 5.0f, 6.0f});
    // 8 and 9 count as weak and 16 does not.
    for (int32_t generation : {8, 9, 16})
    {
        // Set before the follower exists, because its first frame decides whether it stays active.
        SetDeviceGenerationForTests(generation);
        VornaEngine::GameObject& object = MakeObject("Follower");
        VornaEngine::Light& light = *object.AddComponentOfType<VornaEngine::Light>();
        DeviceGatedFollower& follower = *object.AddComponentOfType<DeviceGatedFollower>();
        follower.heightOffset = 0.5f;
        // The rider is shared by all passes, and the previous one left it halted.
        rider.set_IsHalted(false);
        RunFrames(1);
        const bool weak = generation != 16;
        EXPECT_EQ(follower.active, !weak) << generation;
        EXPECT_EQ(light.GetEnabled(), !weak) << generation;
        RunFrames(1);
        // The free target at (1, 2, 3) plus the height offset of 0.5 gives y = 2.5. A weak
        // device's follower never moves from the origin.
        ExpectNear(object.GetTransform()->GetPosition(), weak ? Vector3{} : Vector3{1.0f, 2.5f, 3.0f}, 1e-5f, "free");
        rider.set_IsHalted(true);
        RunFrames(1);
        ExpectNear(object.GetTransform()->GetPosition(), weak ? Vector3{} : Vector3{-4.0f, 5.5f, 6.0f}, 1e-5f, "halted");
        if (!weak)
        {
            // The light follows the script's own enabled state, so switching the follower off must
            // not leave the light burning.
            follower.SetEnabled(false);
            EXPECT_FALSE(light.GetEnabled());
            follower.SetEnabled(true);
            EXPECT_TRUE(light.GetEnabled());
        }
        VornaEngine::Object::DestroyImmediateDefault(&object);
    }
}

TEST_F(DeviceSettingsTest, TheResetKeyStopsTheBodyAndPutsItBackWhereItStarted)
{
    VornaEngine::GameObject& object = MakeObject("Crate");
    object.GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    object.GetTransform()->SetRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 30.0f, 0.0f));
    VornaEngine::Rigidbody& body = *object.AddComponentOfType<VornaEngine::Rigidbody>();
    body.SetUseGravity(false);
    object.AddComponentOfType<RigidbodyResetKey>();
    // This frame must come before the body is moved: the pose the object has now is the one the
    // key restores.
    RunFrames(1);
    body.SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    body.SetRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 90.0f, 0.0f));
    // The pose, the velocity and the spin are all disturbed, so each has something to lose when
    // the key is used.
    body.SetVelocity(Vector3{0.0f, 0.0f, 4.0f});
    body.SetAngularVelocity(Vector3{0.0f, 2.0f, 0.0f});
    InputManager& input = UseInputManager();
    const int32_t key = StringToKeyCode(Settings::kBodyResetKey);
    input.SetKeyState(key, true);
    RunFrames(1);
    // The body moves along z, so its x stays near 10 unless the reset has already run. The reset
    // answers the key's release, not its press.
    EXPECT_GT(body.GetPosition().x, 9.0f) << "holding the key does nothing";
    input.SetKeyState(key, false);
    RunFrames(1);
    ExpectNear(body.GetVelocity(), Vector3{}, 1e-5f, "velocity");
    ExpectNear(body.GetAngularVelocity(), Vector3{}, 1e-5f, "angular velocity");
    RunFrames(1);
    ExpectNear(body.GetPosition(), Vector3{1.0f, 2.0f, 3.0f}, 1e-4f, "position");
    ExpectNear(body.GetRotation().GetEulerAngles(), Vector3{0.0f, 30.0f, 0.0f}, 1e-2f, "rotation");
}

TEST_F(DeviceSettingsTest, TheSnapshotIsAsWideAsTheScreenAndEachRenderReplacesTheTexture)
{
    SetScreenSize(1334, 750);
    VornaEngine::GameObject& object = MakeObject("SnapshotCamera");
    VornaEngine::Camera& camera = *object.AddComponentOfType<VornaEngine::Camera>();
    SnapshotRenderer& snapshot = *object.AddComponentOfType<SnapshotRenderer>();
    snapshot.Render();
    // Keeps hold of the first texture, so that the second render can be compared with it.
    Managed::Ref<VornaEngine::RenderTexture> first = Managed::Cast<VornaEngine::RenderTexture>(camera.GetTargetTexture().Get());
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetWidth(), 1334);
    // The width is the screen's, but the height of 724 is not the screen's 750.
    EXPECT_EQ(first->GetHeight(), 724);
    snapshot.Render();
    Managed::Ref<VornaEngine::RenderTexture> second = Managed::Cast<VornaEngine::RenderTexture>(camera.GetTargetTexture().Get());
    EXPECT_NE(second.Get(), first.Get());
    // The script made these textures, not MakeObject, so the test destroys both itself.
    for (VornaEngine::RenderTexture* texture : {first.Get(), second.Get()})
        VornaEngine::Object::DestroyImmediateDefault(texture);
}

TEST_F(DeviceSettingsTest, TheRatingButtonAsksAfterTenLaunchesAtMostEveryThreeHoursWithTheBundlesTexts)
{
    // The request list is shared by the whole process: emptied first so that the count of one is
    // this call's, and again at the end for the tests that follow.
    ClearReviewPromptRequests();
    MakeObject("RateButton").AddComponentOfType<RatePrompt>()->Ask();
    // An assert and not an expect, because the next line reads element 0.
    ASSERT_EQ(GetReviewPromptRequests().size(), 1u);
    const ReviewPromptRequest& request = GetReviewPromptRequests()[0];
    EXPECT_EQ(request.launchCount, 10);
    EXPECT_EQ(request.hoursBetweenPrompts, 3.0f);
    // Compared with the same lookup and not with fixed words, so the test holds whether the bundle
    // has the text or the default is used.
    EXPECT_EQ(request.title, GetBundleLocalizedString(Settings::kRateTitleKey, Settings::kRateTitleDefault));
    EXPECT_EQ(request.message, GetBundleLocalizedString(Settings::kRateMessageKey, Settings::kRateMessageDefault));
    EXPECT_EQ(request.storeIdentifier, GameNames::Pause::kStoreIdentifier);
    ClearReviewPromptRequests();
}

// Builds a layout whose sizes can be worked out in pixels. The tests set a screen width and a
// panel width, run a frame and compare the scales and positions with the 62 percent and 32 percent
// rules.
class ScreenFitLayoutTest : public DeviceSettingsTest
{
protected:
    // An orthographic camera showing 100 pixels per unit on a 750-pixel-high screen, a reference
    // panel as wide as the given pixels, and the layout's other objects.
    ScreenFitLayout& MakeLayout(int32_t screenWidth, float referencePixels)
    {
        SetScreenSize(screenWidth, 750);
        VornaEngine::GameObject& cameraObject = MakeObject("LayoutCamera");
        cameraObject.GetTransform()->SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        m_Camera = cameraObject.AddComponentOfType<VornaEngine::Camera>().Get();
        m_Camera->SetOrthographic(true);
        // The size is half the visible height: 2 × 3.75 = 7.5 units over 750 pixels gives the 100
        // pixels per unit.
        m_Camera->SetOrthographicSize(3.75f);
        // The order matters, as the tests use indices: first the fit objects (0 the panel, 1 the
        // other pulsed one, 2 the badge), then the transforms from 3 to 5, with the marker at 4.
        for (const char* name : Settings::kFitObjects)
            m_Objects.push_back(&MakeObject(name));
        for (const char* name : Settings::kFitTransforms)
            m_Objects.push_back(&MakeObject(name));
        // The collider is what gives the reference its width: 1000 pixels become 10 units, and the
        // layout measures them back as 1000.
        m_Objects[0]->AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(Vector3{referencePixels / 100.0f, 2.0f, 1.0f});
        // Disabled so that a running pulse cannot change the scales the tests read; the layout
        // still has to set its target.
        for (int i : {0, 1})
            m_Objects[i]->AddComponentOfType<TweenScale>()->SetEnabled(false);
        ScreenFitLayout& layout = *MakeObject("Layout").AddComponentOfType<ScreenFitLayout>();
        layout.layoutCamera = m_Camera;
        return layout;
    }
    Vector3 ScaleOf(int i) { return m_Objects[i]->GetTransform()->GetLocalScale(); }
    // The point 32 percent across the screen at mid-height. At 1334 pixels that is 426.88, or
    // 240.12 left of the middle, so x = -2.4012. It goes through the camera's current screen, so
    // the width passed must be the one set at that moment.
    Vector3 PlaceAt(int32_t screenWidth) { return m_Camera->ScreenToWorldPoint(Vector3{0.32f * float(screenWidth), 375.0f, 0.0f}); }

    VornaEngine::Camera* m_Camera = nullptr;
    // Hides the inherited list of the same name; in this fixture the indices count the layout's
    // objects alone.
    std::vector<VornaEngine::GameObject*> m_Objects;
};

TEST_F(ScreenFitLayoutTest, AWideReferenceShrinksTheLayoutToSixtyTwoPercentOfTheScreen)
{
    ScreenFitLayout& layout = MakeLayout(1334, 1000.0f);
    RunFrames(1);
    EXPECT_NEAR(layout.referenceWidth, 1000.0f, 0.01f);
    // 62 percent of 1334 is 827.08 pixels; the panel's 1000 are more than that, so everything
    // shrinks by 0.82708.
    const float k = 0.62f * 1334.0f / 1000.0f;
    EXPECT_NEAR(k, 0.82708f, 1e-5f);
    for (int i : {0, 1})
    {
        ExpectNear(ScaleOf(i), Vector3{k, k, 1.0f}, 1e-4f, "pulsed object");
        // The pulse must end at the fitted size, or it would blow the object up to its old scale.
        // Its target has k on all three axes, while the object itself keeps z at 1.
        ExpectNear(m_Objects[i]->GetComponent<TweenScale>()->to, Vector3{k, k, k}, 1e-4f, "pulse target");
    }
    ExpectNear(ScaleOf(2), Vector3{k, k, k}, 1e-4f, "badge");
    for (int i : {3, 4, 5})
        ExpectNear(ScaleOf(i), Vector3{k, k, 1.0f}, 1e-4f, "transform");
    ExpectNear(m_Objects[0]->GetTransform()->GetPosition(), PlaceAt(1334), 1e-4f, "panel");
    ExpectNear(m_Objects[4]->GetTransform()->GetPosition(), PlaceAt(1334), 1e-4f, "marker");
}

TEST_F(ScreenFitLayoutTest, ANarrowReferenceOnlyPlacesTheLayoutAndAWidthChangeFitsAgain)
{
    // 800 pixels are below the limit of 827.08. The factor would be about 1.034, but the layout
    // does not enlarge, so the scales stay at 1 and the positions alone are set.
    ScreenFitLayout& layout = MakeLayout(1334, 800.0f);
    RunFrames(1);
    for (int i = 0; i < 6; ++i)
        ExpectNear(ScaleOf(i), Vector3{1.0f, 1.0f, 1.0f}, 1e-6f, "unscaled");
    ExpectNear(m_Objects[0]->GetTransform()->GetPosition(), PlaceAt(1334), 1e-4f, "panel");
    // At 1000 pixels the limit drops to 620, and the same 800-pixel panel is now too wide.
    SetScreenSize(1000, 750);
    RunFrames(1);
    EXPECT_EQ(layout.lastScreenWidth, 1000.0f);
    // With a reference of 800 this is 620 / 800 = 0.775.
    const float k = 0.62f * 1000.0f / layout.referenceWidth;
    ExpectNear(ScaleOf(2), Vector3{k, k, k}, 1e-4f, "badge refit");
    // 32 percent of 1000 is pixel 320, 180 left of the middle, so the marker moves to x = -1.8.
    ExpectNear(m_Objects[4]->GetTransform()->GetPosition(), PlaceAt(1000), 1e-4f, "marker refit");
}
}
