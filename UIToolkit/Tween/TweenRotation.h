// TweenRotation: tweens a transform's local rotation between two sets of Euler angles, each
// angle lerped on its own (so 350 → 10 turns the long way), or along the shortest arc with
// useSlerp.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Tween/UIValueTween.h"

class TweenRotation : public UITweenBase
{
    VORNA_CLASS(TweenRotation, UITweenBase)
public:
    Managed::Ref<VornaEngine::Transform> GetCachedTransform() { return CachedTransformPointer(); }
    VornaEngine::Transform* CachedTransformPointer() { return CachedTransformIn(cachedTransform); }
    VornaEngine::Quaternion GetValue() { return CachedTransformPointer()->GetLocalRotation(); }
    void SetValue(const VornaEngine::Quaternion& rotation) { CachedTransformPointer()->SetLocalRotation(rotation); }
    void OnUpdate(float value, bool finished) override;
    void SetFromCurrent() override { from = GetValue().GetEulerAngles(); }
    void SetToCurrent() override { to = GetValue().GetEulerAngles(); }
    void AssumeFrom() { SetValue(VornaEngine::Quaternion::EulerFromVector(from)); }
    void AssumeTo() { SetValue(VornaEngine::Quaternion::EulerFromVector(to)); }
    static Managed::Ref<TweenRotation> Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Quaternion& rotation);

    VornaEngine::Vector3 from{};
    VornaEngine::Vector3 to{};
    bool useSlerp = false;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
};
