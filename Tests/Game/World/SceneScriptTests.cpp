// The small scene components against a rider object carrying the rider state and the challenge
// manager: a challenge zone touched inside, a knock-over prop hit twice and reset, a follower,
// the option-driven scale, the delayed activator, the material loader, the lane mover and the
// two-state icon and the tween pop-up.
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/ToggleIcon.h"
#include "Game/World/Triggers/ChallengeZone.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Triggers/DelayedActivator.h"
#include "Game/World/Triggers/KnockOverProp.h"
#include "Game/World/Level/MaterialLoader.h"
#include "Game/World/Level/RiderFlagIndicator.h"
#include "Game/World/Cameras/RiderFollower.h"
#include "Game/World/Level/ScaleBySetting.h"
#include "Game/World/Movers/SpeedGatedMover.h"
#include "Game/World/Interface/TweenPopup.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/World/TestCurveImage.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
// Builds a rider object carrying a RiderController and a ChallengeManager, then runs small
// triggers, movers and interface components against it. The tests set rider state through its
// setters, drive a component by calling its entry points or by running frames, and read the
// outcome from the component, the manager or the rider. SpeedGatedMoverTest adds a physics body to
// the same rider object and a mover with its target. The pop-up test uses plain WorldTest instead,
// so no rider takes part in its frames.
class SceneScriptTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // The tests hand neither the rider nor the manager to a component, so the components have
        // to find them on their own. Keep the shared name and both component types on this one
        // object.
        VornaEngine::GameObject& riderObject = MakeObject(GameNames::Rider::kRiderObject);
        m_Rider = riderObject.AddComponentOfType<RiderController>().Get();
        m_Challenges = riderObject.AddComponentOfType<ChallengeManager>().Get();
        // Riding, every sensor clear.
        m_Rider->set_IsRiding(true);
        // True means clear for a contact: the zone test reports a touch by setting one to false.
        // All four are raised here so that a test starts untouched.
        for (auto setter : {&RiderController::set_Contact1, &RiderController::set_Contact2, &RiderController::set_Contact3,
                            &RiderController::set_Contact4})
            (m_Rider->*setter)(true);
    }

    // Both pointers are borrowed from components on the rider object and set again for every test.
    // A derived fixture must call SceneScriptTest::SetUp before it reads them.
    RiderController* m_Rider = nullptr;
    ChallengeManager* m_Challenges = nullptr;
};
}

// Enter hands the zone's code to the manager, and the first Check that sees a lost contact takes
// it back. Here zoneIndex goes from 3 to kNoZone at the second Check, and Exit must not bring the
// 3 back.
TEST_F(SceneScriptTest, LeavingAZoneAfterATouchInsideReportsNoClearingAndLeavesNoZone)
{
    ChallengeZone& zone = *MakeObject("Zone").AddComponentOfType<ChallengeZone>();
    zone.zoneCode = 3;
    zone.Start();
    zone.Enter();
    EXPECT_EQ(3, m_Challenges->zoneIndex);
    // This Check with all contacts clear proves that checking alone does not disarm the zone, so
    // the disarming below can only come from the touch.
    zone.Check();
    EXPECT_TRUE(zone.armed) << "nothing touched yet";
    // One lost contact out of the four is enough.
    m_Rider->set_Contact3(false);
    zone.Check();
    EXPECT_FALSE(zone.armed);
    EXPECT_EQ(ChallengeManager::kNoZone, m_Challenges->zoneIndex);
    zone.Exit();
    EXPECT_FALSE(m_Challenges->inZone);
    EXPECT_EQ(ChallengeManager::kNoZone, m_Challenges->zoneIndex);
}

// After a clean pass the manager keeps inZone true and the code 2 even though the rider has left.
// That pair is how it learns which zone was cleared; only the zone's own inside flag drops.
TEST_F(SceneScriptTest, LeavingAZoneUntouchedReportsItCleared)
{
    ChallengeZone& zone = *MakeObject("Zone").AddComponentOfType<ChallengeZone>();
    zone.zoneCode = 2;
    zone.Start();
    zone.Enter();
    zone.Check();
    zone.Exit();
    EXPECT_TRUE(m_Challenges->inZone);
    EXPECT_EQ(2, m_Challenges->zoneIndex);
    EXPECT_FALSE(zone.inside);
}

TEST_F(SceneScriptTest, AKnockedPropIgnoresASecondEntryUntilReset)
{
    VornaEngine::GameObject& base = MakeObject("Cone");
    base.AddComponentOfType<VornaEngine::BoxCollider>();
    Managed::Ref<VornaEngine::Rigidbody> body = base.AddComponentOfType<VornaEngine::Rigidbody>();
    VornaEngine::GameObject& trigger = MakeObject("Cone Trigger");
    // The prop sits on the child while the body sits on the base, so Start has to reach beyond its
    // own object to find the body. The parent must be set before Start runs.
    trigger.GetTransform()->SetParentWithDefaults(base.GetTransform().Get());
    KnockOverProp& prop = *trigger.AddComponentOfType<KnockOverProp>();
    prop.Start();
    ASSERT_EQ(body.Get(), prop.body.Get());

    // Halted or not riding: ignored.
    m_Rider->set_IsHalted(true);
    // No collider is passed in any entry of this test, so the outcome rests on the rider's state
    // and the triggered flag alone.
    prop.OnTriggerEnter(nullptr);
    EXPECT_FALSE(prop.triggered);
    m_Rider->set_IsHalted(false);

    // The prop has no hit sound here: the hit is counted, then the missing sound raises.
    EXPECT_THROW(prop.OnTriggerEnter(nullptr), Managed::Thrown<System::NullReferenceException>);
    // Both flags survive the exception because they are written before the sound is played. With
    // the sound first, the hit would be lost and the next entry would be taken as a new one.
    EXPECT_TRUE(prop.triggered);
    EXPECT_TRUE(m_Challenges->armed);
    // Lowered by hand, because the true left by the first hit would hide whether the second entry
    // had written it again.
    m_Challenges->armed = false;
    EXPECT_NO_THROW(prop.OnTriggerEnter(nullptr)) << "a knocked prop does nothing";
    EXPECT_FALSE(m_Challenges->armed);

    // Tipped 70° about z, the base's up axis has a y of cos 70°, about 0.34. The 1 expected after
    // ResetProp therefore needs the rotation to be undone, not just the flag.
    base.GetTransform()->SetRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 0.0f, 70.0f));
    prop.ResetProp();
    EXPECT_FALSE(prop.triggered);
    EXPECT_NEAR(1.0f, base.GetTransform()->GetUpAxis().y, 1e-5f);
    // The manager's armed flag is still false from above, so finding it true afterwards can only
    // be the work of this entry.
    EXPECT_THROW(prop.OnTriggerEnter(nullptr), Managed::Thrown<System::NullReferenceException>);
    EXPECT_TRUE(m_Challenges->armed) << "counted again after the reset";
}

TEST_F(SceneScriptTest, TheFollowerTakesTheRidersPositionEachFrame)
{
    RiderFollower& follower = *MakeObject("Marker").AddComponentOfType<RiderFollower>();
    follower.Start();
    // The rider moves after Start, so Follow has to read the position anew. The three coordinates
    // differ, which would expose swapped axes.
    m_Rider->GetTransform()->SetPosition(VornaEngine::Vector3{4.0f, 2.0f, -1.0f});
    follower.Follow();
    const VornaEngine::Vector3 at = follower.GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(4.0f, at.x);
    EXPECT_FLOAT_EQ(2.0f, at.y);
    EXPECT_FLOAT_EQ(-1.0f, at.z);
}

// Apply picks the configured scale when the option is on and 1 when it is off, but writes nothing
// if the present scale already reads as 1.
TEST_F(SceneScriptTest, ScaleFollowsTheSecondOptionAndLeavesAScaleThatReadsAsOne)
{
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    ScaleBySetting& setting = *MakeObject("Sign").AddComponentOfType<ScaleBySetting>();
    EXPECT_FLOAT_EQ(1.0f, setting.scale);
    setting.scale = 1.5f;
    Managed::Ref<VornaEngine::Transform> transform = setting.GetTransform();
    struct Case
    {
        bool option;
        VornaEngine::Vector3 before;
        VornaEngine::Vector3 after;
    };
    // The last case starts with x a hair above 1 and the option off. Comparing x could not tell a
    // write of 1 from no write, since both pass as equal floats; y and z staying at 2 prove that
    // nothing was written.
    const Case cases[] = {{true, {1, 1, 1}, {1.5f, 1.5f, 1.5f}},
                          {false, {1.5f, 1.5f, 1.5f}, {1, 1, 1}},
                          {false, {1.0000001f, 2, 2}, {1.0000001f, 2, 2}}};
    for (const Case& c : cases)
    {
        GameDataManager::s_Instance->option2Enabled = c.option;
        transform->SetLocalScale(c.before);
        setting.Apply();
        const VornaEngine::Vector3 scale = transform->GetLocalScale();
        EXPECT_FLOAT_EQ(c.after.x, scale.x);
        EXPECT_FLOAT_EQ(c.after.y, scale.y);
        EXPECT_FLOAT_EQ(c.after.z, scale.z);
    }
    // Clearing the shared instance sets up the null case and also keeps this test's data out of
    // later tests.
    GameDataManager::s_Instance = nullptr;
    EXPECT_THROW(setting.Apply(), Managed::Thrown<System::NullReferenceException>);
}

// Entries flip Armed: the first shows the panel and raises it, the second lowers it. No frame runs
// between the two, so the delay counts from the same moment whichever entry is taken as its start.
TEST_F(SceneScriptTest, TheActivatorShowsItsTargetThenPlaysBothAnimatorsAfterItsDelayAndARearmStartsItOver)
{
    VornaEngine::GameObject& panel = MakeObject("Panel");
    Managed::Ref<VornaEngine::Transform> target = panel.GetTransform();
    CurveAnimator* animators[2];
    for (CurveAnimator*& animator : animators)
    {
        VornaEngine::GameObject& fade = MakeObject("Fade");
        curvetest::TestCurveImage& image = *fade.AddComponentOfType<curvetest::TestCurveImage>();
        image.SetDrawMaterial(MakeMaterial().Get());
        animator = fade.AddComponentOfType<CurveAnimator>().Get();
        // Left on, the animators could start by themselves in the frames below and the started
        // counts would say nothing about the activator.
        animator->playOnStart = false;
        animator->curve = curvetest::RisingCurve();
        // Each image counts its animator's start event in started, which is what the test reads
        // later.
        curvetest::AddCurveCall(*animator->onStarted, image, "Started");
    }
    DelayedActivator& activator = *MakeObject("Trigger").AddComponentOfType<DelayedActivator>();
    EXPECT_FLOAT_EQ(0.5f, activator.Delay);
    activator.Target = target;
    activator.AnimatorA = animators[0];
    activator.AnimatorB = animators[1];
    // One frame lets the activator go through its own start, which hides the panel that was active
    // until then.
    RunFrames(1);
    EXPECT_FALSE(panel.GetActiveSelf()) << "hidden at start";

    activator.OnTriggerEnter(nullptr);
    EXPECT_TRUE(panel.GetActiveSelf());
    EXPECT_TRUE(activator.Armed);
    activator.OnTriggerEnter(nullptr);
    EXPECT_FALSE(activator.Armed);
    auto started = [&](int i) { return animators[i]->GetComponent<curvetest::TestCurveImage>()->started; };
    // Frames last 0.02 s, so 20 of them make 0.4 s, short of the 0.5 s delay. The ten after that
    // bring the time to 0.6 s.
    RunFrames(20);
    EXPECT_EQ(0, started(0)) << "not before the delay";
    RunFrames(10);
    EXPECT_EQ(1, started(0));
    EXPECT_EQ(1, started(1));

    // A new run re-arms it as at start: hidden, and the next entry shows it again.
    activator.OnTriggerEnter(nullptr);
    // Rearm has to be tried from the armed state, or finding Armed false afterwards would prove
    // nothing.
    ASSERT_TRUE(activator.Armed);
    activator.Rearm();
    EXPECT_FALSE(panel.GetActiveSelf());
    EXPECT_FALSE(activator.Armed);
    activator.OnTriggerEnter(nullptr);
    EXPECT_TRUE(panel.GetActiveSelf());
}

TEST_F(SceneScriptTest, AMaterialIndexOutsideOneToFourLeavesTheRenderersMaterial)
{
    // The two values lie just outside the accepted range on either side. The default of 1 is
    // inside it, so the index must be replaced before Start uses it.
    for (int32_t index : {0, 5})
    {
        VornaEngine::GameObject& prop = MakeObject("Prop");
        Managed::Ref<VornaEngine::MeshRenderer> renderer = prop.AddComponentOfType<VornaEngine::MeshRenderer>();
        Managed::Ref<VornaEngine::Material> authored = MakeMaterial();
        renderer->SetSharedMaterial(authored.Get());
        MaterialLoader& loader = *prop.AddComponentOfType<MaterialLoader>();
        EXPECT_EQ(1, loader.MaterialIndex);
        loader.MaterialIndex = index;
        loader.Start();
        // Compares the pointers, so even a lookalike copy of the material would count as a change.
        EXPECT_EQ(authored.Get(), renderer->GetSharedMaterial().Get()) << index;
    }
}

namespace
{
// A rider body gliding along +x at 4 units a second without gravity, and a mover aiming at z 3.
class SpeedGatedMoverTest : public SceneScriptTest
{
protected:
    void SetUp() override
    {
        SceneScriptTest::SetUp();
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        // The rider state only answers here; its own steps stay off.
        m_Rider->SetEnabled(false);
        m_Challenges->SetEnabled(false);
        riderObject.AddComponentOfType<VornaEngine::SphereCollider>();
        m_Body = riderObject.AddComponentOfType<VornaEngine::Rigidbody>();
        m_Body->SetUseGravity(false);
        m_Body->SetVelocity(VornaEngine::Vector3{4.0f, 0.0f, 0.0f});
        // With the rider's own steps off, its Velocity is not kept in line with the body, so both
        // are set to the same 4 units a second by hand.
        m_Rider->set_Velocity(VornaEngine::Vector3{4.0f, 0.0f, 0.0f});
        VornaEngine::GameObject& target = MakeObject("Lane Target");
        // From the origin to this point z grows 1.5 for each unit of x. At 4 units a second the
        // body reaches x 2 after 0.5 s, or 25 frames.
        target.GetTransform()->SetPosition(VornaEngine::Vector3{2.0f, 0.0f, 3.0f});
        m_Mover = MakeObject("Lane Change").AddComponentOfType<SpeedGatedMover>().Get();
        m_Mover->TargetPoint = target.GetTransform();
    }

    Managed::Ref<VornaEngine::Rigidbody> m_Body;
    SpeedGatedMover* m_Mover = nullptr;
};
}

TEST_F(SpeedGatedMoverTest, TheBodyMovesTowardsTheTargetsZAsItTravelsAlongX)
{
    RunFrames(2);
    ASSERT_TRUE(m_Mover->Started);
    EXPECT_TRUE(m_Rider->get_MoverActive());
    float previousZ = m_Body->GetPosition().z;
    for (int i = 0; i < 10; ++i)
    {
        RunFrames(1);
        const VornaEngine::Vector3 at = m_Body->GetPosition();
        EXPECT_GE(at.z, previousZ);
        previousZ = at.z;
        // The proportion only holds on the way to the target. At x 0.8 it gives 3 × 0.8 / 2 = 1.2,
        // but at x 2.4 it would ask for 3.6, beyond the target's z of 3.
        if (at.x < 1.9f)
        {
            EXPECT_NEAR(3.0f * at.x / 2.0f, at.z, 0.35f) << "z follows the x progress";
        }
    }
    // After 32 frames in all the body has travelled about 2.56 along x, past the target, and must
    // have kept the z it gained.
    RunFrames(20);
    EXPECT_GT(m_Body->GetPosition().z, 2.5f);
    EXPECT_FALSE(m_Rider->get_MoverCancel());
}

// The rider's speed is 4 throughout. Each obstacle is removed before the next is set, so every
// refusal has a single cause.
TEST_F(SpeedGatedMoverTest, ASpeedAtTheLimitOrAHaltedRiderKeepsItWaiting)
{
    // A maximum equal to the speed still blocks, so the speed must be strictly below it.
    m_Mover->MaxSpeed = 4;
    RunFrames(3);
    EXPECT_FALSE(m_Mover->Started);
    // Zero switches the upper limit off: the mover starts at the end with speed 4 and this maximum
    // still 0.
    m_Mover->MaxSpeed = 0;
    m_Mover->MinSpeed = 5;
    RunFrames(1);
    EXPECT_FALSE(m_Mover->Started);
    m_Mover->MinSpeed = 0;
    m_Rider->set_IsHalted(true);
    RunFrames(1);
    EXPECT_FALSE(m_Mover->Started);
    m_Rider->set_IsHalted(false);
    // The same mover now starts, so an earlier refusal is not final and the conditions are tested
    // again in later frames.
    RunFrames(1);
    EXPECT_TRUE(m_Mover->Started);
}

TEST_F(SceneScriptTest, TheToggleIconShowsTheOnSpriteWhenOnAndTheOffSpriteWhenOff)
{
    VornaEngine::GameObject& object = MakeObject("Icon");
    ToggleIcon& icon = *object.AddComponentOfType<ToggleIcon>();
    icon.sprite = object.AddComponentOfType<UISprite>().Get();
    icon.offSpriteName = System::String::New("icon_off");
    icon.onSpriteName = System::String::New("icon_on");
    // The order covers a change in both directions and a repeated off state.
    for (const bool on : {true, false, false, true})
    {
        icon.SetState(on);
        EXPECT_STREQ(on ? "icon_on" : "icon_off", System::String::ToUTF8(icon.sprite->GetSpriteName().Get()).c_str()) << on;
    }
    icon.sprite = nullptr;
    EXPECT_THROW(icon.SetState(true), Managed::Thrown<System::NullReferenceException>) << "a missing sprite is the managed null-reference error";
}

// The indicator remembers the drive state it last coloured for, and its label keeps the last text
// given to it.
TEST_F(SceneScriptTest, TheFlagIndicatorColoursTheDriveOnChangeAndLabelsTheLastSetFlag)
{
    // The label is not assigned to the indicator, which finds it during Start, so it must exist
    // under this name beforehand.
    UILabel& label = *MakeObject(GameNames::World::kFlagIndicatorDisplay).AddComponentOfType<UILabel>();
    RiderFlagIndicator& indicator = *m_Rider->GetGameObject()->AddComponentOfType<RiderFlagIndicator>();
    indicator.indicatorMaterial = MakeMaterial();
    // In this test the indicator writes red for drive on and blue for drive off. Green therefore
    // marks a colour it has not touched.
    const VornaEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    indicator.indicatorMaterial->SetMainColor(green);
    indicator.Start();
    ASSERT_EQ(&label, indicator.display.Get());
    const auto colour = [&] { return indicator.indicatorMaterial->GetMainColor(); };
    const auto text = [&] { return System::String::ToUTF8(label.GetText().Get()); };

    indicator.Refresh();
    EXPECT_EQ(green, colour()) << "no drive, nothing shown: the colour is left alone";
    EXPECT_EQ("", text());
    m_Rider->set_DriveApplied(true);
    indicator.Refresh();
    EXPECT_EQ((VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f}), colour());
    indicator.indicatorMaterial->SetMainColor(green);
    indicator.Refresh();
    EXPECT_EQ(green, colour()) << "the colour is set only when the drive changes";
    m_Rider->set_DriveApplied(false);
    indicator.Refresh();
    EXPECT_EQ((VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f}), colour());

    // The flags are handed over in order, so the label keeps the last one set.
    m_Rider->set_BodyStateX(true);
    indicator.Refresh();
    EXPECT_EQ("Body X", text());
    // Held B is set before Body Y and still wins, so the order that counts is the indicator's own,
    // not the order of these calls.
    m_Rider->set_HeldTrickB(true);
    m_Rider->set_BodyStateY(true);
    indicator.Refresh();
    EXPECT_EQ("Held B", text());
    m_Rider->set_StateFlag44(true);
    indicator.Refresh();
    EXPECT_EQ("Flag 44", text());
    for (auto setter : {&RiderController::set_BodyStateX, &RiderController::set_BodyStateY, &RiderController::set_HeldTrickB,
                        &RiderController::set_StateFlag44})
        (m_Rider->*setter)(false);
    indicator.Refresh();
    EXPECT_EQ("Flag 44", text()) << "with no flag set nothing is handed over";
}

// Without a rider: only the pop-up runs in the frames.
using TweenPopupTest = WorldTest;

// Busy covers the whole showing, closing included. An entry during that time is dropped rather
// than kept for later.
TEST_F(TweenPopupTest, ASecondTriggerWithinItsShowingIsIgnored)
{
    VornaEngine::GameObject& host = MakeObject("PopupHost");
    VornaEngine::GameObject& child = MakeObject(GameNames::World::kPopupTweenChild);
    child.GetTransform()->SetParent(host.GetTransform().Get(), false);
    TweenScale& scale = *child.AddComponentOfType<TweenScale>();
    scale.duration = 0.5f;
    // Switched off so that the tween does not play by itself, and so that finding it enabled below
    // shows the trigger's work.
    scale.SetEnabled(false);
    TweenPopup& popup = *host.AddComponentOfType<TweenPopup>();
    popup.Start();
    ASSERT_EQ(&scale, popup.tween.Get());

    // Frames are 0.02 s: open at 0, a second entry at 1.5 s, closing from 2.0 s, free at 2.6 s.
    popup.OnTriggerEnter(nullptr);
    EXPECT_TRUE(popup.Busy);
    EXPECT_TRUE(scale.GetEnabled());
    EXPECT_EQ(Forward, scale.GetDirection());
    // 75 frames bring the time to 1.5 s, the next 30 to 2.1 s, just after closing begins, and the
    // last 35 to 2.8 s, past the release at 2.6 s.
    RunFrames(75);
    popup.OnTriggerEnter(nullptr);
    RunFrames(30);
    EXPECT_EQ(Reverse, scale.GetDirection()) << "closing after two seconds";
    EXPECT_TRUE(popup.Busy);
    RunFrames(35);
    EXPECT_FALSE(popup.Busy);
    EXPECT_EQ(Reverse, scale.GetDirection());
    popup.Trigger();
    EXPECT_EQ(Forward, scale.GetDirection()) << "free again";
    // Had the entry at 1.5 s been taken, its close would come at 3.5 s, during this showing.
    RunFrames(50);
    // The time is now 3.8 s: later than the 3.5 s of a wrongly accepted entry, but before this
    // showing's own close at 4.8 s.
    EXPECT_EQ(Forward, scale.GetDirection());
    EXPECT_TRUE(popup.Busy);
}
