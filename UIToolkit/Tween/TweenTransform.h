// TweenTransform: moves, turns and scales a transform from one transform's pose to another's;
// without a start transform it starts from the pose the object had on its first step (kept for
// the component's life). With attachOnFinish it ends parented under the end transform.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Tween/UITweenBase.h"

class TweenTransform : public UITweenBase
{
    VORNA_CLASS(TweenTransform, UITweenBase)
public:
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenTransform> Begin(VornaEngine::GameObject* gameObject, float duration, VornaEngine::Transform* end)
    {
        return BeginBetween(gameObject, duration, nullptr, end);
    }
    static Managed::Ref<TweenTransform> BeginBetween(VornaEngine::GameObject* gameObject, float duration, VornaEngine::Transform* start,
                                                     VornaEngine::Transform* end);

    Managed::Ref<VornaEngine::Transform> from;
    Managed::Ref<VornaEngine::Transform> to;
    bool attachOnFinish = false;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    VornaEngine::Vector3 startPosition{};
    VornaEngine::Quaternion startRotation{0.0f, 0.0f, 0.0f, 1.0f};
    VornaEngine::Vector3 startScale{};
};
