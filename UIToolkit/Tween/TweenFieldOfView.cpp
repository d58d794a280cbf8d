/*
 * Animates one number of a camera, in two parallel classes that differ in the camera property they
 * write. In each, OnUpdate blends the end values and passes the result to SetValue, which reaches
 * the camera through GetCachedCamera. The two share no camera code, so a change to the lookup or
 * the blend in one has to be repeated in the other.
 */
#include "UIToolkit/Tween/TweenFieldOfView.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Object;

Managed::Ref<VornaEngine::Camera> TweenFieldOfView::GetCachedCamera()
{
    // The lookup repeats as long as the cached reference tests false, so a camera added after a
    // failed lookup is still found.
    if (!Object::OperatorBool(cachedCamera.Get()))
        cachedCamera = GetComponent<VornaEngine::Camera>();
    return cachedCamera;
}

void TweenFieldOfView::OnUpdate(float value, bool)
{
    // From 40 to 60, a factor of 1.1 gives 62 degrees.
    SetValue(LerpUnclamped(from, to, value));
}

Managed::Ref<TweenFieldOfView> TweenFieldOfView::Begin(VornaEngine::GameObject* gameObject, float duration, float degrees)
{
    return BeginTo(gameObject, duration, degrees);
}

Managed::Ref<VornaEngine::Camera> TweenOrthographicSize::GetCachedCamera()
{
    if (!Object::OperatorBool(cachedCamera.Get()))
        cachedCamera = GetComponent<VornaEngine::Camera>();
    return cachedCamera;
}

void TweenOrthographicSize::OnUpdate(float value, bool)
{
    // From 5 to 10, a factor of 0.5 gives 7.5 and one of -0.1 gives 4.5, below the start value.
    SetValue(LerpUnclamped(from, to, value));
}

Managed::Ref<TweenOrthographicSize> TweenOrthographicSize::Begin(VornaEngine::GameObject* gameObject, float duration, float size)
{
    return BeginTo(gameObject, duration, size);
}

VORNA_CLASS_BEGIN(TweenFieldOfView, "", "TweenFieldOfView", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Field of View");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedCamera);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    RegisterValueTweenMethods(c, "get_fov", "set_fov", ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenOrthographicSize, "", "TweenOrthographicSize", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Orthographic Size");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedCamera);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    RegisterValueTweenMethods(c, "get_orthoSize", "set_orthoSize", ValueTweenAssume::kWithout);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
