// TweenScale: tweens a transform's local scale (unclamped); while asked, each step has the
// nearest table above reposition.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Tween/UIValueTween.h"

class UITable;

// Reads and writes go straight to the local scale, so the parent's scale still multiplies the
// visible size.
class TweenScale : public UIValueTween<TweenScale>
{
    VORNA_CLASS(TweenScale, UITweenBase)
public:
    Managed::Ref<VornaEngine::Transform> GetCachedTransform() { return CachedTransformPointer(); }
    VornaEngine::Transform* CachedTransformPointer() { return CachedTransformIn(cachedTransform); }
    VornaEngine::Vector3 GetValue() { return CachedTransformPointer()->GetLocalScale(); }
    void SetValue(const VornaEngine::Vector3& scale) { CachedTransformPointer()->SetLocalScale(scale); }
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenScale> Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Vector3& scale);

    // Both ends default to 1, so an unconfigured tween holds normal size instead of collapsing the
    // object to 0.
    VornaEngine::Vector3 from{1.0f, 1.0f, 1.0f};
    VornaEngine::Vector3 to{1.0f, 1.0f, 1.0f};
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    // Handed over at every step, so it can be switched while the tween runs.
    bool repositionTable = false;
    Managed::Ref<UITable> table;
};
