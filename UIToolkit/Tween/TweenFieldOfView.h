// TweenFieldOfView and TweenOrthographicSize: tween the object's camera's field of view or
// orthographic size with an unclamped lerp, so an overshooting curve passes the end value.
#pragma once

#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/Tween/UIValueTween.h"

// GetValue and SetValue are not virtual; passing the class itself as the template argument lets
// the base reach them, and from and to, by name.
class TweenFieldOfView : public UIValueTween<TweenFieldOfView>
{
    VORNA_CLASS(TweenFieldOfView, UITweenBase)
public:
    Managed::Ref<VornaEngine::Camera> GetCachedCamera();
    // The camera is used without a null check, here and in SetValue, so the object must carry one
    // before either is called.
    float GetValue() { return GetCachedCamera()->GetFieldOfView(); }
    void SetValue(float degrees) { GetCachedCamera()->SetFieldOfView(degrees); }
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenFieldOfView> Begin(VornaEngine::GameObject* gameObject, float duration, float degrees);

    // With both ends equal, an unconfigured tween writes 45 at every step.
    float from = 45.0f;
    float to = 45.0f;
    Managed::Ref<VornaEngine::Camera> cachedCamera;
};

class TweenOrthographicSize : public UIValueTween<TweenOrthographicSize>
{
    VORNA_CLASS(TweenOrthographicSize, UITweenBase)
public:
    Managed::Ref<VornaEngine::Camera> GetCachedCamera();
    // Needs a camera on the object, as does SetValue.
    float GetValue() { return GetCachedCamera()->GetOrthographicSize(); }
    void SetValue(float size) { GetCachedCamera()->SetOrthographicSize(size); }
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenOrthographicSize> Begin(VornaEngine::GameObject* gameObject, float duration, float size);

    float from = 1.0f;
    float to = 1.0f;
    // Filled by GetCachedCamera; read it through that method, since the field may still be empty.
    Managed::Ref<VornaEngine::Camera> cachedCamera;
};
