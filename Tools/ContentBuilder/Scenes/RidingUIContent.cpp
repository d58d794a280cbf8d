/*
 * Builds the objects behind a riding scene's UI in steps that share s_Builder. AddRidingUIBuilder
 * must come first and sets it, AddTrainingGuide may then attach a lesson, and AddChaseCameraForUI
 * comes last, handing over the camera's animator and clearing the pointer. Called out of that
 * order, the camera step fails with an error, as does the guide step when the scene has a lesson.
 * The screen recorder stands apart and does not use the builder.
 */
#include "Tools/ContentBuilder/Scenes/RidingUIContent.h"

#include "Game/Flow/ScreenRecorder.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/MenuSequenceTrigger.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/RunMenuButton.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Game/GameNames.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Runtime/Utilities/Logging.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/TrainingGuides.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace
{
// The scene's builder between its two content steps.
BmxSamples::RidingSceneUIBuilder* s_Builder = nullptr;

// The results panel's reveal source on the object, with the reveal clip, waiting to be played.
VornaEngine::AudioSource* AddRevealSound(SceneContent& scene, GameObject& object)
{
    // Null comes back when either the clip or the source is missing, and AddRidingUIBuilder then
    // stops before it adds its script.
    AudioClip* clip = GetGameSound(scene.GetBuild(), GameNames::Sounds::kResultsReveal);
    AudioSource* source = clip != nullptr ? AddWaitingAudioSource(object, clip) : nullptr;
    return source != nullptr ? ScriptingWrapperOf<VornaEngine::AudioSource>(*source).Get() : nullptr;
}

// Triggers stay out of the rider's ground probes; the zone stands across the run, taller than a
// jump off a kicker.
constexpr int32_t kGuideZoneLayer = 2;
const Vector3f kGuideZoneSize(1.0f, 12.0f, 4.0f);
constexpr float kGuideZoneCentreY = 5.0f;

// Each script is added only if the one before it was, so testing the last one covers all three. On
// failure the object stays switched off and is not added to the scene.
MenuScreenController* AddGuideObject(SceneContent& scene, const trainingguides::Guide& guide)
{
    GameObject& object = scene.CreateGameObject(GameNames::LevelScripts::kModePanelObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The scripts wake once they hold the run button they share.
    object.SetActive(false);
    auto* runButton = AddContentScriptOf<RunMenuButton>(scene.GetBuild(), object);
    auto* modes = runButton != nullptr ? AddContentScriptOf<ModeButtonPanel>(scene.GetBuild(), object) : nullptr;
    auto* sequence = modes != nullptr ? AddContentScriptOf<MenuScreenController>(scene.GetBuild(), object) : nullptr;
    if (sequence == nullptr)
        return nullptr;
    modes->runButton = runButton;
    sequence->runButton = runButton;
    sequence->challengeNumber = guide.challenge;
    // Pointers to the four fields let one loop fill them in order: the first tag goes to
    // stateText1, the fourth to stateText4.
    Managed::Ref<System::String>* texts[] = {&sequence->stateText1, &sequence->stateText2, &sequence->stateText3, &sequence->stateText4};
    for (int32_t k = 0; k < 4; ++k)
        *texts[k] = System::String::New(GameNames::UIStates::kGuideTags[k]);
    // Switched on only after the run button, the challenge and the texts are set, and before the
    // hierarchy is added, so the object goes into the scene active.
    object.SetActive(true);
    return scene.AddHierarchy(object) ? sequence : nullptr;
}

// The trigger is tied to the sequence it opens, so the guide object has to be built before its
// zone.
bool AddGuideZone(SceneContent& scene, float x, MenuScreenController& sequence)
{
    GameObject& zone = scene.CreateGameObject(GameNames::MenuSequence::kTriggerZone, nullptr, Vector3f(x, kGuideZoneCentreY, 0.0f));
    zone.SetLayer(kGuideZoneLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(zone, BoxCollider::kClassID));
    auto* trigger = box != nullptr ? AddContentScriptOf<MenuSequenceTrigger>(scene.GetBuild(), zone) : nullptr;
    if (trigger == nullptr)
        return false;
    box->SetSize(kGuideZoneSize);
    box->SetIsTrigger(true);
    trigger->screen = &sequence;
    return scene.AddHierarchy(zone);
}
}

bool AddRidingUIBuilder(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(GameNames::RidingScene::kUIBuilder, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The source enters before the builder's script: its object is switched off while it is added.
    VornaEngine::AudioSource* revealSound = AddRevealSound(scene, object);
    // A missing sound sets the pointer to null, which also drops a builder left over from an
    // earlier scene, so the later steps cannot write into the wrong one.
    s_Builder = revealSound != nullptr ? AddContentScriptOf<BmxSamples::RidingSceneUIBuilder>(scene.GetBuild(), object) : nullptr;
    UIAtlas* atlas = s_Builder != nullptr ? AddGameAtlasObject(scene, &object) : nullptr;
    if (atlas == nullptr)
    {
        ErrorString("The riding UI's builder could not be added.");
        return false;
    }
    s_Builder->atlas = atlas;
    // A missing font is no error: the builder's field is left as it was and the step carries on,
    // unlike a missing sound or atlas.
    if (TextRenderingPrivate::Font* font = GetGameFont(scene.GetBuild(), false))
        s_Builder->font = ScriptingWrapperOf<VornaEngine::Font>(*font);
    s_Builder->revealSound = revealSound;
    return scene.AddHierarchy(object);
}

// The recorder is an object of its own, so this step can run before or after those that share the
// builder.
bool AddScreenRecorderObject(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(GameNames::RunEnd::kReplayKitObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    ScreenRecorder* recorder = AddContentScriptOf<ScreenRecorder>(scene.GetBuild(), object);
    if (recorder == nullptr)
    {
        ErrorString("The riding scene's screen recorder could not be added.");
        return false;
    }
    recorder->keepAcrossScenes = false;
    return scene.AddHierarchy(object);
}

// A scene with no guide of its name succeeds with nothing added. Otherwise this must run while
// s_Builder is set, after AddRidingUIBuilder and before the camera step clears it.
bool AddTrainingGuide(SceneContent& scene)
{
    const trainingguides::Guide* guide = trainingguides::FindGuide(scene.GetName().c_str());
    if (guide == nullptr)
        return true;
    MenuScreenController* sequence = s_Builder != nullptr ? AddGuideObject(scene, *guide) : nullptr;
    // The null test comes first, so the sequence is dereferenced only when it exists. A guide
    // marked kNoZone gets its lesson without a trigger zone.
    if (sequence == nullptr || (guide->zoneX != trainingguides::kNoZone && !AddGuideZone(scene, guide->zoneX, *sequence)))
    {
        ErrorString(FormatString("The guided lesson of '%s' could not be added.", scene.GetName().c_str()).c_str());
        return false;
    }
    // The builder is written to only after the guide object and any zone have succeeded, so a
    // failed lesson leaves its fields alone.
    s_Builder->guide = sequence;
    s_Builder->guideTitle = System::String::New(guide->title);
    Managed::Ref<System::String>* texts[] = {&s_Builder->guideText1, &s_Builder->guideText2, &s_Builder->guideText3, &s_Builder->guideText4};
    for (int32_t k = 0; k < 4; ++k)
        *texts[k] = System::String::New(guide->texts[k]);
    return true;
}

// Takes the camera's course length from the scene's layout. Without a layout it returns false
// before reaching AddChaseCameraForUI, so s_Builder is not cleared.
bool AddRidingCameraForUI(SceneContent& scene)
{
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    return layout != nullptr && AddChaseCameraForUI(scene, layout->length);
}

// For callers that know the course's length themselves and need no layout.
bool AddChaseCameraForUI(SceneContent& scene, float courseLength)
{
    if (s_Builder == nullptr)
    {
        ErrorString("The chase camera was asked for before the riding UI's builder.");
        return false;
    }
    CurveAnimator* animator = AddRidingCamera(scene, courseLength);
    s_Builder->effectHost = animator;
    // Cleared whether or not the camera was made, so a second call without a new builder ends in
    // the error above and cannot touch a finished scene's builder.
    s_Builder = nullptr;
    return animator != nullptr;
}
