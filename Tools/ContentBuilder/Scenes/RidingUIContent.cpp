#include "Tools/ContentBuilder/Scenes/RidingUIContent.h"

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
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace
{
// The scene's builder between its two content steps.
BmxSamples::RidingSceneUIBuilder* s_Builder = nullptr;

// The results panel's reveal source on the object, with the reveal clip, waiting to be played.
VornaEngine::AudioSource* AddRevealSound(SceneContent& scene, GameObject& object)
{
    AudioClip* clip = GetGameSound(scene.GetBuild(), GameNames::Sounds::kResultsReveal);
    AudioSource* source = clip != nullptr ? AddWaitingAudioSource(object, clip) : nullptr;
    return source != nullptr ? ScriptingWrapperOf<VornaEngine::AudioSource>(*source).Get() : nullptr;
}
}

bool AddRidingUIBuilder(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(GameNames::RidingScene::kUIBuilder, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The source enters before the builder's script: its object is switched off while it is added.
    VornaEngine::AudioSource* revealSound = AddRevealSound(scene, object);
    s_Builder = revealSound != nullptr ? AddContentScriptOf<BmxSamples::RidingSceneUIBuilder>(scene.GetBuild(), object) : nullptr;
    UIAtlas* atlas = s_Builder != nullptr ? AddGameAtlasObject(scene, &object) : nullptr;
    if (atlas == nullptr)
    {
        ErrorString("The riding UI's builder could not be added.");
        return false;
    }
    s_Builder->atlas = atlas;
    if (TextRenderingPrivate::Font* font = GetGameFont(scene.GetBuild(), false))
        s_Builder->font = ScriptingWrapperOf<VornaEngine::Font>(*font);
    s_Builder->revealSound = revealSound;
    return scene.AddHierarchy(object);
}

bool AddRidingCameraForUI(SceneContent& scene)
{
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    return layout != nullptr && AddChaseCameraForUI(scene, layout->length);
}

bool AddChaseCameraForUI(SceneContent& scene, float courseLength)
{
    if (s_Builder == nullptr)
    {
        ErrorString("The chase camera was asked for before the riding UI's builder.");
        return false;
    }
    CurveAnimator* animator = AddRidingCamera(scene, courseLength);
    s_Builder->effectHost = animator;
    s_Builder = nullptr;
    return animator != nullptr;
}
