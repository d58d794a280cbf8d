// The small world scripts as tables: the object pool handing out its copies in turn (and
// reporting a prefab without a pool), the light fader dark for its delay and then fading, index
// edges equal in either order, the movers' rates and the look-at helpers, the tilt filter, the
// tween randomiser, the rider flag switch, the automatic run close and the low-end hider by device
// generation.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/UI/UIController.h"
#include "Game/World/Triggers/AutoRestartTrigger.h"
#include "Game/World/Geometry/IndexEdge.h"
#include "Game/World/Lighting/LightFader.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Game/World/Level/LowEndDeviceHider.h"
#include "Game/World/Level/ObjectPool.h"
#include "Game/World/Level/RiderFlagSwitch.h"
#include "Game/World/Movers/TiltControl.h"
#include "Game/World/Interface/TweenRandomizer.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/Shell/DeviceInfo.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Tween/TweenScale.h"

namespace
{
// The fixture adds a list for objects that the code under test creates itself. A case pushes what
// it received into m_Copies, and the list then holds a reference to each until the end of the
// case.
class WorldUtilityTest : public WorldTest
{
protected:
    void TearDown() override
    {
        // An object can be dead already or stand in the list twice: the pool case pushes four
        // spawns of three copies, so its first copy is there again as the fourth entry. The
        // OperatorBool check passes over a destroyed object, and without it the second visit would
        // destroy it again.
        for (Managed::Ref<VornaEngine::GameObject>& copy : m_Copies)
            if (VornaEngine::Object::OperatorBool(copy.Get()))
                VornaEngine::Object::DestroyImmediateDefault(copy.Get());
        m_Copies.clear();
        WorldTest::TearDown();
    }
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Copies;
};

// The indices are given through ConstructWith, because an edge that was merely made with New holds
// 0 and 0, as the end of the edge test shows.
Managed::Ref<IndexEdge> Edge(int32_t a, int32_t b)
{
    Managed::Ref<IndexEdge> edge = Managed::New<IndexEdge>();
    edge->ConstructWith(a, b);
    return edge;
}
}

TEST_F(WorldUtilityTest, APoolOfThreeSpawnsItsCopiesInTurn)
{
    VornaEngine::GameObject& prefab = MakeObject("Spark");
    ObjectPool& pool = *MakeObject("Pool").AddComponentOfType<ObjectPool>();
    // No frame has run yet, so the pool must have made itself the shared instance while it was
    // being added.
    ASSERT_EQ(ObjectPool::s_Instance.Get(), &pool);
    pool.CreatePool(&prefab, 3);
    std::vector<VornaEngine::GameObject*> spawned;
    for (int i = 0; i < 4; ++i)
    {
        // The flag is true for the first spawn alone. The fourth spawn returns the first copy
        // again with false, and that copy is expected to be active still, so false leaves a copy
        // as it is and does not switch it off.
        Managed::Ref<VornaEngine::GameObject> copy = pool.Spawn(&prefab, i == 0);
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(copy.Get()));
        spawned.push_back(copy.Get());
        m_Copies.push_back(copy);
    }
    EXPECT_NE(spawned[0], spawned[1]);
    EXPECT_NE(spawned[1], spawned[2]);
    // Four spawns from three copies show the wrap: the turn after the last copy goes back to the
    // first, even though that one is in use.
    EXPECT_EQ(spawned[3], spawned[0]) << "0, 1, 2, 0";
    EXPECT_TRUE(spawned[0]->GetActiveSelf());
    EXPECT_FALSE(spawned[1]->GetActiveSelf()) << "copies wait inactive";

    VornaEngine::GameObject& stranger = MakeObject("Stranger");
    EXPECT_EQ(pool.Spawn(&stranger, true).Get(), nullptr);
    // Destroying a pool for a prefab that has none must pass without effect. The call after it
    // removes the real pool, and a spawn then gives the same null as for a prefab that never had
    // one.
    pool.DestroyPool(&stranger);
    pool.DestroyPool(&prefab);
    EXPECT_EQ(pool.Spawn(&prefab, true).Get(), nullptr) << "the pool is gone";
}

TEST_F(WorldUtilityTest, ALightFaderStaysDarkForItsDelayThenFades)
{
    VornaEngine::GameObject& object = MakeObject("Lamp");
    // The object stays inactive while its parts are added, so the intensity of 2 and both times
    // are in place before the fader first runs. Activating it first would let the fader start from
    // its default fields.
    object.SetActive(false);
    Managed::Ref<VornaEngine::Light> light = object.AddComponentOfType<VornaEngine::Light>();
    light->SetIntensity(2.0f);
    LightFader& fader = *object.AddComponentOfType<LightFader>();
    fader.fadeDelay = 0.1f;
    fader.fadeDuration = 0.2f;
    object.SetActive(true);
    // The light is out as soon as the object is active, before any frame, so it never shows at
    // full strength ahead of the delay.
    EXPECT_FALSE(light->GetEnabled());
    RunFrames(4);
    EXPECT_FALSE(light->GetEnabled()) << "0.08 s of a 0.1 s delay";
    // The fifth frame brings the time to 5 × 0.02 = 0.1 s, which ends the delay.
    RunFrames(1);
    EXPECT_TRUE(light->GetEnabled());
    EXPECT_FLOAT_EQ(light->GetIntensity(), 2.0f) << "nothing else in the frame the light comes on";
    RunFrames(6);
    // Six fading frames: the intensity written last is at 0.1 s of 0.2 s.
    EXPECT_NEAR(light->GetIntensity(), 2.0f * (1.0f - 0.5f), 1e-4f);
    // These make sixteen fading frames, or 0.32 s, well past the fade's 0.2 s. The bound allows
    // for the last write coming one step before the end: at 0.18 s a tenth of the intensity is
    // left, 2 × 0.1 = 0.2.
    RunFrames(10);
    const float faded = light->GetIntensity();
    EXPECT_LE(faded, 2.0f * 0.1f + 1e-4f) << "the last step written is at 0.18 s or later";
    RunFrames(3);
    // The comparison is exact on purpose: a fader that still wrote to the light would change the
    // value, if only slightly.
    EXPECT_EQ(light->GetIntensity(), faded) << "the fade is over";
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(&object)) << "not told to destroy itself";
}

TEST_F(WorldUtilityTest, AFlickeringLightStaysBetweenItsIntensityAndThatPlusTheAmplitude)
{
    VornaEngine::GameObject& object = MakeObject("Torch");
    // Inactive until the light has its intensity, since the flicker takes its lower limit from the
    // light when it starts.
    object.SetActive(false);
    Managed::Ref<VornaEngine::Light> light = object.AddComponentOfType<VornaEngine::Light>();
    light->SetIntensity(2.0f);
    LightFlicker& flicker = *object.AddComponentOfType<LightFlicker>();
    flicker.flickerAmplitude = 0.5f;
    flicker.flickerSpeed = 7.0f;
    object.SetActive(true);
    RunFrames(1);
    // The limits come from the light's own 2.0 and the amplitude: 2.0 up to 2.0 + 0.5 = 2.5.
    EXPECT_EQ(flicker.minIntensity, 2.0f);
    EXPECT_EQ(flicker.maxIntensity, 2.5f);
    // The course of the flicker is left open. Each of the twenty frames is checked against the two
    // limits and nothing more.
    for (int frame = 0; frame < 20; ++frame)
    {
        RunFrames(1);
        EXPECT_GE(light->GetIntensity(), 2.0f);
        EXPECT_LE(light->GetIntensity(), 2.5f);
    }
}

TEST(IndexEdgeTest, EdgesAreEqualInEitherOrder)
{
    struct Case
    {
        int32_t a, b;
        bool equal;
    };
    // The two unequal cases each share one index with the edge 2, 5, so a comparison that was
    // content with one matching end would fail here.
    for (const Case& c : {Case{2, 5, true}, Case{5, 2, true}, Case{2, 6, false}, Case{6, 5, false}})
        EXPECT_EQ(Edge(2, 5)->Equals(Edge(c.a, c.b).Get()), c.equal) << c.a << ", " << c.b;
    // Equal edges must hash alike, or a hashed container would keep 2, 5 and 5, 2 as two different
    // edges.
    EXPECT_EQ(Edge(2, 5)->GetHashCode(), Edge(5, 2)->GetHashCode());
    Managed::Ref<IndexEdge> plain = Managed::New<IndexEdge>();
    EXPECT_EQ(plain->a, 0);
    EXPECT_EQ(plain->b, 0);
}

TEST_F(WorldUtilityTest, MoversTurnAndDriftByTheirRatesAndTheOrbitSwitchStopsThemAll)
{
    VornaEngine::GameObject& centre = MakeObject("Centre");
    VornaEngine::GameObject& moon = MakeObject("Moon");
    moon.GetTransform()->SetPosition(VornaEngine::Vector3{2.0f, 0.0f, 0.0f});
    OrbitAroundTarget& orbit = *moon.AddComponentOfType<OrbitAroundTarget>();
    orbit.orbitSpeed = 90.0f;
    orbit.orbitTarget = centre.GetTransform();
    VornaEngine::GameObject& drifter = MakeObject("Drifter");
    RandomSpinMover& spin = *drifter.AddComponentOfType<RandomSpinMover>();
    // With zero axes the drifter does not turn, so its whole movement is expected along z.
    spin.spinAxes = VornaEngine::Vector3{};
    spin.moveSpeed = 5.0f;
    RunFrames(1);
    // The first frame starts them: 90 × 0.02 = 1.8 degrees about the world up, 5 × 0.02 along z.
    const VornaEngine::Vector3 at = moon.GetTransform()->GetPosition();
    // The moon keeps its distance of 2 and moves 1.8 degrees round the centre, to x = 1.9990 and z
    // = -0.0628. The minus sign fixes the direction: a positive turn about the up axis carries +x
    // towards -z.
    EXPECT_NEAR(at.x, 2.0f * std::cos(1.8f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(at.z, -2.0f * std::sin(1.8f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(drifter.GetTransform()->GetPosition().z, 0.1f, 1e-5f);
    // The switch is a static member, so one write reaches the orbiting component without touching
    // its own speed or target.
    OrbitAroundTarget::s_OrbitEnabled = false;
    RunFrames(1);
    EXPECT_NEAR(moon.GetTransform()->GetPosition().x, at.x, 1e-6f);
}

TEST_F(WorldUtilityTest, ASmoothLookTurnsPartWayAndAPlainLookFacesTheTarget)
{
    VornaEngine::GameObject& target = MakeObject("Target");
    // The target lies along +x, a quarter turn from the default facing along +z. The y angle alone
    // therefore tells how far each watcher has turned.
    target.GetTransform()->SetPosition(VornaEngine::Vector3{5.0f, 0.0f, 0.0f});
    VornaEngine::GameObject& watcher = MakeObject("Watcher");
    SmoothLookAt& smooth = *watcher.AddComponentOfType<SmoothLookAt>();
    smooth.lookTarget = target.GetTransform();
    VornaEngine::GameObject& starer = MakeObject("Starer");
    starer.AddComponentOfType<LookAtTransform>()->lookTarget = target.GetTransform();
    RunFrames(1);
    // Slerp by 8 × 0.02 = 0.16 of the 90-degree turn.
    EXPECT_NEAR(watcher.GetTransform()->GetEulerAngles().y, 90.0f * 0.16f, 1e-2f);
    EXPECT_NEAR(starer.GetTransform()->GetEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(WorldUtilityTest, TheTiltFilterStepsTwiceAFrameAndSettlesBackOnAFlatDevice)
{
    InstallTouchScreen();
    // The first frame runs with the device lying flat, so the filter starts from no tilt and the
    // board from its own angles.
    SetScriptedAcceleration(0.0f, 0.0f, -1.0f);
    VornaEngine::GameObject& board = MakeObject("Board");
    board.GetTransform()->SetEulerAngles(VornaEngine::Vector3{10.0f, 20.0f, 30.0f});
    TiltControl& tilt = *board.AddComponentOfType<TiltControl>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(tilt.filterFactor, 1.0f / 60.0f);
    SetScriptedAcceleration(0.6f, 0.3f, -0.7f);
    RunFrames(1);
    const float f = tilt.filterFactor;
    const VornaEngine::Vector3 tilted = board.GetTransform()->GetEulerAngles();
    // With f = 1/60 the pitch is 10 + 3/60 = 10.05. The roll has seen both steps of the frame: 1 -
    // (59/60)² = 0.0331, which gives 30 - 6 × 0.0331 = 29.80. Changing the number of steps, or the
    // place where either angle is read, breaks one of these two lines.
    EXPECT_NEAR(tilted.x, 10.0f + 10.0f * 0.3f * f, 1e-3f) << "the pitch from the first step";
    EXPECT_NEAR(tilted.z, 30.0f - 10.0f * 0.6f * (1.0f - (1.0f - f) * (1.0f - f)), 1e-3f) << "the roll from the second";
    SetScriptedAcceleration(0.0f, 0.0f, -1.0f);
    // At two steps a frame this is 800 steps, and (59/60) to the power 800 is about 0.0000015, so
    // what is left of the tilt is far below the tolerance.
    RunFrames(400);
    const VornaEngine::Vector3 settled = board.GetTransform()->GetEulerAngles();
    EXPECT_NEAR(settled.x, 10.0f, 1e-3f);
    EXPECT_NEAR(settled.y, 20.0f, 1e-3f);
    EXPECT_NEAR(settled.z, 30.0f, 1e-3f);
    RemoveTouchScreen();
}

TEST_F(WorldUtilityTest, TheTweenRandomizerStartsItsTweensOutOfStepAndTheLateOneASecondLater)
{
    VornaEngine::GameObject& holder = MakeObject("Tweens");
    Managed::Ref<System::Array> tweens = System::Array::New(UITweenBase::StaticClass(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        Managed::Ref<TweenScale> tween = MakeObject("Tweened").AddComponentOfType<TweenScale>();
        // The tweens start disabled, so finding them enabled later shows that the randomizer did
        // it.
        tween->SetEnabled(false);
        tweens->SetRef(i, tween.Get());
    }
    Managed::Ref<TweenScale> late = MakeObject("Late").AddComponentOfType<TweenScale>();
    late->SetEnabled(false);
    TweenRandomizer& randomizer = *holder.AddComponentOfType<TweenRandomizer>();
    randomizer.tweens = tweens;
    randomizer.lateTween = late;
    RunFrames(1);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* tween = static_cast<UITweenBase*>(tweens->GetRef(i));
        EXPECT_TRUE(tween->GetEnabled());
        // The values are random, so the case checks ranges: a delay of 0 to 0.2 s and a duration
        // of 0.8 to 1.1 s.
        EXPECT_GE(tween->delay, 0.0f);
        EXPECT_LE(tween->delay, 0.2f);
        EXPECT_GE(tween->duration, 0.8f);
        EXPECT_LE(tween->duration, 1.1f);
    }
    // With the first frame this makes 49 frames, or 0.98 s, just short of the late tween's second.
    // Three more reach 1.04 s.
    RunFrames(48);
    EXPECT_FALSE(late->GetEnabled());
    RunFrames(3);
    EXPECT_TRUE(late->GetEnabled());
}

TEST_F(WorldUtilityTest, TheFlagSwitchSetsAndClearsTheRidersZoneFlag)
{
    Managed::Ref<RiderController> rider = MakeObject(GameNames::Rider::kRiderObject).AddComponentOfType<RiderController>();
    // The controller serves here as a holder of flags. Disabled, it gets no frame updates that
    // could change them.
    rider->SetEnabled(false);
    RiderFlagSwitch& flag = *MakeObject("Zone").AddComponentOfType<RiderFlagSwitch>();
    RunFrames(1);
    // The case never assigns riderState: the switch has to find the rider for itself by the end of
    // its first frame.
    ASSERT_EQ(flag.riderState.Get(), rider.Get());
    flag.SetFlag();
    EXPECT_TRUE(rider->get_InZoneD());
    flag.ClearFlag();
    EXPECT_FALSE(rider->get_InZoneD());
}

TEST_F(WorldUtilityTest, TheRiderAtRestOnTheGroundClosesTheRunOnceAndOnlyThen)
{
    using Setter = void (RiderController::*)(bool);
    // A case is a list of setter calls laid over one base state that closes the run, so each row
    // shows the effect of the flag it names.
    struct Case
    {
        const char* name;
        std::vector<std::pair<Setter, bool>> changes;
        bool closes;
    };
    // A contact flag that is true stands for a wheel off the ground. The base has the first false
    // and the second true, and the run stays open only when both are true.
    const std::vector<Case> cases = {
        {"at rest on the front wheel", {}, true},
        {"both wheels down", {{&RiderController::set_Contact2, false}}, true},
        {"both wheels clear", {{&RiderController::set_Contact1, true}}, false},
        {"not riding", {{&RiderController::set_IsRiding, false}}, false},
        {"halted", {{&RiderController::set_IsHalted, true}}, false},
        {"flag 3 clear", {{&RiderController::set_StateFlag03, false}}, false},
        {"ground not settled", {{&RiderController::set_GroundSettled, false}}, false},
        {"a start under way", {{&RiderController::set_IsStarting, true}}, false},
    };
    for (const Case& c : cases)
    {
        VornaEngine::GameObject& riderObject = MakeObject(GameNames::Rider::kRiderObject);
        Managed::Ref<RiderController> rider = riderObject.AddComponentOfType<RiderController>();
        rider->SetEnabled(false);
        Managed::Ref<ChallengeManager> challenges = riderObject.AddComponentOfType<ChallengeManager>();
        challenges->SetEnabled(false);
        challenges->rider = rider;
        challenges->level = Managed::New<LevelRecord>();
        // Each slot gets a challenge of its own, so the check at the end of a run finds an object
        // in every place. The one at index 1 becomes the finish challenge, whose done flag the
        // case reads.
        for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
            challenges->level->challenges->SetRef(k, Managed::New<LevelChallenge>().Get());
        static_cast<LevelChallenge*>(challenges->level->challenges->GetRef(1))->type = LevelChallenge::kFinishLevel;
        riderObject.AddComponentOfType<LevelSelect>();
        VornaEngine::GameObject& uiObject = MakeObject(GameNames::Scoring::kUIObjectName);
        Managed::Ref<UIController> ui = uiObject.AddComponentOfType<UIController>();
        // The trigger waits disabled through the set-up frame. Otherwise it could act on the rider
        // before the base state and the case's changes are written.
        riderObject.AddComponentOfType<AutoRestartTrigger>()->SetEnabled(false);
        RunFrames(1);
        rider->set_IsRiding(true);
        rider->set_Contact1(false);
        rider->set_Contact2(true);
        rider->set_StateFlag03(true);
        rider->set_GroundSettled(true);
        // One row sets the starting flag itself. The flag is then true although the trigger did
        // nothing, so the expectation for it has to allow for that; the interface's waiting flag
        // still tells the two apart.
        const bool wasStarting = std::any_of(c.changes.begin(), c.changes.end(), [](const auto& change) { return change.first == &RiderController::set_IsStarting; });
        for (const auto& [setter, value] : c.changes)
            ((*rider).*setter)(value);
        riderObject.GetComponent<AutoRestartTrigger>()->SetEnabled(true);
        RunFrames(1);
        EXPECT_EQ(c.closes || wasStarting, rider->get_IsStarting()) << c.name;
        EXPECT_EQ(c.closes, ui->get_IsWaitingToStart()) << c.name;
        EXPECT_FALSE(challenges->challengeDone[1]) << c.name << ": the closing routine waits two frames and the frame's end";
        RunFrames(3);
        EXPECT_EQ(c.closes, challenges->challengeDone[1]) << c.name << ": the closing routine checks the run's challenges";
        // The next round makes objects with the same names, and a lookup could find these old ones
        // in their place, so they go at once and not at the end of the case.
        VornaEngine::Object::DestroyImmediateDefault(&riderObject);
        VornaEngine::Object::DestroyImmediateDefault(&uiObject);
    }
}

TEST_F(WorldUtilityTest, FinishingARunRefusesWhileTheInterfaceWaitsToStart)
{
    VornaEngine::GameObject& riderObject = MakeObject(GameNames::Rider::kRiderObject);
    Managed::Ref<RiderController> rider = riderObject.AddComponentOfType<RiderController>();
    rider->SetEnabled(false);
    LevelSelect& flow = *riderObject.AddComponentOfType<LevelSelect>();
    Managed::Ref<UIController> ui = MakeObject(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>();
    RunFrames(1);
    // The flow must have found both partners on its own in the first frame. Without them the
    // refusal below would prove nothing.
    ASSERT_EQ(rider.Get(), flow.rider.Get());
    ASSERT_EQ(ui.Get(), flow.ui.Get());
    rider->set_IsRiding(true);
    ui->set_IsWaitingToStart(true);
    // The same call is made twice, and only the waiting flag differs. The second one goes through
    // and sets that flag again, so a further call straight after it would be refused.
    flow.FinishRun();
    EXPECT_FALSE(rider->get_IsStarting()) << "no flag changes";
    ui->set_IsWaitingToStart(false);
    flow.FinishRun();
    EXPECT_TRUE(rider->get_IsStarting());
    EXPECT_TRUE(ui->get_IsWaitingToStart());
    // Without a challenge manager the closing routine stops at its check.
    RunFrames(4);
}

TEST_F(WorldUtilityTest, TheLowEndHiderGathersItsObjectAndHidesItOnTheOldestDevices)
{
    VornaEngine::GameObject& group = MakeObject(GameNames::World::kLowEndGroup);
    // The group stands away from the origin so that the two ways of attaching a child differ:
    // keeping the world pose leaves the prop at x = 1, while keeping the local one would put it at
    // 6.
    group.GetTransform()->SetPosition(VornaEngine::Vector3{5.0f, 0.0f, 0.0f});
    struct Case
    {
        int32_t generation;
        bool shown;
    };
    // The hidden generations are 8, 12 and 14. They form no range, since 13 between them is shown,
    // so a plain comparison with a limit cannot replace the list.
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{12, false}, Case{13, true}, Case{14, false}, Case{15, true}, Case{0, true}})
    {
        // The generation is set before the hider is added, so that the hider sees it when it
        // starts.
        SetDeviceGenerationForTests(c.generation);
        VornaEngine::GameObject& prop = MakeObject("Prop");
        prop.GetTransform()->SetPosition(VornaEngine::Vector3{1.0f, 2.0f, 3.0f});
        prop.AddComponentOfType<LowEndDeviceHider>();
        RunFrames(1);
        EXPECT_EQ(prop.GetTransform()->GetParent().Get(), group.GetTransform().Get());
        EXPECT_FLOAT_EQ(prop.GetTransform()->GetPosition().x, 1.0f) << "the world pose is kept";
        EXPECT_EQ(prop.GetActiveSelf(), c.shown) << c.generation;
    }
    SetDeviceGenerationForTests(-1);
}
