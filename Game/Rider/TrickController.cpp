/*
 * Turns rider state and input into trick animations and score calls. Update runs the stages in a
 * fixed order: input mapping in the air, held tricks, timed tricks, then either the turn-back
 * check or the spin, and last the combo restart while halted. MapTrickInput picks a table entry
 * and passes it to StartTrick, which begins it or repeats the current one; StartExit plays it out.
 * The rider's StateFlag05 is the shared lock: while it is set, held and timed tricks end and none
 * begins.
 */
#include "Game/Rider/TrickController.h"

#include "Game/Bike/BikeAudio.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;
namespace TrickNames = GameNames::Tricks;

namespace trickcontroller
{
Managed::Ref<VornaEngine::GameObject> FindRigObject(const char* name)
{
    return VornaEngine::GameObject::Find(System::String::New(name).Get());
}

bool KeyHeld(int32_t index)
{
    return VornaEngine::Input::GetKeyByName(System::String::New(TrickNames::kFallbackKeys[index]).Get());
}

bool KeyReleased(int32_t index)
{
    return VornaEngine::Input::GetKeyUpByName(System::String::New(TrickNames::kFallbackKeys[index]).Get());
}

// A key that was never stored reads as 0, so the option is off by default; a stored value other
// than 1 also counts as off.
bool PreferenceIsOne(const char* key)
{
    return VornaEngine::PlayerPrefs::GetInt(System::String::New(key).Get(), 0) == 1;
}
}

// RepeatLevel starts at 1, so the first repeat of a trick brings it to 2.
void TrickController::Construct()
{
    RepeatLevel = 1;
    HeldTricksEnabled = true;
    SameTrickOnly = true;
}

void TrickController::Awake()
{
    const Managed::Ref<System::String> scene = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    // Exact comparison of the scene name. With the flag off Update skips HeldTrickStep, and the
    // call in StartTrick cannot begin a held trick either, since StateFlag05 is already set there.
    if (System::String::ToUTF8(scene.Get()) == TrickNames::kNoHeldTricksScene)
        HeldTricksEnabled = false;
}

void TrickController::Start()
{
    SpinPivot = trickcontroller::FindRigObject(TrickNames::kSpinPivot);
    AnimationHolder = trickcontroller::FindRigObject(TrickNames::kAnimationHolder);
    controls = GetComponent<PlayerControls>();
    rider = GetComponent<RiderController>();
    scores = GetComponent<ScoreManager>();
    audio = GetComponent<BikeAudio>();
    BuildTrickTable();
    LocalizeTrickNames();
    RelaxedSpinStart = trickcontroller::PreferenceIsOne(TrickNames::kRelaxedSpinStartKey);
    FastSpin = trickcontroller::PreferenceIsOne(TrickNames::kFastSpinKey);
    // Either the saved preference or the game data option turns the mode on. Without a
    // GameDataManager instance the preference alone decides.
    const bool halfTurnOption = GameDataManager::s_Instance && GameDataManager::s_Instance->option3Enabled;
    if (trickcontroller::PreferenceIsOne(TrickNames::kHalfTurnModeKey) || halfTurnOption)
    {
        HalfTurnMode = true;
        VornaEngine::Debug::LogMessage(System::String::New(TrickNames::kHalfTurnModeNotice).Get());
    }
}

void TrickController::Update()
{
    RiderController& r = Require(rider);
    if (r.get_AirborneConfirmed() && !r.get_IsHalted() && !r.get_IsStarting())
        MapTrickInput();
    if (!r.get_IsHalted() && HeldTricksEnabled)
        HeldTrickStep();
    if (!r.get_IsHalted())
        TimedTrickStep();
    bool turnedBack = false;
    // True only with all four contact values set; one that is clear is enough to allow the
    // turn-back check below.
    const bool allClear = r.get_Contact1() && r.get_Contact2() && r.get_Contact3() && r.get_Contact4();
    if (!r.get_IsHalted() && !allClear && Require(controls).get_TrickRequest() && r.get_FacingReversed())
    {
        TurnBackCheck();
        turnedBack = true;
    }
    // The turn-back check and the spin update exclude each other within a frame.
    if (!turnedBack && !r.get_IsHalted() && r.get_IsRiding())
        UpdateSpin();
    if (!r.get_IsHalted())
        ComboRestarted = false;
    else if (!ComboRestarted)
    {
        // Runs once per halt: ComboRestarted blocks it on later frames until the rider is no
        // longer halted. KillAll takes no target, so it is not limited to this controller's
        // tweens.
        TweenKit::KillAll();
        Require(scores).StartCombo();
        ComboRestarted = true;
    }
}

void TrickController::MapTrickInput()
{
    PlayerControls& p = Require(controls);
    RiderController& r = Require(rider);
    // Button C during a trick drops A and B and limits StartTrick to repeats of the current type,
    // until a fresh start clears SameTrickOnly again.
    if (p.get_TrickButtonC() && r.get_StateFlag05())
    {
        p.set_TrickButtonA(false);
        p.set_TrickButtonB(false);
        SameTrickOnly = true;
    }
    // Indices 0 and 1 are K1 and K2, the first of which sets button B below. Releasing either
    // drops the buttons, so B does not outlast the key.
    if (trickcontroller::KeyReleased(0) || trickcontroller::KeyReleased(1))
    {
        p.set_TrickButtonA(false);
        p.set_TrickButtonB(false);
    }
    float angle = p.get_TrickInput();
    // K1…K8 in order; a later held key overrides the angle (and buttons) an earlier one set.
    struct Fallback
    {
        float angle;
        int buttons;  // -1 keeps them, 0 clears A and B, 1 sets B and clears A
    };
    static constexpr Fallback kFallbacks[] = {{70.0f, 1}, {30.0f, 0}, {120.0f, -1}, {-30.0f, -1},
                                              {30.0f, -1}, {-70.0f, 0}, {160.0f, 0}, {160.0f, 1}};
    // Tested K3, K4, K5, K1, K2, K6, K7, K8.
    static constexpr int32_t kOrder[] = {2, 3, 4, 0, 1, 5, 6, 7};
    // The loop does not stop at the first held key, so the last one in this order wins. With K3
    // and K1 held, K3 sets 120, then K1 sets 70 and button B, and the result is 70 with B. K3, K4
    // and K5 keep the buttons as they are and so combine with A or B from the controls.
    for (const int32_t key : kOrder)
    {
        if (!trickcontroller::KeyHeld(key))
            continue;
        angle = kFallbacks[key].angle;
        if (kFallbacks[key].buttons >= 0)
        {
            p.set_TrickButtonA(false);
            p.set_TrickButtonB(kFallbacks[key].buttons == 1);
        }
    }
    // An angle of exactly 0 means no direction is asked for. Button A takes precedence when both
    // are down.
    if (angle != 0.0f)
    {
        const int32_t family = p.get_TrickButtonA() ? kButtonA : (p.get_TrickButtonB() ? kButtonB : kNoButton);
        const int32_t type = SectorTrickType(angle, family);
        // A negative type leaves SelectedTrick as it was, so the earlier selection is the one
        // passed to StartTrick.
        if (type >= 0)
            SelectedTrick = GetTrick(type);
        if (SelectedTrick)
        {
            StartTrick(SelectedTrick.Get());
            // While the requested type is the one being performed, the exit steps below are not
            // reached.
            if (CurrentTrick && CurrentTrick->Type == SelectedTrick->Type)
                return;
        }
    }
    // A repeatable trick is left as soon as its type is no longer requested, whether the angle is
    // 0 or points to another trick. RepeatClipPlaying is raised first, so the next frame does not
    // start the exit again.
    if (r.get_StateFlag05() && CurrentTrick && CurrentTrick->Repeatable && !RepeatClipPlaying && !UpgradeClipPlaying)
    {
        RepeatLevel = 1;
        RepeatClipPlaying = true;
        StartExit(0.00001f);
        return;
    }
    // A trick that is not repeatable leaves only when the direction is released. ExitPlaying makes
    // this happen once.
    if (angle == 0.0f && r.get_StateFlag05() && !ExitPlaying && !RepeatClipPlaying && CurrentTrick && !CurrentTrick->Repeatable)
    {
        ExitPlaying = true;
        StartExit(0.1f);
    }
}

void TrickController::StartExit(float fade)
{
    TrickInfo& trick = Require(CurrentTrick);
    const float d = PlayClip(trick, TrickNames::kExitSuffix, fade, trick.ExitSpeed) / trick.ExitSpeed;
    StartRoutine("ExitRoutine", d);
    StartRoutine("PoseHoldRoutine", d);
}

// Called on every frame in which a direction is held. With StateFlag05 clear it begins the trick;
// otherwise it goes on to the repeat check, which acts on CurrentTrick and not on the argument.
void TrickController::StartTrick(TrickInfo* trick)
{
    TrickInfo& t = Require(trick);
    RiderController& r = Require(rider);
    if (!r.get_StateFlag05())
    {
        // Timers left over from the previous trick's exit are stopped first, or they would run on
        // into the new trick.
        StopRoutine("ExitRoutine");
        StopRoutine("PoseHoldRoutine");
        Require(audio).PlayTrickSound(t.SoundIndex);
        SameTrickOnly = false;
        CurrentTrick = trick;
        // Must be set before the two step calls below: they end a running held or timed trick
        // because they see this flag. That closes it before the scorer is told of the new trick.
        r.set_StateFlag05(true);
        r.set_PoseHeldA(true);
        if (r.get_HeldTrickA() || r.get_HeldTrickB() || r.get_HeldTrickC())
            HeldTrickStep();
        if (r.get_BodyStateX() || r.get_BodyStateY() || r.get_BodyStateZ() || r.get_LowerBailInterrupted() || r.get_UpperBailInterrupted())
            TimedTrickStep();
        const float d = PlayClip(t, TrickNames::kMainSuffix, 0.1f, t.MainSpeed) / t.MainSpeed;
        // A repeatable trick gets separate routines for its main clip and its finish and is open
        // to upgrades; any other is scored as a linked trick and has a single routine.
        if (t.Repeatable)
        {
            Require(scores).BeginTrick(trick);
            StartCoroutineFromEnumerator(Managed::AsObject(MainClipRoutine(d).Get()));
            StartCoroutineFromEnumerator(Managed::AsObject(FinishRoutine(trick).Get()));
        }
        else
        {
            Require(scores).BeginLinkedTrick(trick);
            StartCoroutineFromEnumerator(Managed::AsObject(SingleTrickRoutine(trick, d).Get()));
        }
    }
    // Also reached right after a fresh start, when current is the trick just begun.
    TrickInfo& current = Require(CurrentTrick);
    // With SameTrickOnly set, a request for another type is ignored. With it clear, such a request
    // still repeats the current trick.
    if (SameTrickOnly && t.Type != current.Type)
        return;
    // No further level is counted while either clip flag is up. The upgraded entry replaces the
    // last one in the score instead of adding a second trick.
    if (current.Repeatable && !UpgradeClipPlaying && !RepeatClipPlaying)
    {
        RepeatLevel += 1;
        Require(scores).ReplaceLastTrick(UpgradeTrick(&current).Get());
        const float d = PlayClip(current, TrickNames::kEndSuffix, 0.00001f, current.EndSpeed) / current.EndSpeed;
        StartCoroutineFromEnumerator(Managed::AsObject(RepeatClipRoutine(d).Get()));
    }
}

Managed::Ref<System::String> TrickController::ClipName(TrickInfo& trick, const char* suffix)
{
    return System::String::Concat(&Require(trick.ClipName), System::String::New(suffix).Get());
}

VornaEngine::Animation& TrickController::RiderAnimation()
{
    return Require(Require(AnimationHolder).GetComponent<VornaEngine::Animation>());
}

// Cross-fades to the clip named by the trick's base name plus the suffix, and returns its length
// at normal speed; callers divide by the speed to get seconds. A clip the animation does not have
// raises an exception when its state is fetched.
float TrickController::PlayClip(TrickInfo& trick, const char* suffix, float fade, float speed)
{
    VornaEngine::Animation& animation = RiderAnimation();
    const Managed::Ref<System::String> name = ClipName(trick, suffix);
    animation.CrossFade(name.Get(), fade, 0);
    VornaEngine::AnimationState& state = Require(animation.GetState(name.Get()));
    state.SetSpeed(speed);
    return state.GetLength();
}

void TrickController::HeldTrickStep()
{
    RiderController& r = Require(rider);
    if (!HeldActive)
    {
        // Flag A wins when both are set: type 30 for A, 36 for B. The third held flag starts
        // nothing here.
        if ((r.get_HeldTrickA() || r.get_HeldTrickB()) && !r.get_StateFlag05())
        {
            HeldActive = true;
            Require(scores).BeginHeldTrick(GetTrick(r.get_HeldTrickA() ? 30 : 36));
        }
        return;
    }
    // Ends when both A and B are clear or another trick has taken over. All three rider flags are
    // cleared, so the held trick does not begin again by itself once StateFlag05 falls.
    if ((!r.get_HeldTrickA() && !r.get_HeldTrickB()) || r.get_StateFlag05())
    {
        HeldActive = false;
        r.set_HeldTrickA(false);
        r.set_HeldTrickB(false);
        r.set_HeldTrickC(false);
    }
}

void TrickController::TimedTrickStep()
{
    RiderController& r = Require(rider);
    // Flags, kTimedTypes and TimedActive share one index: slot 2 is BodyStateZ with type 44. A
    // change of order in one must be made in all three.
    const bool flags[5] = {r.get_BodyStateX(), r.get_BodyStateY(), r.get_BodyStateZ(), r.get_LowerBailInterrupted(),
                           r.get_UpperBailInterrupted()};
    static constexpr int32_t kTimedTypes[5] = {20, 68, 44, 18, 54};
    for (int i = 0; i < 5; ++i)
    {
        // Each slot starts when its flag rises and ends when it falls, so a flag that stays up is
        // scored once. A slot that begins in this call can end at the next call at the earliest.
        if (!TimedActive[i])
        {
            if (flags[i] && !r.get_StateFlag05())
            {
                TimedActive[i] = true;
                Require(scores).BeginTimedTrick(GetTrick(kTimedTypes[i]));
            }
        }
        else if (!flags[i] || r.get_StateFlag05() || r.get_IsHalted())
        {
            TimedActive[i] = false;
            Require(scores).EndTimedTrick();
        }
    }
}

// Scored at once as type 0; no active flag is raised, so nothing has to be ended later.
// ReportFlipB does the same with type 19.
void TrickController::ReportFlipA()
{
    Require(scores).AddTrick(GetTrick(0));
}

void TrickController::ReportFlipB()
{
    Require(scores).AddTrick(GetTrick(19));
}

void TrickController::EndTimedTrick()
{
    Require(scores).EndTimedTrick();
}

// Puts the trick state back for a new attempt. The options read in Awake and Start, such as
// FastSpin and HalfTurnMode, are kept.
void TrickController::ResetTricks()
{
    SameTrickOnly = true;
    OrientationSettled = true;
    UpgradeClipPlaying = ExitPlaying = false;
    RepeatLevel = 1;
    SpinAngle = 0.0f;
    TurnRequested = HeldActive = SpinGuard = ComboRestarted = false;
    for (bool& active : TimedActive)
        active = false;
    Require(rider).set_FacingReversed(false);
    StopRoutine("SpinGuardRoutine");
    // Tweens are killed for the pivot object and for its transform, as each is a target of its
    // own.
    TweenKit::Kill(SpinPivot.Get());
    TweenKit::Kill(&PivotTransform());
    VornaEngine::Transform& tilt = Require(TiltTransform);
    TweenKit::Kill(&tilt);
    // Set after the tilt tween is killed; a tween still running would overwrite the zero angles.
    tilt.SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, 0.0f});
}

// Kept apart from ResetTricks, which leaves the tweens of OffsetTransform running.
void TrickController::KillOffsetTweens()
{
    TweenKit::Kill(OffsetTransform.Get());
}

void TrickController::StartRoutine(const char* name, float d)
{
    // The duration is boxed because a routine started by name takes its argument as an object.
    StartCoroutine(System::String::New(name).Get(), Managed::Box<float>(d).Get());
}

void TrickController::StartRoutine(const char* name)
{
    StartCoroutineByName(System::String::New(name).Get());
}

void TrickController::StopRoutine(const char* name)
{
    StopCoroutine(System::String::New(name).Get());
}

VornaEngine::Transform& TrickController::PivotTransform()
{
    return Require(Require(SpinPivot).GetTransform());
}

// ExitRoutine, PoseHoldRoutine and SpinGuardRoutine are started or stopped through string literals
// above, so renaming one means changing the method, its entry here and the literals together.
VORNA_CLASS_BEGIN(TrickController, "", "TrickController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(TiltTransform).Public();
    VORNA_FIELD(OffsetTransform).Public();
    VORNA_FIELD(trickTable);
    VORNA_FIELD(RepeatLevel);
    VORNA_FIELD(SpinPivot);
    VORNA_FIELD(AnimationHolder);
    VORNA_FIELD(CurrentTrick);
    VORNA_FIELD(SelectedTrick);
    VORNA_FIELD(ExitPlaying);
    VORNA_FIELD(RepeatClipPlaying);
    VORNA_FIELD(UpgradeClipPlaying);
    VORNA_FIELD(HeldActive);
    VORNA_FIELD(SpinGuard);
    VORNA_FIELD(ComboRestarted);
    VORNA_FIELD(HeldTricksEnabled);
    VORNA_FIELD(RelaxedSpinStart);
    VORNA_FIELD(FastSpin);
    VORNA_FIELD(SameTrickOnly);
    VORNA_FIELD(HalfTurnMode);
    VORNA_FIELD(TiltActive);
    VORNA_FIELD(OrientationSettled);
    VORNA_FIELD(TurnRequested);
    VORNA_FIELD(controls);
    VORNA_FIELD(rider);
    VORNA_FIELD(scores);
    VORNA_FIELD(audio);
    VORNA_FIELD(SpinAngle);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(MapTrickInput);
    VORNA_METHOD(StartTrick);
    VORNA_METHOD(UpgradeTrick);
    VORNA_METHOD(HeldTrickStep);
    VORNA_METHOD(TimedTrickStep);
    VORNA_METHOD(TurnBackCheck);
    VORNA_METHOD(TurnBack);
    VORNA_METHOD(UpdateSpin);
    VORNA_METHOD(CountSpins);
    VORNA_METHOD(BeginSpinTrick);
    VORNA_METHOD(CountSpinTrick);
    VORNA_METHOD(ResetTricks);
    VORNA_METHOD(KillOffsetTweens);
    VORNA_METHOD(ReportFlipA);
    VORNA_METHOD(ReportFlipB);
    VORNA_METHOD(EndTimedTrick);
    VORNA_METHOD(BuildTrickTable);
    VORNA_METHOD(LocalizeTrickNames);
    VORNA_METHOD(MainClipRoutine);
    VORNA_METHOD(FinishRoutine);
    VORNA_METHOD(SingleTrickRoutine);
    VORNA_METHOD(RepeatClipRoutine);
    VORNA_METHOD(ExitRoutine);
    VORNA_METHOD(PoseHoldRoutine);
    VORNA_METHOD(ReleaseWaitRoutine);
    VORNA_METHOD(SpinGuardRoutine);
VORNA_CLASS_END
