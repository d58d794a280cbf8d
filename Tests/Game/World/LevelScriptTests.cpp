// The level's rider-state and menu scripts: the menu toggle's requests run only in a safe state,
// one a frame; the contact sensor on real trigger contacts; the slope follower on real ground;
// the next-level button lock, the part follower and the intro trigger.
#include <string>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIStateTable.h"
#include "Game/UI/UIController.h"
#include "Game/World/Triggers/ContactSensor.h"
#include "Game/World/Triggers/IntroTrigger.h"
#include "Game/World/Interface/LastLevelButtonLock.h"
#include "Game/World/Interface/MenuToggleScript.h"
#include "Game/World/Cameras/PartFollower.h"
#include "Game/World/Movers/SlopeFollower.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIButton.h"

using VornaEngine::Vector3;

namespace
{
// The script runs here against a real rider, panel and UI. The raw pointers are filled in by SetUp
// for each test, and tests write state through them directly instead of playing the game into it.
class MenuToggleTest : public WorldTest
{
protected:
    void SetUp() override
    {
        m_Rider = &MakeStateOnlyRider();
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_Controls = riderObject.AddComponentOfType<PlayerControls>().Get();
        // The controls stay disabled, so their own updates do not run and IsLocked keeps whatever
        // value a test writes into it.
        m_Controls->SetEnabled(false);
        m_RiderCollider = riderObject.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        m_OtherCollider = MakeObject("Stranger").AddComponentOfType<VornaEngine::BoxCollider>().Get();
        // The panel wakes with its run button set, as from the scene.
        VornaEngine::GameObject& panel = MakeObject(GameNames::LevelScripts::kModePanelObject);
        // A component added to an active object would wake at once, before runButton could be
        // assigned. Keeping the object inactive delays the wake until the field is set.
        panel.SetActive(false);
        m_Panel = panel.AddComponentOfType<ModeButtonPanel>().Get();
        m_Panel->runButton = MakeObject("RunButton").AddComponentOfType<RunMenuButton>();
        panel.SetActive(true);
        m_UI = MakeObject(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>().Get();
        m_UI->controls = m_Controls;
        m_UI->menuRoot = &MakeObject("MenuRoot");
        m_UI->stateTable = MakeObject("StateTable").AddComponentOfType<UIStateTable>();
        m_UI->menuPanelTween = MakeObject("MenuPanel").AddComponentOfType<TweenScale>();
        // The toggle comes last and is handed no references, so the rider, the panel and the UI
        // must already exist when its first frame runs.
        m_Toggle = MakeObject("MenuToggle").AddComponentOfType<MenuToggleScript>().Get();
    }
    void TearDown() override
    {
        // The manager instance and the time scale are static and outlive the world's objects. A
        // test that ends with a menu panel open would otherwise pass a frozen clock on to the next
        // test.
        WorldTest::TearDown();
        GameDataManager::s_Instance = nullptr;
        VornaEngine::Time::SetTimeScale(1.0f);
    }
    // The state the panel selected last (the tag of the mode), or none.
    std::string Selected() const
    {
        // A null text reads as "none", so a test can set stateText to null and later tell whether
        // anything was selected since.
        return m_UI->stateText == nullptr ? "none" : System::String::ToUTF8(m_UI->stateText.Get());
    }
    // The menu panel a selection opened is closed again.
    void ClosePanel()
    {
        // Undoes just the held ride and the stopped clock that a selection leaves behind. The UI's
        // own closing code is not called, so stateText and isBusy keep their values.
        GameDataManager::GetInstance()->IsRideHeld = false;
        VornaEngine::Time::SetTimeScale(1.0f);
    }
    // With the trigger mode on, only the trigger and the case make requests.
    void TriggerMode()
    {
        // No frame has run since SetUp, so the toggle's very first frame already passes in trigger
        // mode and makes no request of its own.
        m_Toggle->triggerMode = true;
        RunFrames(1);
    }

    RiderController* m_Rider = nullptr;
    PlayerControls* m_Controls = nullptr;
    VornaEngine::Collider* m_RiderCollider = nullptr;
    VornaEngine::Collider* m_OtherCollider = nullptr;
    ModeButtonPanel* m_Panel = nullptr;
    UIController* m_UI = nullptr;
    MenuToggleScript* m_Toggle = nullptr;
};

// Both requests are raised together and must survive four blocking states. A then runs in the
// first free frame, and B follows once A's panel has been closed.
TEST_F(MenuToggleTest, RequestsWaitForASafeStateAndRunOneAFrameAFirst)
{
    TriggerMode();
    m_Toggle->requestA = m_Toggle->requestB = true;
    struct Unsafe
    {
        const char* name;
        // Points at the live field of the manager, rider, UI or controls, so writing through it
        // changes the state that the toggle reads.
        bool* flag;
    };
    const Unsafe unsafe[] = {{"paused", &GameDataManager::GetInstance()->IsRideHeld},
                             {"halted", &m_Rider->IsHalted},
                             {"waiting to start", &m_UI->waitingToStart},
                             {"drive input held", &m_Controls->IsLocked}};
    // Each flag is raised alone and lowered again before the next, so a blocked request can be put
    // down to that one flag. The requests stay pending through all the rounds.
    for (const Unsafe& state : unsafe)
    {
        SCOPED_TRACE(state.name);
        *state.flag = true;
        // Two frames give the pending requests more than one chance to run, so a block that held
        // for a single frame would show up.
        RunFrames(2);
        EXPECT_EQ("none", Selected());
        *state.flag = false;
    }
    // Mode A (9) shows state 7 and freezes the ride under its panel, so B waits for it to close.
    RunFrames(1);
    // The tags are stored from index 0, so state 7 is entry 6, and entry 1 checked further down is
    // state 2.
    EXPECT_EQ(GameNames::UIStates::kTags[6], Selected());
    // A leaves the panel free while B marks it busy, so it is the held ride and not isBusy that
    // keeps B waiting here.
    EXPECT_FALSE(m_Panel->isBusy);
    EXPECT_TRUE(m_Toggle->requestB);
    // The one-a-frame limit alone would let B run in this frame. That it still waits shows that
    // the open panel is holding it.
    RunFrames(1);
    EXPECT_TRUE(m_Toggle->requestB);
    ClosePanel();
    RunFrames(1);
    EXPECT_EQ(GameNames::UIStates::kTags[1], Selected());
    EXPECT_TRUE(m_Panel->isBusy);
    // A request is used up when it runs, so neither flag is left to open its panel a second time.
    EXPECT_FALSE(m_Toggle->requestA || m_Toggle->requestB);
}

TEST_F(MenuToggleTest, TheTriggerRequestsANeedsBothWheelsDown)
{
    TriggerMode();
    struct Row
    {
        const char* name;
        // Going by the rows, true means that the wheel is clear of the ground: both wheels down is
        // false, false. Contact1 is the front wheel and Contact2 the back one.
        bool contact1, contact2;
        bool rider;
        bool requests;
    };
    const Row rows[] = {
        {"rider, both wheels down", false, false, true, true},
        {"rider, front wheel clear", true, false, true, false},
        {"rider, back wheel clear", false, true, true, false},
        {"another object", false, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // No frame runs between the rows, so nothing consumes the request. Without this reset the
        // true from the first row would still be there in the rows that expect false.
        m_Toggle->requestA = false;
        m_Rider->Contact1 = row.contact1;
        m_Rider->Contact2 = row.contact2;
        // The handler is called directly, so the result depends on the collider passed in and the
        // two wheel flags, not on a physics step.
        m_Toggle->OnTriggerEnter(row.rider ? m_RiderCollider : m_OtherCollider);
        EXPECT_EQ(row.requests, m_Toggle->requestA);
    }
    // Leaving the trigger frees a busy panel.
    m_Panel->isBusy = true;
    m_Toggle->OnTriggerExit(m_RiderCollider);
    EXPECT_FALSE(m_Panel->isBusy);
}

TEST_F(MenuToggleTest, WithoutTheTriggerModeCComesOnceThenB)
{
    m_Rider->IsRiding = false;
    // The raised flag keeps B back while C takes its turn, which makes the order of the two
    // visible.
    m_UI->stateFlag01 = true;
    RunFrames(3);
    // C (mode 0) is made and run once, keeping the clock; B waits for the UI flag, which C's
    // panel sets again.
    EXPECT_EQ(GameNames::UIStates::kTags[0], Selected());
    // The done mark is what stops C from being requested again in the later frames, so B can have
    // its turn.
    EXPECT_TRUE(m_Toggle->requestCDone);
    EXPECT_TRUE(m_UI->stateFlag01);
    m_UI->stateFlag01 = false;
    RunFrames(3);
    EXPECT_EQ(GameNames::UIStates::kTags[1], Selected());
    // The busy panel holds further requests.
    m_UI->stateText = nullptr;
    RunFrames(3);
    EXPECT_EQ("none", Selected());
}

class ContactSensorTest : public WorldTest
{
protected:
    // The sensor and the block both stay where MakeObject puts them, so they overlap from the
    // start without being moved together.
    ContactSensor& MakeSensor()
    {
        VornaEngine::GameObject& object = MakeObject("ContactSensor");
        VornaEngine::SphereCollider& trigger = *object.AddComponentOfType<VornaEngine::SphereCollider>();
        trigger.SetRadius(1.0f);
        trigger.SetIsTrigger(true);
        // The block has a collider but no body, so the sensor has to bring the body that trigger
        // messages need. Being kinematic, it is not pulled off the block by gravity.
        object.AddComponentOfType<VornaEngine::Rigidbody>()->SetIsKinematic(true);
        return *object.AddComponentOfType<ContactSensor>();
    }
    VornaEngine::GameObject& MakeBlock(int32_t layer)
    {
        VornaEngine::GameObject& block = MakeObject("Block");
        block.SetLayer(layer);
        block.AddComponentOfType<VornaEngine::BoxCollider>();
        return block;
    }
};

TEST_F(ContactSensorTest, AContactOnANonZeroLayerHoldsUntilAStepPassesWithoutOne)
{
    for (const int32_t layer : {0, 13})
    {
        SCOPED_TRACE(testing::Message() << "layer " << layer);
        ContactSensor& sensor = MakeSensor();
        VornaEngine::GameObject& block = MakeBlock(layer);
        // The frames let physics steps report the overlap. Layer 13 gives inContact true and
        // contactLayer 13, while layer 0 gives false and 0 although the block overlaps just the
        // same.
        RunFrames(4);
        EXPECT_EQ(layer != 0, sensor.inContact);
        EXPECT_EQ(layer, sensor.contactLayer);
        // Fifty units is far outside the trigger's radius of 1, so the following steps bring no
        // contact and the held state has to lapse.
        block.GetTransform()->SetPosition(Vector3{50.0f, 0.0f, 0.0f});
        RunFrames(3);
        EXPECT_FALSE(sensor.inContact);
        // Clears the world so that the second sensor does not meet the first block. The test
        // framework calls TearDown once more after the last pass, so it has to bear being called
        // twice in a row.
        TearDown();
    }
}

// Adds nothing to the base and serves to give these tests a suite name of their own.
class SlopeFollowerTest : public WorldTest
{
};

TEST_F(SlopeFollowerTest, FollowersKeepTheirHeightAboveTheSurfaceAndTurnWithIt)
{
    for (const bool align : {false, true})
    {
        SCOPED_TRACE(align ? "aligned" : "heights only");
        // A flat floor under the first follower; nothing under the second.
        VornaEngine::GameObject& floor = MakeObject("Floor");
        floor.AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(Vector3{4.0f, 1.0f, 4.0f});
        // The box is 1 thick, so a centre at -0.5 puts its top at y = 0. The follower at y = 2
        // therefore starts exactly 2 above the surface.
        floor.GetTransform()->SetPosition(Vector3{0.0f, -0.5f, 0.0f});
        VornaEngine::GameObject& over = MakeObject("OverFloor");
        over.GetTransform()->SetPosition(Vector3{0.0f, 2.0f, 0.0f});
        VornaEngine::GameObject& away = MakeObject("OverNothing");
        away.GetTransform()->SetPosition(Vector3{100.0f, 3.0f, 0.0f});
        VornaEngine::GameObject& holder = MakeObject("Follower");
        // The script wakes after both followers are in its list, so their heights are measured
        // together. The list itself already exists before the wake.
        holder.SetActive(false);
        SlopeFollower& follower = *holder.AddComponentOfType<SlopeFollower>();
        follower.followedObjects->Add(over.GetTransform());
        follower.followedObjects->Add(away.GetTransform());
        follower.alignToSlope = align;
        holder.SetActive(true);
        RunFrames(1);
        EXPECT_NEAR(2.0f, (*follower.heights)[0], 1e-4f);
        // With no ground below, height and angle stay 0 and the object is left where it is, as the
        // last check on its y of 3 confirms.
        EXPECT_EQ(0.0f, (*follower.heights)[1]);
        EXPECT_EQ(0.0f, (*follower.slopeAngles)[1]);
        // The floor drops and tilts by 20 degrees: the follower sits 2 above the hit point.
        floor.GetTransform()->SetPosition(Vector3{0.0f, -1.5f, 0.0f});
        // Tilting raises the surface above the centre: at x = 0 it lies 0.5 / cos 20, about 0.53,
        // above -1.5, so near -0.97. The follower should then be near 1.03.
        floor.GetTransform()->SetEulerAngles(Vector3{0.0f, 0.0f, 20.0f});
        RunFrames(2);
        VornaEngine::RaycastHit hit {};
        // The expected height comes from a separate ray straight down at x = 0, so the test
        // measures the tilted surface rather than repeating the follower's result. The followers
        // have no colliders that could catch the ray.
        ASSERT_TRUE(VornaEngine::Physics::RaycastWithHitDefaults(Vector3{0.0f, 22.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, hit));
        EXPECT_NEAR(hit.GetPoint().y + 2.0f, over.GetTransform()->GetPosition().y, 1e-3f);
        // The angle is followed only with alignToSlope on. With it off the follower still changes
        // height but keeps its rotation.
        EXPECT_NEAR(align ? 20.0f : 0.0f, over.GetTransform()->GetEulerAngles().z, 1e-2f);
        EXPECT_EQ(3.0f, away.GetTransform()->GetPosition().y);
        TearDown();
    }
}

// The function is static and needs no world, so this is a plain test without a fixture.
TEST(SlopeAngleTest, TheSlopeOfANormalIsSignedByTheTangent)
{
    EXPECT_NEAR(0.0f, SlopeFollower::SlopeAngle(Vector3{0.0f, 1.0f, 0.0f}), 1e-4f);
    // These are the sine and cosine of 20 degrees. The normal (-s, c) has the tangent (c, s),
    // which climbs towards +x and gives +20; mirroring the normal gives -20.
    const float s = 0.34202015f;
    const float c = 0.9396926f;
    // A surface rising to +x has a normal leaning back; its tangent points up.
    EXPECT_NEAR(20.0f, SlopeFollower::SlopeAngle(Vector3{-s, c, 0.0f}), 1e-3f);
    EXPECT_NEAR(-20.0f, SlopeFollower::SlopeAngle(Vector3{s, c, 0.0f}), 1e-3f);
}
}

namespace
{
class LevelUtilityScriptTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // Area 2 has three levels.
        Managed::Ref<GameDataManager> data = Managed::New<GameDataManager>();
        // The array has room for the full level count but just three entries are filled, so the
        // area list has to be built with the rest empty.
        data->levels = System::Array::NewOf<Managed::Ref<LevelRecord>>(GameDataManager::kLevelCount);
        for (int32_t k = 0; k < 3; ++k)
        {
            Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
            record->areaNumber = 2;
            record->levelNumber = k + 1;
            data->levels->SetRef(k, record.Get());
        }
        GameDataManager::s_Instance = data;
        // The manager is not attached to an object, so its two start-up calls are made by hand,
        // and only after the records are in place.
        data->InitializeState();
        data->Start();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        GameDataManager::s_Instance = nullptr;
    }
};

TEST_F(LevelUtilityScriptTest, TheNextLevelButtonGoesOffOnlyOnTheAreasLastLevel)
{
    GameDataManager& data = *GameDataManager::GetInstance();
    data.AreaIndex = 2;
    Managed::Ref<System::Array> levels = data.GetAreaList();
    // With a single level, index 0 would also be the last index, and the first two rows would
    // contradict each other. With three levels the last index is 2.
    ASSERT_GT(levels->GetLength(), 1);
    struct Row
    {
        const char* name;
        int32_t level;
        bool enabled;
    };
    const Row rows[] = {
        {GameNames::LevelScripts::kLastLevelButton, levels->GetLength() - 1, false},
        {GameNames::LevelScripts::kLastLevelButton, 0, true},
        {"OtherButton", levels->GetLength() - 1, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.name << ", level " << row.level);
        data.ActiveLevelKey = static_cast<System::String*>(levels->GetRef(row.level));
        VornaEngine::GameObject& object = MakeObject(row.name);
        object.AddComponentOfType<VornaEngine::BoxCollider>();
        UIButton& button = *object.AddComponentOfType<UIButton>();
        // The lock gets no reference to the button. It works on the UIButton of its own object,
        // which is there before the lock is added.
        object.AddComponentOfType<LastLevelButtonLock>();
        RunFrames(1);
        EXPECT_EQ(row.enabled, button.GetIsEnabled());
        TearDown();
        SetUp();
    }
}

TEST_F(LevelUtilityScriptTest, ThePartFollowerSitsOnItsTargetAndTheNamedPartGrows)
{
    for (const bool enlarge : {false, true})
    {
        SCOPED_TRACE(enlarge ? "enlarge option on" : "enlarge option off");
        // SetUp puts a new manager in place for each pass, so the instance is fetched again here.
        // The option is set before the part exists and so holds from its first moment.
        GameDataManager::GetInstance()->option2Enabled = enlarge;
        VornaEngine::GameObject& target = MakeObject("FollowedBone");
        target.GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
        target.GetTransform()->SetEulerAngles(Vector3{0.0f, 0.0f, 30.0f});
        VornaEngine::GameObject& part = MakeObject(GameNames::LevelScripts::kEnlargedPart);
        part.SetActive(false);
        // The target is assigned while the part is inactive, so the script does not wake without
        // one.
        part.AddComponentOfType<PartFollower>()->target = target.GetTransform();
        part.SetActive(true);
        RunFrames(1);
        EXPECT_EQ((Vector3{1.0f, 2.0f, 3.0f}), part.GetTransform()->GetPosition());
        EXPECT_NEAR(30.0f, part.GetTransform()->GetEulerAngles().z, 1e-3f);
        // The part carries the same name in both passes, so the growth to 1.7 depends on the
        // option here. With the option off, the scale stays at 1.
        EXPECT_EQ(enlarge ? 1.7f : 1.0f, part.GetTransform()->GetLocalScale().x);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelUtilityScriptTest, TheIntroTriggerPlaysTheUIManagersIntro)
{
    UIController& ui = *MakeObject(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>();
    ui.unlockPopupRoot = &MakeObject("UnlockPopup");
    ui.unlockPopupTween = ui.unlockPopupRoot->AddComponentOfType<TweenScale>();
    ui.unlockPopupTween->SetEnabled(false);
    ui.pauseOverlay = &MakeObject("PauseOverlay");
    // Starting inactive makes the later check meaningful: an active overlay can then only come
    // from the intro.
    ui.pauseOverlay->SetActive(false);
    IntroTrigger& trigger = *MakeObject("IntroTrigger").AddComponentOfType<IntroTrigger>();
    RunFrames(1);
    trigger.PlayIntro();
    EXPECT_TRUE(ui.pauseOverlay->GetActiveSelf()) << "the unlock popup closes over the pause overlay";
    // No frame runs between PlayIntro and the checks, so the overlay and the reversed popup tween
    // must both be set within the call itself.
    EXPECT_EQ(Reverse, ui.unlockPopupTween->GetDirection());
    // The intro may leave coroutines waiting on the UI, so they are stopped before the world is
    // taken down.
    ui.StopAllCoroutines();
}
}
