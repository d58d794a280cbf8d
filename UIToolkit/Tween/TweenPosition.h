// TweenPosition: tweens a transform's local or world position (unclamped). In local space an
// anchored rect is moved instead, so its anchor offsets move with it by whole pixels.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Tween/UIValueTween.h"

class UIAnchoredRect;

class TweenPosition : public UIValueTween<TweenPosition>
{
    VORNA_CLASS(TweenPosition, UITweenBase)
public:
    Managed::Ref<VornaEngine::Transform> GetCachedTransform() { return CachedTransformPointer(); }
    VornaEngine::Transform* CachedTransformPointer() { return CachedTransformIn(cachedTransform); }
    void Awake();
    VornaEngine::Vector3 GetValue();
    void SetValue(const VornaEngine::Vector3& position);
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenPosition> Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Vector3& position)
    {
        return BeginInSpace(gameObject, duration, position, false);
    }
    // The space is set before the start value is read.
    static Managed::Ref<TweenPosition> BeginInSpace(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Vector3& position,
                                                    bool world);

    VornaEngine::Vector3 from{};
    VornaEngine::Vector3 to{};
    bool worldSpace = false;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UIAnchoredRect> rect;
};
