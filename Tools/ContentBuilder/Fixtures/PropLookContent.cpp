/*
 * Makes root objects at the origin, each carrying one sample script, and adds each to the level by
 * itself. The functions share no state, but AddSunCurve looks up the ground sprite and so needs
 * that sprite to exist before it is called. In each function the script goes on before
 * AddHierarchy, so that the object is placed complete.
 */
#include "Tools/ContentBuilder/Fixtures/PropLookContent.h"

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"
#include "Tools/ContentBuilder/SampleScripts/GUIForm.h"
#include "Tools/ContentBuilder/SampleScripts/GUIPanel.h"
#include "Tools/ContentBuilder/SampleScripts/PropLook.h"
#include "Tools/ContentBuilder/SampleScripts/SunCurve.h"

bool AddPropLook(SceneContent& scene)
{
    GameObject& look = scene.CreateGameObject("Look", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), look, &BmxSamples::PropLook::StaticClass()) == nullptr)
    {
        ErrorString("The prop look could not be added.");
        return false;
    }
    return scene.AddHierarchy(look);
}

bool AddGUIPanel(SceneContent& scene)
{
    GameObject& panel = scene.CreateGameObject("GUI Panel", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), panel, &BmxSamples::GUIPanel::StaticClass()) == nullptr)
    {
        ErrorString("The GUI panel could not be added.");
        return false;
    }
    return scene.AddHierarchy(panel);
}

bool AddGUIForm(SceneContent& scene)
{
    GameObject& form = scene.CreateGameObject("GUI Form", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), form, &BmxSamples::GUIForm::StaticClass()) == nullptr)
    {
        ErrorString("The GUI form could not be added.");
        return false;
    }
    return scene.AddHierarchy(form);
}

bool AddSunCurve(SceneContent& scene)
{
    GameObject& holder = scene.CreateGameObject("Sun Curve", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), holder, &BmxSamples::SunCurve::StaticClass());
    // The fields below are written on the script object itself, so a behaviour without an instance
    // counts as a failure too.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString("The sun curve could not be added.");
        return false;
    }
    auto& script = *static_cast<BmxSamples::SunCurve*>(behaviour->GetInstance());
    // The script's field holds a managed curve, while the keys are set on the native curve behind
    // it; the managed object must therefore be made first.
    script.m_Brightness = Managed::New<VornaEngine::AnimationCurve>();
    auto& curve = *static_cast<AnimationCurve*>(script.m_Brightness->GetNativePtr());
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    // The sprite is looked up here, not made. When it is missing the function returns before
    // AddHierarchy, so the holder is not placed with an unset sprite.
    Sprite* sign = FindGroundSprite();
    if (sign == nullptr)
    {
        ErrorString("The ground sprite is missing: the sun curve cannot read it.");
        return false;
    }
    // The field takes the scripting side's sprite, not the native one, so the native sprite's
    // wrapper is fetched, or made if it has none yet.
    script.m_Sign = static_cast<VornaEngine::Sprite*>(GetOrCreateScriptingWrapper(sign));
    return scene.AddHierarchy(holder);
}
