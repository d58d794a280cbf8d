/*
 * Connects script components that have an image-effect method to the camera on their game object.
 * ScriptImageFilterOf builds the entry, which carries the component and the RenderImage callback;
 * entries are added or removed as behaviours are enabled or disabled, and AddScriptImageEffects
 * adds those of a whole game object at once. InstallScriptImageEffects must run first, as it puts
 * these functions into the hook tables. When a filter runs, RenderImage calls the managed method.
 */
#include "Runtime/Camera/ScriptBindings/ScriptImageEffects.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/ImageFilters.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/GameScripts/ScriptImageEffectHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace scriptimageeffects
{
// A missing texture reaches the script as a null argument.
ScriptingObjectPtr WrapperOf(RenderTexture* texture)
{
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

// Nothing without a managed instance; an exception is logged against the component.
void RenderImage(Vorna::Component* component, RenderTexture* source, RenderTexture* destination)
{
    // The cast is unchecked. It holds because ScriptImageFilterOf, which sets this callback,
    // stores a GameBehaviour as the component.
    GameBehaviour& behaviour = static_cast<GameBehaviour&>(*component);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingMethodPtr method = behaviour.GetMethod(kScriptOnRenderImage);
    if (instance == nullptr || method == nullptr || AreScriptFrameHooksEmpty())
        return;
    ScriptingArguments arguments;
    // Arguments are positional: the source must be added before the destination.
    arguments.AddObject(WrapperOf(source));
    arguments.AddObject(WrapperOf(destination));
    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvokeMethod(method, instance, arguments, &exception, 0);
    // The exception comes back through the out pointer and ends here as a log entry, so it does
    // not travel on to the code that ran the filter.
    if (exception != nullptr)
        LogScriptingException(exception, behaviour.GetInstanceID());
}

// No game object and no camera both give nullptr, which turns the enabled and disabled hooks into
// no-ops.
Camera* CameraOf(const GameBehaviour& behaviour)
{
    const GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void BehaviourEnabled(GameBehaviour& behaviour)
{
    if (Camera* camera = CameraOf(behaviour))
        camera->AddImageEffect(ScriptImageFilterOf(behaviour));
}

void BehaviourDisabled(GameBehaviour& behaviour)
{
    // The entry is rebuilt from the behaviour, not remembered from when it was added, so
    // ScriptImageFilterOf must describe one behaviour the same way both times.
    if (Camera* camera = CameraOf(behaviour))
        camera->RemoveImageEffect(ScriptImageFilterOf(behaviour));
}

void AddScriptImageEffects(Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject->GetComponentAtIndex(i);
        // This class test is what makes the cast below valid.
        if (!component.IsDerivedFromClassID(GameBehaviour::kClassID))
            continue;
        GameBehaviour& behaviour = static_cast<GameBehaviour&>(component);
        // A disabled behaviour is left out here and joins through BehaviourEnabled once it is
        // enabled. Filters are added in component order.
        if (behaviour.GetEnabled() && behaviour.GetMethod(kScriptOnRenderImage) != nullptr)
            camera.AddImageEffect(ScriptImageFilterOf(behaviour));
    }
}
} // namespace scriptimageeffects

ImageFilter ScriptImageFilterOf(GameBehaviour& behaviour)
{
    ImageFilter filter;
    filter.component = &behaviour;
    filter.callback = &scriptimageeffects::RenderImage;
    // Without the method both flags keep ImageFilter's defaults; the component and callback are
    // set either way.
    if (ScriptingMethodPtr method = behaviour.GetMethod(kScriptOnRenderImage))
    {
        const CommonScriptingClasses& classes = GetCommonScriptingClasses();
        filter.transformsToLDR = ScriptingMethodHasAttribute(method, classes.imageEffectTransformsToLDR);
        filter.opaqueStage = ScriptingMethodHasAttribute(method, classes.imageEffectOpaque);
    }
    return filter;
}

void InstallScriptImageEffects()
{
    ScriptImageEffectHooks& hooks = GetScriptImageEffectHooks();
    hooks.behaviourEnabled = &scriptimageeffects::BehaviourEnabled;
    hooks.behaviourDisabled = &scriptimageeffects::BehaviourDisabled;
    GetCameraServices().addScriptImageEffects = &scriptimageeffects::AddScriptImageEffects;
}
