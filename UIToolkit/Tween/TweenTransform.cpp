/*
 * Blends position, scale and rotation towards an end transform. Both end poses are read again at
 * each step, so the motion follows transforms that move meanwhile. Only the fallback start pose is
 * fixed, captured on the first step that has an end.
 */
#include "UIToolkit/Tween/TweenTransform.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Quaternion;
using VornaEngine::Vector3;

void TweenTransform::OnUpdate(float value, bool finished)
{
    // Without an end nothing happens: no pose is captured and no parenting takes place.
    if (!to)
        return;
    // Captured once, before the first write; reading it again later would take the already moved
    // pose as the start.
    if (!cachedTransform)
    {
        cachedTransform = GetTransform();
        startPosition = cachedTransform->GetPosition();
        startRotation = cachedTransform->GetRotation();
        startScale = cachedTransform->GetLocalScale();
    }
    const Vector3 fromPosition = from ? from->GetPosition() : startPosition;
    const Vector3 fromScale = from ? from->GetLocalScale() : startScale;
    const Quaternion fromRotation = from ? from->GetRotation() : startRotation;
    // Position is blended in world space, scale in local space. From x 0 to x 8, a factor of 0.25
    // gives 2 and one of 1.1 gives 8.8, as these two blends aren't clamped.
    cachedTransform->SetPosition(fromPosition * (1.0f - value) + to->GetPosition() * value);
    cachedTransform->SetLocalScale(fromScale * (1.0f - value) + to->GetLocalScale() * value);
    cachedTransform->SetRotation(Quaternion::Slerp(fromRotation, to->GetRotation(), value));
    // Waits for the finishing step and runs after the final pose is written.
    if (attachOnFinish && finished)
        cachedTransform->AssignParent(to.Get());
}

Managed::Ref<TweenTransform> TweenTransform::BeginBetween(VornaEngine::GameObject* gameObject, float duration, VornaEngine::Transform* start,
                                                          VornaEngine::Transform* end)
{
    Managed::Ref<TweenTransform> tween = UITweenBase::Begin<TweenTransform>(gameObject, duration);
    if (!tween)
        return nullptr;
    // May be null, which selects the captured start pose.
    tween->from = start;
    tween->to = end;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenTransform, "", "TweenTransform", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Transform");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(attachOnFinish).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(startPosition);
    VORNA_FIELD(startRotation);
    VORNA_FIELD(startScale);
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(Begin);
    VORNA_NAMED_METHOD("Begin", BeginBetween);
VORNA_CLASS_END
