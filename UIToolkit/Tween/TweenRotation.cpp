/*
 * Turns a transform by blending Euler angles or quaternions, as useSlerp decides at each step.
 * Begin stores both ends as Euler angles, and OnUpdate converts them to a quaternion before
 * writing.
 */
#include "UIToolkit/Tween/TweenRotation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Mathf;
using VornaEngine::Quaternion;

void TweenRotation::OnUpdate(float value, bool)
{
    // Halfway from 350 to 10 about one axis, slerp gives 0 while the separate angles give 180.
    if (useSlerp)
        SetValue(Quaternion::Slerp(Quaternion::EulerFromVector(from), Quaternion::EulerFromVector(to), value));
    else
        SetValue(Quaternion::EulerFromAngles(Mathf::LerpClamped(from.x, to.x, value), Mathf::LerpClamped(from.y, to.y, value),
                                             Mathf::LerpClamped(from.z, to.z, value)));
}

Managed::Ref<TweenRotation> TweenRotation::Begin(VornaEngine::GameObject* gameObject, float duration, const Quaternion& rotation)
{
    Managed::Ref<TweenRotation> tween = UITweenBase::Begin<TweenRotation>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->GetValue().GetEulerAngles();
    // A quaternion can't hold whole extra turns, so a spin from 0 to 720 can't be requested here;
    // it needs from and to set directly, with useSlerp off.
    tween->to = rotation.GetEulerAngles();
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenRotation, "", "TweenRotation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Rotation");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(useSlerp).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    RegisterValueTweenMethods(c, "get_rotation", "set_rotation", ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
