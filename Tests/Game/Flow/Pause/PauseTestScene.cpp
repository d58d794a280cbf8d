/*
 * Builds the pause scene in code for each case and moves it on frame by frame. SetUp fills the
 * level data, then makes the music, rider, buttons and panels, and adds the UI manager and pause
 * controller last, because the controller looks up objects that must already exist. Cases then set
 * flags, call the game code and use RunFrames to let tweens and delayed calls pass. The platform
 * code is a static read through an engine call, so a case can change it at any moment. TearDown
 * clears the shared instances and pending calls so that nothing reaches the next case.
 */
#include "Tests/Game/Flow/Pause/PauseTestScene.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/GameServices/DeviceUtilities.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/GamePhysicsTestEnvironment.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Vector3;

// Static because the platform call has no test object to ask. TearDown puts it back to 8 after
// each case.
int32_t PauseTest::s_Platform = 8;
namespace
{
// A plain function, since the engine call is registered as a bare function address; it reads the
// value at each call, so a change takes effect at once.
int32_t PlatformForTests()
{
    return PauseTest::s_Platform;
}

// The audio classes for the music player's sources; the scene calls recorded; the platform code
// the case's.
class PauseEnvironment : public GamePhysicsTestEnvironment
{
protected:
    void RegisterClasses() override
    {
        // The base classes are registered first, then the audio ones, which must be known before a
        // scene can add an AudioSource.
        GamePhysicsTestEnvironment::RegisterClasses();
        InvokeAudioClassRegistrations();
    }
    void StartHost(ScriptHostForTests& host) override
    {
        host.Start("GamePauseTests", {"Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll", "LocalizationKit.dll"});
        // The hooks and the platform call are installed once for the whole run; what the hooks
        // recorded is cleared per case in TearDown.
        scenehooks::Install();
        Managed::RegisterInternalCall("VornaEngine.Application::get_platform", reinterpret_cast<const void*>(&PlatformForTests));
    }
};

// A namespace-level variable, so the environment is registered before main runs the tests. The
// test framework takes ownership and deletes it, so nothing here may.
testing::Environment* const s_PauseEnvironment = testing::AddGlobalTestEnvironment(new PauseEnvironment);

// Returns a reference so that the links below can take a component's address in the same
// expression that adds it.
template<class T>
T& Add(VornaEngine::GameObject& object)
{
    return *object.AddComponentOfType<T>();
}

VornaEngine::Transform& TransformOf(VornaEngine::GameObject& object)
{
    return *object.GetTransform();
}
}

// Each object is noted in m_Objects, which TearDown destroys, so a case can make more objects
// without cleaning up after itself.
VornaEngine::GameObject& PauseTest::MakeObject(const char* name)
{
    return MakeManagedGameObject(m_Objects, name);
}

void PauseTest::SetUp()
{
    // The store is opened before the game data is set up and closed at the very end of TearDown,
    // so it is open for the whole life of the scene.
    ASSERT_TRUE(m_Preferences.Open("vorna-pause"));
    // Time and input are shared by the whole process, so each case starts from a reset clock at
    // normal speed with no keys carried over.
    GetTimeManager().ResetTime(true);
    GetTimeManager().SetTimeScale(1.0f);
    GetInputManager().Reset();
    scenehooks::s_ActiveName = "lvl_2_3";
    // Sixty levels, each in its own scene "scene_<area>_<level>".
    Managed::Ref<GameDataManager> data = Managed::New<GameDataManager>();
    data->levels = System::Array::NewOf<Managed::Ref<LevelRecord>>(GameDataManager::kLevelCount);
    for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
    {
        Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
        // k counts from 0 while areas and levels count from 1: k = 0 gives "scene_1_1", and k =
        // kLevelsPerArea gives area 2, level 1, so "scene_2_1".
        record->areaNumber = k / GameDataManager::kLevelsPerArea + 1;
        record->levelNumber = k % GameDataManager::kLevelsPerArea + 1;
        record->sceneName = System::String::New("scene_" + std::to_string(record->areaNumber) + "_" + std::to_string(record->levelNumber));
        data->levels->SetRef(k, record.Get());
    }
    // The shared instance is set before the data is initialised and started. It also keeps the
    // object referenced after the local goes away, since m_Data is only a plain pointer.
    GameDataManager::s_Instance = data;
    m_Data = data.Get();
    data->InitializeState();
    data->Start();
    AchievementService::s_Instance = Managed::New<AchievementService>();
    // Stores an English text under a key, so that cases can compare the next button's label with a
    // known text.
    const auto term = [](const char* key, const char* text) {
        Localization::Set(System::String::New("English").Get(), System::String::New(key).Get(), System::String::New(text).Get());
    };
    term(GameNames::Pause::kNextLevelTerm, "Next level");
    term(GameNames::Pause::kAttemptsTerm, "Retry");

    // The persistent music player with its two sources.
    VornaEngine::GameObject& music = MakeObject("Music");
    Add<VornaEngine::AudioSource>(music);
    m_Music = &Add<MusicPlayer>(music);
    // These are two further sources, apart from the one added before the player.
    m_Music->delayedSource = &Add<VornaEngine::AudioSource>(music);
    m_Music->leadSource = &Add<VornaEngine::AudioSource>(music);

    // The rider object: its scripts switched off, linked by hand.
    VornaEngine::GameObject& riderObject = MakeObject(GameNames::Rider::kRiderObject);
    m_Rider = &Add<RiderController>(riderObject);
    m_Controls = &Add<PlayerControls>(riderObject);
    BikePhysics& bike = Add<BikePhysics>(riderObject);
    ChallengeManager& challenges = Add<ChallengeManager>(riderObject);
    LevelSelect& levelSelect = Add<LevelSelect>(riderObject);
    // Switched off, the scripts get no frame updates that would overwrite the flags a case sets;
    // their fields and methods can still be used directly.
    for (VornaEngine::Behaviour* script : std::initializer_list<VornaEngine::Behaviour*>{m_Rider, m_Controls, &bike, &challenges, &levelSelect})
        script->SetEnabled(false);
    m_Controls->rider = m_Rider;
    bike.rider = m_Rider;
    bike.controls = m_Controls;
    bike.challenges = &challenges;

    // The buttons the pause controller finds by name.
    m_PauseCollider = &Add<VornaEngine::BoxCollider>(MakeObject(GameNames::Pause::kPauseButton));
    m_MenuColliderA = &Add<VornaEngine::BoxCollider>(MakeObject(GameNames::Pause::kMenuButtonA));
    m_MenuColliderB = &Add<VornaEngine::BoxCollider>(MakeObject(GameNames::Pause::kMenuButtonB));
    // These two are kept in no member: they are only there to be found by name.
    MakeObject(GameNames::Pause::kScaledObjectA);
    MakeObject(GameNames::Pause::kScaledObjectB);

    // The run menu: three tinted buttons (the next one a UI button over a collider), a tween each,
    // the next label with its term, the attempts panel.
    UIButtonColor** buttons[] = {&m_FirstButton, nullptr, &m_ThirdButton};
    for (int i = 0; i < 3; ++i)
    {
        VornaEngine::GameObject& object = MakeObject(i == 0 ? "FirstButton" : (i == 1 ? "NextButton" : "ThirdButton"));
        Add<UISprite>(object);
        if (i == 1)
        {
            Add<VornaEngine::BoxCollider>(object);
            m_NextButton = &Add<UIButton>(object);
        }
        else
            *buttons[i] = &Add<UIButtonColor>(object);
        // The index order is first, next, third, and the links to the pause controller below rely
        // on it.
        m_ButtonTweens[i] = &Add<TweenScale>(object);
    }
    VornaEngine::GameObject& label = MakeObject("NextLabel");
    m_NextLabel = &Add<UILabel>(label);
    Add<LocalizedTerm>(label);
    m_AttemptsPanel = &Add<UIPanel>(MakeObject("AttemptsPanel"));

    // The pause menu's panels.
    m_PauseOverlay = &MakeObject("PauseOverlay");
    Add<UIPanel>(*m_PauseOverlay);
    m_PauseExtra = &MakeObject("PauseExtra");
    m_PauseBox = &MakeObject("PauseBox");
    TweenScale& boxScale = Add<TweenScale>(*m_PauseBox);
    // The range from zero to one is what the box scale checks in the cases measure.
    boxScale.from = Vector3::GetZero();
    boxScale.to = Vector3::GetOne();
    VornaEngine::GameObject& boxAway = MakeObject("PauseBoxAway");
    // This tween sits on an object of its own, so it does not write to the scale of the pause box
    // itself.
    TweenScale& boxTween = Add<TweenScale>(boxAway);
    VornaEngine::GameObject& slideStart = MakeObject("PauseBoxSlideStart");
    // The slide runs from 300 up down to the end object, which stays where it was made.
    TransformOf(slideStart).SetPosition(Vector3{0.0f, 300.0f, 0.0f});
    VornaEngine::GameObject& slideEnd = MakeObject("PauseBoxSlideEnd");
    TweenTransform& slide = Add<TweenTransform>(MakeObject("PauseBoxSlide"));
    slide.from = &TransformOf(slideStart);
    slide.to = &TransformOf(slideEnd);
    m_SidePanel = &MakeObject("SidePanel");
    Add<UIPanel>(*m_SidePanel);
    VornaEngine::GameObject& hidden = MakeObject("SidePanelHidden");
    // The hidden and shown anchors also serve as the ends of the backdrop, HUD bar, overlay frame
    // and photo view tweens, so moving one changes all of these paths.
    TransformOf(hidden).SetPosition(Vector3{kHiddenX, 0.0f, 0.0f});
    VornaEngine::GameObject& shown = MakeObject("SidePanelShown");
    TransformOf(shown).SetPosition(Vector3{kShownX, 0.0f, 0.0f});
    // The panel starts at the hidden place, so finding it at kShownX means that it was brought in.
    TransformOf(*m_SidePanel).SetPosition(Vector3{kHiddenX, 0.0f, 0.0f});
    VornaEngine::GameObject& backdrop = MakeObject("Backdrop");
    Add<UISprite>(backdrop);
    TweenTransform& backdropTween = Add<TweenTransform>(backdrop);
    backdropTween.from = &TransformOf(hidden);
    backdropTween.to = &TransformOf(shown);
    VornaEngine::GameObject& hudBar = MakeObject("HudBar");
    Add<UIPanel>(hudBar);
    TweenTransform& hudBarTween = Add<TweenTransform>(hudBar);
    hudBarTween.from = &TransformOf(hidden);
    hudBarTween.to = &TransformOf(shown);
    VornaEngine::GameObject& levelBox = MakeObject("LevelBox");
    TweenScale& levelBoxTween = Add<TweenScale>(levelBox);
    VornaEngine::GameObject& frame = MakeObject("OverlayFrame");
    TweenTransform& frameTween = Add<TweenTransform>(frame);
    frameTween.from = &TransformOf(hidden);
    frameTween.to = &TransformOf(shown);
    m_PhotoViewRoot = &MakeObject("PhotoView");
    TweenTransform& photoTween = Add<TweenTransform>(*m_PhotoViewRoot);
    photoTween.from = &TransformOf(hidden);
    photoTween.to = &TransformOf(shown);
    // The options screen: the stick's help panel with its tabs.
    m_OptionsRoot = &MakeObject("OptionsRoot");
    MenuPanelHelper& options = Add<MenuPanelHelper>(*m_OptionsRoot);
    options.panelTween = &Add<TweenScale>(*m_OptionsRoot);
    options.labelsTween = &Add<TweenScale>(MakeObject("OptionsLabels"));
    options.stick = &Add<TouchControl>(MakeObject("OptionsStick"));
    options.stick->SetEnabled(false);
    // Pointers to the fields let one loop fill the three tabs; tween and button of a tab share one
    // object.
    Managed::Ref<UITweenBase>* tabTweens[] = {&options.tab1Tween, &options.tab2Tween, &options.tab3Tween};
    Managed::Ref<UIButtonColor>* tabButtons[] = {&options.tab1Button, &options.tab2Button, &options.tab3Button};
    for (int i = 0; i < 3; ++i)
    {
        VornaEngine::GameObject& tab = MakeObject("OptionsTab");
        Add<UISprite>(tab);
        *tabTweens[i] = &Add<TweenScale>(tab);
        *tabButtons[i] = &Add<UIButtonColor>(tab);
    }
    // Empty arrays, not null: a loop over them has a length to read and ends at once.
    options.tab1Terms = System::Array::NewOf<System::String>(0);
    options.directionLabels = System::Array::NewOf<UILabel>(0);
    // The effect host's animator only takes the flag: its object stays inactive.
    VornaEngine::GameObject& camera = MakeObject("EffectCamera");
    // The object goes inactive before the animator is added, so the script does not wake on it.
    camera.SetActive(false);
    CurveAnimator& effect = Add<CurveAnimator>(camera);
    VornaEngine::GameObject& fade = MakeObject("FadeOverlay");
    Add<UISprite>(fade);

    // The UI object last: the pause controller finds everything above as it wakes.
    VornaEngine::GameObject& uiObject = MakeObject(GameNames::Scoring::kUIObjectName);
    // The links are set after the component is added, but no frame runs until SetUp is done, so
    // the first frame finds them all in place.
    m_UI = &Add<UIController>(uiObject);
    UIController& ui = *m_UI;
    ui.effectHost = &effect;
    ui.optionsRoot = m_OptionsRoot;
    ui.optionsMenu = &options;
    ui.photoViewRoot = m_PhotoViewRoot;
    ui.photoViewTween = &photoTween;
    ui.pauseOverlay = m_PauseOverlay;
    ui.pauseExtra = m_PauseExtra;
    ui.hudPanel = &hudBar;
    ui.hudBarTween = &hudBarTween;
    ui.pauseBoxScaleTween = &boxScale;
    ui.pauseBoxTween = &boxTween;
    ui.pauseBoxSlideTween = &slide;
    ui.levelBoxTween = &levelBoxTween;
    ui.sidePanel = m_SidePanel;
    ui.sidePanelHidden = &hidden;
    ui.sidePanelShown = &shown;
    ui.overlayFrameTween = &frameTween;
    ui.backdropTween = &backdropTween;
    ui.controls = m_Controls;
    ui.rider = m_Rider;
    ui.fadeOverlay = &fade;
    ui.noticePanel = &MakeObject("NoticePanel");
    ui.noticeHiddenAnchor = &MakeObject("NoticeHidden");
    // The links run both ways: the UI manager knows the controls and the rider, and the controls,
    // bike and level select know the UI manager.
    m_Controls->uiController = m_UI;
    levelSelect.rider = m_Rider;
    levelSelect.challenges = &challenges;
    levelSelect.ui = m_UI;
    bike.ui = m_UI;

    // Added to the same object as the UI manager, once the named buttons exist; its own panels and
    // buttons are then linked by hand.
    m_Pause = &Add<PauseController>(uiObject);
    ui.pauseController = m_Pause;
    PauseController& pause = *m_Pause;
    pause.attemptsPanel = m_AttemptsPanel;
    pause.firstButton = m_FirstButton;
    pause.nextButton = m_NextButton;
    pause.thirdButton = m_ThirdButton;
    pause.firstButtonTween = m_ButtonTweens[0];
    pause.nextButtonTween = m_ButtonTweens[1];
    pause.thirdButtonTween = m_ButtonTweens[2];
    pause.nextLabel = m_NextLabel;
    // The colours differ clearly within each pair, so a single channel shows which one was
    // applied: 1.0 against 0.5 for labels, green 0.2 against 0.8 for buttons.
    pause.enabledLabelColor = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    pause.disabledLabelColor = VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    pause.normalButtonColor = VornaEngine::Color{0.2f, 0.2f, 0.2f, 1.0f};
    pause.highlightButtonColor = VornaEngine::Color{1.0f, 0.8f, 0.0f, 1.0f};
    // Area 2, level 3 agrees with the active scene name "lvl_2_3" set at the top; a case that
    // needs another level calls this again.
    EnterLevel(2, 3);
}

// The order matters. The objects go first, while the shared instances they may use still exist.
// Delayed calls are dropped so that none fires in the next case. The garbage collection comes
// after the instances are set to null, since they would otherwise keep their objects alive.
void PauseTest::TearDown()
{
    DestroyManagedGameObjects(m_Objects);
    GetDelayedCallManager().ClearAll();
    MusicPlayer::s_Instance = nullptr;
    AchievementService::s_Instance = nullptr;
    GameDataManager::s_Instance = nullptr;
    scenehooks::Reset();
    s_Platform = 8;
    ClearReviewPromptRequests();
    GetInputManager().Reset();
    GetTimeManager().SetTimeScale(1.0f);
    Localization::Clear();
    Managed::CollectGarbage();
    m_Preferences.Close();
}

// The clock moves before the loop runs, so each frame sees its new time. It moves by kFrame of
// real time whatever the time scale, which is why tweens on real time go on while the game is
// frozen.
void PauseTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        GamePhysicsTestEnvironment::Clock() += double(kFrame);
        PlayerLoop(false);
        PlayerEndOfFrame(false);
    }
}

// A key stays as set until the next call for it or an input reset; the call runs no frame.
void PauseTest::SetKeyCode(int32_t code, bool down)
{
    GetInputManager().SetKeyState(code, down);
}

// Sets only the area and the active level's key. The selected level and the active scene name stay
// as they are.
void PauseTest::EnterLevel(int32_t area, int32_t level)
{
    m_Data->AreaIndex = area;
    m_Data->ActiveLevelKey = System::String::New(GameDataManager::LevelKey(area, level));
}

// Puts back flags only. Active objects, the time scale, running tweens and pending calls are
// untouched, so a case that loops must reset those itself. It needs the rider, data and UI manager
// that SetUp makes.
void PauseTest::Ride()
{
    m_Rider->IsRiding = true;
    m_Rider->IsStarting = false;
    m_Rider->IsHalted = false;
    m_Data->IsRideHeld = false;
    m_UI->waitingToStart = false;
    m_UI->overlayScreen = 0;
}

std::string PauseTest::NextLabelText() const
{
    return System::String::ToUTF8(m_NextLabel->GetText().Get());
}

// Reads the world position, the same space in which the anchors are placed, so it can be compared
// with kHiddenX and kShownX directly.
float PauseTest::SidePanelX() const
{
    return m_SidePanel->GetTransform()->GetPosition().x;
}

// Extra parts for the cases that use the menu panel. Call it after SetUp, which makes the UI
// manager, and before SlotShown, which reads the table made here.
void PauseTest::AttachMenuPanel()
{
    m_UI->menuRoot = &MakeObject("MenuRoot");
    m_UI->guideRoot = &MakeObject("GuideRoot");
    m_UI->menuPanelTween = MakeObject("MenuPanel").AddComponentOfType<TweenScale>();
    m_Table = MakeObject("StateTable").AddComponentOfType<UIStateTable>().Get();
    // The table brings its own slot array; the loop only fills it, giving each slot a separate
    // object that can be shown or hidden alone.
    for (int32_t n = 0; n < GameNames::UIStates::kSlotCount; ++n)
        m_Table->slots->SetRef(n, &MakeObject("Slot"));
    m_UI->stateTable = m_Table;
    VornaEngine::GameObject& notice = MakeObject("StartNotice");
    m_UI->startNoticeSprite = notice.AddComponentOfType<UISprite>();
    m_UI->startNoticeTweenA = notice.AddComponentOfType<TweenScale>();
    m_UI->startNoticeTweenB = MakeObject("StartNoticeB").AddComponentOfType<TweenScale>();
    m_Button = MakeObject("RunButton").AddComponentOfType<RunMenuButton>().Get();
}

// A missing text reads as "none", which keeps it apart from a text that is set but empty.
std::string PauseTest::State() const
{
    return m_UI->stateText == nullptr ? "none" : System::String::ToUTF8(m_UI->stateText.Get());
}

// n counts from 1, so Tag(1) is kTags[0]; there is no range check, and 0 is not allowed.
std::string PauseTest::Tag(int32_t n)
{
    return GameNames::UIStates::kTags[n - 1];
}

// Uses the same count from 1 as Tag, so slot 1 is element 0. The array returns a general
// reference, and the cast holds because AttachMenuPanel puts only game objects in it.
bool PauseTest::SlotShown(int32_t n) const
{
    return static_cast<VornaEngine::GameObject*>(m_Table->slots->GetRef(n - 1))->GetActiveSelf();
}
