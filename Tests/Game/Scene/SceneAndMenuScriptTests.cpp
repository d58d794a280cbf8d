// The scene and menu scripts of the guided level and the menus: the mode trigger's wait for the
// unlock, the zone flags, the photo spot's single shot and flash, the rotators and spinner, the
// scroller and render queue, the static-batching root, the swatch, the fade-in hint, the panel
// tweens and the utilities.
#include <cmath>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/LoopingTweenSequence.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Game/Scene/ModeArmTrigger.h"
#include "Game/Scene/ModeSelectTrigger.h"
#include "Game/Scene/RendererScripts.h"
#include "Game/Scene/SceneRotators.h"
#include "Game/Scene/SceneUtilities.h"
#include "Game/Scene/StaticBatchRoot.h"
#include "Game/Scene/ZoneCameraTrigger.h"
#include "Game/Scene/ZoneFlagTrigger.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/UIController.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Game/World/Interface/MenuToggleScript.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "UIToolkit/Interaction/UIColorChooser.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
// The touch phases the shell's table reports.
constexpr int32_t kTouchBegan = 0;
constexpr int32_t kTouchMoved = 1;
}

namespace
{
// Fixture for the guided level: a rider with controls and a collider, the mode panel and the UI
// manager. The triggers are driven by direct calls to their enter and exit handlers, and the
// result is read from the flags or from the state text of the UI manager.
class GuidedLevelTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Rider = &MakeStateOnlyRider();
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_Controls = riderObject.AddComponentOfType<PlayerControls>().Get();
        // The component is disabled so that it does not run; its IsLocked flag is set by the tests
        // and still read by the trigger.
        m_Controls->SetEnabled(false);
        m_RiderCollider = riderObject.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        m_Panel = MakeObject(GameNames::PlayerInput::kTutorialTarget).AddComponentOfType<ModeButtonPanel>().Get();
        m_UI = MakeObject(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>().Get();
        m_UI->controls = m_Controls;
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // The static outlives the test, so it is cleared, but only after the scene has come down
        // with the instance still in place.
        GameDataManager::s_Instance = nullptr;
    }

    RiderController* m_Rider = nullptr;
    PlayerControls* m_Controls = nullptr;
    VornaEngine::Collider* m_RiderCollider = nullptr;
    // The state the mode panel last selected, as the UI manager's state text shows it; empty when
    // none was.
    std::string SelectedState() const { return System::String::ToUTF8(m_UI->stateText.Get()).c_str(); }
    // Slots count from 1 and the table from 0, so slot 3 reads entry 2. Slot 0 is not a valid
    // argument.
    static std::string StateOfSlot(int32_t slot) { return GameNames::UIStates::kTags[slot - 1]; }
    ModeButtonPanel* m_Panel = nullptr;
    UIController* m_UI = nullptr;
};
}

TEST_F(GuidedLevelTest, TheModeTriggerStepsAtOnceOrWaitsForTheUnlockedControls)
{
    ModeSelectTrigger& trigger = *MakeObject("ModeZone").AddComponentOfType<ModeSelectTrigger>();
    RunFrames(1);
    trigger.OnTriggerEnter(m_RiderCollider);
    // Mode 2 shows the third state, mode 6 the eighth.
    EXPECT_EQ(SelectedState(), StateOfSlot(3));
    // Empties the text so that a later selection cannot be mistaken for the one just checked.
    m_UI->stateText = nullptr;
    // Waiting for the unlock with the controls already unlocked: nothing at all.
    trigger.waitForUnlock = true;
    trigger.OnTriggerEnter(m_RiderCollider);
    RunFrames(2);
    EXPECT_FALSE(trigger.pending);
    EXPECT_EQ(SelectedState(), "");
    // Locked controls: the step waits for play, a moving rider and a started UI.
    m_Controls->IsLocked = true;
    m_Rider->IsHalted = true;
    // An entry made while the rider is halted is dropped, not remembered: it takes a second entry
    // after the halt to make the trigger pending.
    trigger.OnTriggerEnter(m_RiderCollider);
    EXPECT_FALSE(trigger.pending) << "a halted rider does not count";
    m_Rider->IsHalted = false;
    trigger.OnTriggerEnter(m_RiderCollider);
    EXPECT_TRUE(trigger.pending);
    // Two obstacles are set together and lifted one at a time. The first two frames run with both,
    // the next two with only the UI still waiting to start, and the text must stay empty through
    // all four.
    m_UI->waitingToStart = true;
    GameDataManager::GetInstance()->IsRideHeld = true;
    RunFrames(2);
    GameDataManager::GetInstance()->IsRideHeld = false;
    RunFrames(2);
    EXPECT_EQ(SelectedState(), "");
    m_UI->waitingToStart = false;
    RunFrames(1);
    // The frame after the last obstacle goes selects the state and ends the wait in one go.
    EXPECT_EQ(SelectedState(), StateOfSlot(8));
    EXPECT_FALSE(trigger.pending);
}

TEST_F(GuidedLevelTest, TheArmingTriggerStepsThePanelEachFreeFrameUntilItsLastStep)
{
    MakeObject(GameNames::UIStates::kHintObject).AddComponentOfType<MenuToggleScript>();
    ModeArmTrigger& trigger = *MakeObject("ArmZone").AddComponentOfType<ModeArmTrigger>();
    VornaEngine::Collider& stranger = MakeCollider("Stranger", 0);
    RunFrames(1);
    // Cleared after the first frame, so the panel begins short of its last step.
    m_Panel->flagQ = false;
    // Entering does not arm for another collider, a halted rider, a busy UI or a panel at its
    // last step.
    struct Refusal
    {
        const char* name;
        bool stranger, halted, uiBusy, flagQ;
    };
    // Each row sets exactly one obstacle, so a refusal can be blamed on that one alone.
    const Refusal refusals[] = {
        {"another collider", true, false, false, false},
        {"halted rider", false, true, false, false},
        {"busy UI", false, false, true, false},
        {"last step reached", false, false, false, true},
    };
    for (const Refusal& row : refusals)
    {
        SCOPED_TRACE(row.name);
        // All three flags are written for each row, which also removes the obstacle of the row
        // before.
        m_Rider->IsHalted = row.halted;
        m_UI->stateFlag01 = row.uiBusy;
        m_Panel->flagQ = row.flagQ;
        trigger.OnTriggerEnter(row.stranger ? &stranger : m_RiderCollider);
        EXPECT_FALSE(trigger.armed);
    }
    m_Rider->IsHalted = false;
    m_UI->stateFlag01 = false;
    m_Panel->flagQ = false;
    // The same call with no obstacle left arms the trigger, so the refusals above were not caused
    // by the setup.
    trigger.OnTriggerEnter(m_RiderCollider);
    ASSERT_TRUE(trigger.armed);
    // Each step occupies the UI; armed, the trigger steps again on each frame it is free and
    // the rider moves.
    RunFrames(1);
    // Arming itself does not step; the first step comes with the next frame and raises the UI's
    // busy flag. Nothing in this test lowers that flag by itself, so it is cleared by hand before
    // each further step.
    EXPECT_EQ(1, m_Panel->stepCounterB);
    EXPECT_EQ(SelectedState(), StateOfSlot(3));
    RunFrames(2);
    EXPECT_EQ(1, m_Panel->stepCounterB) << "the UI is busy";
    // Frees the UI and halts the rider at the same time, so that the halt alone is what holds the
    // step back.
    m_UI->stateFlag01 = false;
    m_Rider->IsHalted = true;
    RunFrames(2);
    EXPECT_EQ(1, m_Panel->stepCounterB) << "the rider is halted";
    m_Rider->IsHalted = false;
    RunFrames(1);
    EXPECT_EQ(2, m_Panel->stepCounterB);
    // The third step is the last: the counter stands at 2, and the next free frame sets flag Q.
    m_UI->stateFlag01 = false;
    RunFrames(1);
    // The last step sets flag Q, and the next frame disarms.
    EXPECT_TRUE(m_Panel->flagQ);
    EXPECT_TRUE(trigger.armed);
    RunFrames(1);
    EXPECT_FALSE(trigger.armed);
    // Leaving: another collider changes nothing; the rider disarms and takes the guided menu down.
    m_Panel->flagQ = false;
    // With flag Q and the busy flag cleared, the trigger can be armed a second time for the exit
    // cases.
    m_UI->stateFlag01 = false;
    trigger.OnTriggerEnter(m_RiderCollider);
    ASSERT_TRUE(trigger.armed);
    // Set by hand so that the exit has a menu to take down; the stranger's exit must leave it up.
    GameDataManager::GetInstance()->MenuShown = true;
    trigger.OnTriggerExit(&stranger);
    EXPECT_TRUE(trigger.armed);
    EXPECT_TRUE(GameDataManager::GetInstance()->MenuShown);
    trigger.OnTriggerExit(m_RiderCollider);
    EXPECT_FALSE(trigger.armed);
    EXPECT_FALSE(GameDataManager::GetInstance()->MenuShown);
}

TEST_F(GuidedLevelTest, TheZoneFlagTriggerSetsZoneCInsideAndTheExitFlagsOnLeaving)
{
    ZoneFlagTrigger& zone = *MakeObject("FlagZone").AddComponentOfType<ZoneFlagTrigger>();
    RunFrames(1);
    // Raised beforehand, because leaving the zone is expected to clear this flag while setting
    // flag 49.
    m_Rider->StateFlag48 = true;
    zone.Enter(m_RiderCollider);
    EXPECT_TRUE(m_Rider->InZoneC);
    zone.Exit(m_RiderCollider);
    EXPECT_FALSE(m_Rider->InZoneC);
    EXPECT_TRUE(m_Rider->StateFlag49);
    EXPECT_FALSE(m_Rider->StateFlag48);
}

namespace
{
// The counters are file statics because the functions that replace the engine calls are plain
// functions and cannot reach the fixture. They keep their values between tests, so a test has to
// reset them before use.
int s_Renders = 0;
int s_OverlayOnAtRender = 0;
int s_Shutters = 0;
VornaEngine::Renderer* s_Overlay = nullptr;

// Takes the place of the camera's render and notes whether the overlay was on at that very moment,
// which can't be seen after the frame. The overlay pointer must be set before a render happens,
// since it is used without a null check.
void CountRender(VornaEngine::Camera*)
{
    ++s_Renders;
    s_OverlayOnAtRender += s_Overlay->GetEnabled() ? 1 : 0;
}

// Takes the place of the audio source's play call, so the shutter sound is counted instead of
// played.
void CountShutter(VornaEngine::AudioSource*, uint64_t)
{
    ++s_Shutters;
}
}

TEST_F(GuidedLevelTest, ThePhotoSpotTakesOneShotPerStayWithItsFlash)
{
    // The signature in the string and the parameters of the function have to agree, including the
    // 64-bit argument of the play call, because the cast drops all type checking.
    Managed::RegisterInternalCall("VornaEngine.Camera::Render()", reinterpret_cast<const void*>(&CountRender));
    Managed::RegisterInternalCall("VornaEngine.AudioSource::Play(System.UInt64)", reinterpret_cast<const void*>(&CountShutter));
    s_Renders = s_OverlayOnAtRender = s_Shutters = 0;
    VornaEngine::GameObject& flash = MakeObject(Names::kFlashObject);
    // The flash, the camera and the overlay are made before the trigger's first frame, in which
    // the trigger switches the camera and the overlay off.
    Managed::Ref<VornaEngine::MeshRenderer> flashRenderer = flash.AddComponentOfType<VornaEngine::MeshRenderer>();
    Managed::Ref<VornaEngine::Camera> photo = MakeObject(Names::kPhotoCameraObject).AddComponentOfType<VornaEngine::Camera>();
    Managed::Ref<VornaEngine::MeshRenderer> overlay = MakeObject(Names::kPhotoOverlayObject).AddComponentOfType<VornaEngine::MeshRenderer>();
    s_Overlay = overlay.Get();
    VornaEngine::GameObject& spot = MakeObject("PhotoSpot");
    spot.AddComponentOfType<VornaEngine::AudioSource>();
    ZoneCameraTrigger& trigger = *spot.AddComponentOfType<ZoneCameraTrigger>();
    RunFrames(1);
    EXPECT_FALSE(photo->GetEnabled());
    EXPECT_FALSE(overlay->GetEnabled());

    VornaEngine::Collider& bike = MakeCollider("Bike", ZoneCameraTrigger::kBikeLayer);
    // A collider of another layer does not count as entering: the zone flag stays down.
    trigger.OnTriggerEnter(&MakeCollider("Ramp", 0));
    EXPECT_FALSE(m_Rider->InZoneA);
    // The trick is already under way when the bike comes in. It stays so to the end of the test,
    // so the number of shots depends on the zone and on flag 38 alone.
    m_Rider->TrickInProgress = true;
    RunFrames(1);
    EXPECT_EQ(0, s_Renders) << "no shot outside the zone";
    trigger.OnTriggerEnter(&bike);
    EXPECT_TRUE(m_Rider->InZoneA);
    RunFrames(1);
    EXPECT_EQ(1, s_Renders);
    // The overlay was on during the render and is off again when the frame ends, so it appears in
    // the photo without staying on the screen.
    EXPECT_EQ(1, s_OverlayOnAtRender);
    EXPECT_EQ(1, s_Shutters);
    EXPECT_FALSE(overlay->GetEnabled());
    EXPECT_TRUE(m_Rider->StateFlag38);
    EXPECT_TRUE(m_Rider->StateFlag39);
    // The flash: A and on, then every two frames B, C, A, then off.
    EXPECT_TRUE(flashRenderer->GetEnabled());
    EXPECT_FLOAT_EQ(0.7f, flash.GetTransform()->GetLocalScale().x);
    // The flash starts at 0.7, then shows 2, 4 and 0.7 again for two frames each. With the two
    // frames of the first scale it is lit for eight frames in all.
    const float scales[] = {2.0f, 4.0f, 0.7f};
    for (float scale : scales)
    {
        RunFrames(2);
        EXPECT_FLOAT_EQ(scale, flash.GetTransform()->GetLocalScale().x);
        EXPECT_TRUE(flashRenderer->GetEnabled());
    }
    RunFrames(2);
    EXPECT_FALSE(flashRenderer->GetEnabled());
    // The bike stayed in the zone with its trick running all this time, yet no second shot was
    // taken.
    EXPECT_EQ(1, s_Renders) << "one shot per stay";
    // Leaving the zone ends it; flag 38 cleared elsewhere allows the next shot.
    trigger.OnTriggerExit(&bike);
    EXPECT_FALSE(m_Rider->InZoneA);
    trigger.OnTriggerEnter(&bike);
    // Entering again does not have to clear the flag by itself; the test lowers it to stand for
    // the code elsewhere.
    m_Rider->StateFlag38 = false;
    RunFrames(1);
    EXPECT_EQ(2, s_Renders);
}

namespace
{
// Fixture for the menu scripts, whose tests change state that outlives a scene: the time scale,
// the current colour chooser and the singleton. It is put back in TearDown, which also runs when
// an assertion ends a test early.
class MenuSceneScriptTest : public SceneTest
{
protected:
    void TearDown() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        UIColorChooser::current = nullptr;
        PersistentSingletonFactory::s_Instance = nullptr;
        SceneTest::TearDown();
    }
    // Folds the yaw from 0 to 360 into the range above -180 up to 180, so that 350 reads as -10
    // and small turns to either side can be subtracted directly.
    static float Yaw(VornaEngine::Transform& t)
    {
        const float y = t.GetLocalEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};
}

TEST_F(MenuSceneScriptTest, TheRotatorsTurnByTimeByFrameAndByDrag)
{
    VornaEngine::GameObject& constant = MakeObject("Constant");
    constant.AddComponentOfType<ConstantRotator>()->speed = Vector3{0.0f, 45.0f, 0.0f};
    VornaEngine::GameObject& wheel = MakeObject("Wheel");
    RandomSpinner& random = *MakeObject("RandomSpin").AddComponentOfType<RandomSpinner>();
    // The random spinner turns the object it is given, not the one it sits on.
    random.spun = &wheel;
    VornaEngine::GameObject& spun = MakeObject("Spun");
    Spinner& spinner = *spun.AddComponentOfType<Spinner>();
    RunFrames(1);
    // The step has been picked by the end of the first frame, from 0.8 to 2 degrees.
    EXPECT_GE(random.angle, 0.8f);
    EXPECT_LE(random.angle, 2.0f);
    const float constantStart = Yaw(*constant.GetTransform());
    const float spunStart = Yaw(*spun.GetTransform());
    // Undoes the turn of the first frame, so that exactly the next ten frames are measured.
    wheel.GetTransform()->SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
    RunFrames(10);
    // Ten frames of 0.02 seconds make 0.2 seconds: 45 x 0.2 = 9 degrees.
    EXPECT_NEAR(45.0f * 0.2f, Yaw(*constant.GetTransform()) - constantStart, 1e-3f);
    // The random spinner turns by its angle once per frame, whatever the frame's length, and about
    // z.
    EXPECT_NEAR(10.0f * random.angle, wheel.GetTransform()->GetLocalEulerAngles().z, 1e-2f);
    // 0.1 turns a second: 36° a second.
    EXPECT_NEAR(36.0f * 0.2f, Yaw(*spun.GetTransform()) - spunStart, 1e-3f);
    // Unscaled time keeps the spinner turning at time scale 0.
    GetTimeManager().SetTimeScale(0.0f);
    spinner.useUnscaledTime = true;
    const float held = Yaw(*spun.GetTransform());
    RunFrames(5);
    // Five frames are 0.1 seconds of unscaled time, which gives 3.6 degrees although scaled time
    // stands still.
    EXPECT_NEAR(36.0f * 0.1f, Yaw(*spun.GetTransform()) - held, 1e-3f);
    GetTimeManager().SetTimeScale(1.0f);

    VornaEngine::GameObject& turntable = MakeObject("Turntable");
    DragRotator& drag = *turntable.AddComponentOfType<DragRotator>();
    drag.speed = 2.0f;
    RunFrames(1);
    // The yaw is the negative of the horizontal drag times half the speed: -10 x 2 x 0.5 = -10
    // degrees. The vertical part of the drag is ignored.
    drag.OnDrag(VornaEngine::Vector2{10.0f, 3.0f});
    EXPECT_NEAR(-10.0f, Yaw(*turntable.GetTransform()), 1e-3f);
    VornaEngine::GameObject& other = MakeObject("Other");
    // Once a target is set it is turned in place of the script's own object, which stays at -10.
    drag.target = other.GetTransform();
    drag.OnDrag(VornaEngine::Vector2{-4.0f, 0.0f});
    EXPECT_NEAR(4.0f, Yaw(*other.GetTransform()), 1e-3f);
    EXPECT_NEAR(-10.0f, Yaw(*turntable.GetTransform()), 1e-3f);
}

TEST_F(MenuSceneScriptTest, TheMenuObjectTurnsWithTheMouseOnlyOnceAMoveAboveOneStartsTheDrag)
{
    VornaEngine::GameObject& object = MakeObject("Bike");
    MenuObjectRotator& rotator = *object.AddComponentOfType<MenuObjectRotator>();
    // The mouse path: any platform but the phone's.
    s_Platform = 13;
    RunFrames(1);
    // A move of exactly 1 is not yet above one, so the drag does not start and the object stays
    // put.
    PointerFrame(true, 1.0f, -0.8f);
    EXPECT_FALSE(rotator.dragging);
    EXPECT_FALSE(rotator.get_Moved());
    EXPECT_EQ(0.0f, Yaw(*object.GetTransform()));
    // The move that starts the drag already turns the object in the same frame: 1.5 x -0.05 =
    // -0.075 degrees.
    PointerFrame(true, 1.5f, 0.0f);
    EXPECT_TRUE(rotator.dragging);
    EXPECT_TRUE(rotator.get_Moved());
    EXPECT_NEAR(-0.075f, Yaw(*object.GetTransform()), 1e-4f);
    // Once dragging, small moves turn it too; a still pointer does not count as a move.
    PointerFrame(true, 0.5f, 0.0f);
    // The small move adds 0.5 x -0.05 = -0.025 to the earlier -0.075.
    EXPECT_NEAR(-0.1f, Yaw(*object.GetTransform()), 1e-4f);
    PointerFrame(false, 0.0f, 0.0f);
    EXPECT_FALSE(rotator.dragging);
    EXPECT_FALSE(rotator.get_Moved());
}

TEST_F(MenuSceneScriptTest, OnThePhoneOneMovingTouchTurnsTheMenuObjectByItsDelta)
{
    InstallTouchScreen();
    VornaEngine::GameObject& object = MakeObject("Bike");
    MenuObjectRotator& rotator = *object.AddComponentOfType<MenuObjectRotator>();
    // Forced on, so that the first frame, which has no touch, has a drag to end.
    rotator.dragging = true;
    RunFrames(1);
    EXPECT_FALSE(rotator.dragging) << "no touch ends the drag";
    SetScriptedFingers({{1, 100.0f, 100.0f, kTouchBegan}});
    RunFrames(1);
    // The last two numbers are the finger's delta and agree with its path from (100, 100) to (150,
    // 120).
    SetScriptedFingers({{1, 150.0f, 120.0f, kTouchMoved, 1.0f, 50.0f, 20.0f}});
    RunFrames(1);
    // (−dx, −dy) × 0.05 / 5 degrees about x and y.
    const Vector3 euler = object.GetTransform()->GetLocalEulerAngles();
    // The horizontal 50 x 0.01 gives 0.5 degrees about x and the vertical 20 x 0.01 gives 0.2
    // about y. Both are negative, so they read back as 359.5 and 359.8.
    EXPECT_NEAR(360.0f - 0.5f, euler.x, 1e-3f);
    EXPECT_NEAR(360.0f - 0.2f, euler.y, 1e-3f);
    // Two touches turn nothing.
    const VornaEngine::Quaternion held = object.GetTransform()->GetLocalRotation();
    // The first finger still moves by 30, which alone would have turned the object by 0.3 degrees;
    // the second finger is what stops it.
    SetScriptedFingers({{1, 180.0f, 120.0f, kTouchMoved, 1.0f, 30.0f, 0.0f}, {2, 300.0f, 300.0f, kTouchBegan}});
    RunFrames(1);
    EXPECT_EQ(held.x, object.GetTransform()->GetLocalRotation().x);
    SetScriptedFingers({});
    RunFrames(1);
    RemoveTouchScreen();
}

TEST_F(MenuSceneScriptTest, TheScrollerMovesItsOffsetAndTheQueueSetterUsesACopy)
{
    VornaEngine::GameObject& object = MakeObject("Water");
    Managed::Ref<VornaEngine::MeshRenderer> renderer = object.AddComponentOfType<VornaEngine::MeshRenderer>();
    Managed::Ref<VornaEngine::Material> shared = MakeMaterial();
    // A known starting value, used further down to show that the queue setter changed its copy and
    // not this material.
    shared->SetRenderQueue(2000);
    renderer->SetSharedMaterial(shared.Get());
    UVScroller& scroller = *object.AddComponentOfType<UVScroller>();
    RunFrames(5);
    // Five frames of 0.02 seconds at one unit a second give 0.1.
    EXPECT_NEAR(0.1f, scroller.offset.x, 1e-5f);
    Managed::Ref<System::String> property = System::String::New(Names::kScrolledTexture);
    EXPECT_NEAR(0.1f, renderer->GetMaterial()->GetTextureOffsetByName(property.Get()).x, 1e-5f);
    EXPECT_EQ(0.0f, shared->GetTextureOffsetByName(property.Get()).x) << "the shared material is left alone";
    renderer->SetEnabled(false);
    RunFrames(5);
    // With its renderer off the scroller still counts its offset on to 0.2 but no longer writes it
    // to the material, which stays at 0.1.
    EXPECT_NEAR(0.2f, scroller.offset.x, 1e-5f);
    EXPECT_NEAR(0.1f, renderer->GetMaterial()->GetTextureOffsetByName(property.Get()).x, 1e-5f);

    VornaEngine::GameObject& glass = MakeObject("Glass");
    Managed::Ref<VornaEngine::MeshRenderer> glassRenderer = glass.AddComponentOfType<VornaEngine::MeshRenderer>();
    glassRenderer->SetSharedMaterial(shared.Get());
    RenderQueueSetter& setter = *glass.AddComponentOfType<RenderQueueSetter>();
    RunFrames(1);
    EXPECT_EQ(3000, setter.copy->GetRenderQueue());
    // The copy replaces the shared material on this renderer, while the original keeps its queue
    // of 2000 for its other users.
    EXPECT_EQ(setter.copy.Get(), glassRenderer->GetSharedMaterial().Get());
    EXPECT_EQ(2000, shared->GetRenderQueue());
    // Kept in a reference of its own, because the setter that holds the copy is about to be
    // destroyed.
    Managed::Ref<VornaEngine::Material> copy = setter.copy;
    // The setter owns its copy: destroying the component has to take the material down with it,
    // which is checked one frame later.
    VornaEngine::Object::DestroyImmediateDefault(&setter);
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(copy.Get()));
}

TEST_F(MenuSceneScriptTest, TheSwatchTakesTheChoosersColourAndTheHintFadesInAfterSevenSeconds)
{
    VornaEngine::GameObject& swatchObject = MakeObject("Swatch");
    Managed::Ref<UISprite> swatchWidget = swatchObject.AddComponentOfType<UISprite>();
    swatchObject.AddComponentOfType<ColourSwatch>();
    RunFrames(1);
    // Remembered to make sure that the green value checked below was not the widget's colour from
    // the beginning.
    const VornaEngine::Color before = swatchWidget->GetColor();
    UIColorChooser::current = MakeObject("Chooser").AddComponentOfType<UIColorChooser>();
    UIColorChooser::current->value = VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f};
    RunFrames(1);
    EXPECT_EQ(0.5f, swatchWidget->GetColor().g);
    EXPECT_NE(before.g, swatchWidget->GetColor().g);

    VornaEngine::GameObject& hintObject = MakeObject("Hint");
    Managed::Ref<UISprite> hint = hintObject.AddComponentOfType<UISprite>();
    DelayedFadeIn& fade = *hintObject.AddComponentOfType<DelayedFadeIn>();
    RunFrames(1);
    // The hint is hidden by its first frame, before any of the waiting is done.
    EXPECT_EQ(0.0f, hint->GetAlpha());
    RunFrames(340);
    EXPECT_FALSE(fade.faded) << "6.8 s";
    // With these 20 frames about 7.2 seconds have passed, just beyond the seven-second wait.
    RunFrames(20);
    EXPECT_TRUE(fade.faded);
    // Another 2.6 seconds let the fade finish; it ends at an alpha of 0.9, not at 1.
    RunFrames(130);
    EXPECT_NEAR(0.9f, hint->GetAlpha(), 1e-4f);
    // A restart hides it again and waits the seven seconds anew.
    fade.Restart();
    EXPECT_EQ(0.0f, hint->GetAlpha());
    // A tween left running would raise the alpha again at once, so the restart has to switch it
    // off.
    EXPECT_FALSE(fade.alphaTween->GetEnabled());
    // Four seconds, well inside the new wait of seven.
    RunFrames(200);
    EXPECT_EQ(0.0f, hint->GetAlpha());
    EXPECT_FALSE(fade.faded);
}

TEST_F(MenuSceneScriptTest, ThePanelTweensFollowTheirEntryAndReplayFromTheStart)
{
    VornaEngine::GameObject& panel = MakeObject("PanelTweens");
    MenuPanelTweens& tweens = *panel.AddComponentOfType<MenuPanelTweens>();
    VornaEngine::GameObject& a = MakeObject("TweenA");
    VornaEngine::GameObject& b = MakeObject("TweenB");
    a.AddComponentOfType<UISprite>();
    b.AddComponentOfType<UISprite>();
    tweens.tweenA = TweenAlpha::Begin(&a, 1.0f, 0.2f);
    tweens.tweenB = TweenAlpha::Begin(&b, 1.0f, 0.2f);
    RunFrames(1);
    VornaEngine::GameObject& entry = MakeObject("Entry");
    entry.GetTransform()->SetPosition(Vector3{3.0f, 4.0f, 0.0f});
    // Starts the first tween only, and makes the panel follow the entry from the next frame on.
    tweens.ShowFollowing(&entry);
    EXPECT_TRUE(tweens.tweenA->GetEnabled());
    EXPECT_FALSE(tweens.tweenB->GetEnabled());
    RunFrames(1);
    EXPECT_EQ(3.0f, panel.GetTransform()->GetPosition().x);
    // The entry is moved once more to show that the panel follows it frame by frame and does not
    // merely copy its position when shown.
    entry.GetTransform()->SetPosition(Vector3{5.0f, 4.0f, 0.0f});
    RunFrames(1);
    EXPECT_EQ(5.0f, panel.GetTransform()->GetPosition().x);
}

TEST_F(MenuSceneScriptTest, TheLoggerFlagsTheSingletonAndTheOneShot)
{
    EventLogger& logger = *MakeObject("Logger").AddComponentOfType<EventLogger>();
    EXPECT_FALSE(logger.firstFlag);
    EXPECT_TRUE(logger.secondFlag);
    // Only the second flag is set at this point, so the call changes nothing; it clears the flags
    // once the first is set too.
    logger.ClearBoth();
    EXPECT_TRUE(logger.secondFlag) << "only with both set";
    logger.SetFirst();
    logger.ClearBoth();
    EXPECT_FALSE(logger.firstFlag);
    EXPECT_FALSE(logger.secondFlag);
    logger.SetSecond();
    logger.ClearSecond();
    logger.LogFirst();
    // The whole log is compared, entry for entry: the six calls above leave exactly these three
    // lines, so a call that began to log something more would show here.
    EXPECT_EQ(std::vector<std::string>({Names::kEventLogSet, Names::kEventLogCleared, Names::kEventLogA}), s_Logged);

    Managed::Ref<PersistentSingletonFactory> first = PersistentSingletonFactory::get_Instance();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(first.Get()));
    // The singleton makes its own object, so the test adds it to the fixture's list of objects
    // itself.
    m_Objects.push_back(first->GetGameObject());
    EXPECT_EQ(Names::kSingletonObject, System::String::ToUTF8(first->GetGameObject()->GetName().Get()));
    EXPECT_EQ(first.Get(), PersistentSingletonFactory::get_Instance().Get());

    VornaEngine::GameObject& hidden = MakeObject("Hidden");
    hidden.SetActive(false);
    VornaEngine::GameObject& oneShotObject = MakeObject("OneShot");
    Managed::Ref<ActivateAndRemove> oneShot = oneShotObject.AddComponentOfType<ActivateAndRemove>();
    oneShot->set_Target(&hidden);
    // Activates the target and then destroys the whole object the script sits on, not just the
    // script. Both are done when the call returns; no frame runs in between.
    oneShot->Run();
    EXPECT_TRUE(hidden.GetActiveSelf());
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&oneShotObject));
}

TEST_F(MenuSceneScriptTest, TheLoopingSequenceIsBackAtItsStartAfterEightSeconds)
{
    VornaEngine::GameObject& object = MakeObject("Looper");
    VornaEngine::Transform& moved = *object.GetTransform();
    // A start away from the origin, so that coming back to it can't be confused with a reset to
    // zero.
    moved.SetPosition(Vector3{1.0f, 0.5f, -2.0f});
    object.AddComponentOfType<LoopingTweenSequence>()->target = &moved;
    const Vector3 start = moved.GetPosition();
    // Halfway through the first pass (the sequence ticks from the frame of its start): up,
    // turned, moved 2 of the 4 along x, not yet squashed.
    RunFrames(50);
    Vector3 p = moved.GetPosition();
    // After 50 frames, one second, x has gone from 1 to 3.
    EXPECT_NEAR(3.0f, p.x, 0.05f);
    EXPECT_NEAR(2.0f, p.y, 0.05f);
    EXPECT_NEAR(135.0f, moved.GetEulerAngles().y, 0.5f);
    EXPECT_NEAR(1.0f, moved.GetLocalScale().y, 1e-4f);
    RunFrames(50);
    p = moved.GetPosition();
    // After two seconds the 4 units along x are complete, from 1 to 5, and the object is squashed
    // to a height of 0.2.
    EXPECT_NEAR(5.0f, p.x, 0.05f);
    EXPECT_NEAR(0.2f, moved.GetLocalScale().y, 0.02f);
    // Together with the 100 frames before, this makes 8.2 seconds, a little past the eight, so the
    // sequence has surely ended.
    RunFrames(310);
    p = moved.GetPosition();
    EXPECT_NEAR(start.x, p.x, 1e-4f);
    EXPECT_NEAR(start.y, p.y, 1e-4f);
    EXPECT_NEAR(start.z, p.z, 1e-4f);
    EXPECT_NEAR(1.0f, moved.GetLocalScale().y, 1e-4f);
    // The dot product of two equal unit rotations is 1, so the difference from 1 measures how far
    // the object is from upright.
    EXPECT_NEAR(0.0f, VornaEngine::Quaternion::Dot(moved.GetRotation(), VornaEngine::Quaternion::GetIdentity()) - 1.0f, 1e-5f);
    // Being back at the start could also be a passing moment of a loop; no playing tween means
    // that the sequence is over.
    EXPECT_EQ(0, TweenKit::TotalPlayingTweens());
}

// The batching root merges the built pieces under it into one mesh of its own space, each
// renderer drawing its slice; the child of the unbatched name is detached first and keeps its
// own mesh.
TEST_F(MenuSceneScriptTest, TheBatchingRootMergesThePiecesUnderItAndLeavesItsUnbatchedChildOut)
{
    VornaEngine::GameObject& root = MakeObject("Pieces");
    Managed::Ref<VornaEngine::Material> material = MakeMaterial();
    // Builds a piece with a mesh of its own, hangs it under the root and only then sets its
    // position, which is in world space. All pieces share one material.
    const auto piece = [&](const char* name, float x) -> VornaEngine::GameObject& {
        ProceduralMeshBuilder& builder = MakeBuilder({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}});
        builder.Rebuild();
        VornaEngine::GameObject& object = *builder.GetGameObject();
        object.SetName(System::String::New(name).Get());
        object.GetComponent<VornaEngine::MeshRenderer>()->SetSharedMaterial(material.Get());
        object.GetTransform()->SetParentWithDefaults(root.GetTransform().Get());
        object.GetTransform()->SetPosition(Vector3{x, 0.0f, 0.0f});
        return object;
    };
    VornaEngine::GameObject* batched[] = {&piece("Kicker1", 10.0f), &piece("Kicker2", 20.0f), &piece("Drop1", 30.0f)};
    VornaEngine::GameObject& moving = piece(Names::kUnbatchedChild, 40.0f);
    // Taken before the batching runs, so that the child's mesh can later be compared by identity
    // with the one it had.
    Managed::Ref<VornaEngine::Mesh> own = moving.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh();
    // Added after all the pieces, since the script does its merging by the end of the first frame
    // and has to find them under the root by then.
    root.AddComponentOfType<StaticBatchRoot>();
    RunFrames(1);
    // The merged mesh is recognised by its name, which contains the name of the root object.
    const auto meshName = [](VornaEngine::GameObject& object) {
        return std::string(System::String::ToUTF8(object.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh()->GetName().Get()).c_str());
    };
    for (VornaEngine::GameObject* object : batched)
        EXPECT_EQ("Static batch [Pieces]", meshName(*object));
    // The unbatched child ends up with no parent at all, not under some other object.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(moving.GetTransform()->GetParent().Get()));
    EXPECT_EQ(own.Get(), moving.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh().Get());
    EXPECT_NEAR(40.0f, moving.GetTransform()->GetPosition().x, 1e-5f) << "detached where it stood";
}
