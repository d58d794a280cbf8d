// TweenVolume: tweens the object's audio source's volume (unclamped), enabling the source only
// while it is audible. Without a source it logs an error and disables itself on every access.
#pragma once

#include "ScriptingAPI/Audio/AudioSource.h"
#include "UIToolkit/Tween/UIValueTween.h"

class TweenVolume : public UIValueTween<TweenVolume>
{
    VORNA_CLASS(TweenVolume, UITweenBase)
public:
    Managed::Ref<VornaEngine::AudioSource> GetAudioSource();
    // 0 without a source.
    float GetValue();
    void SetValue(float volume);
    void OnUpdate(float value, bool finished) override;
    // A target above 0 enables and starts the source; a duration of 0 still runs the tween.
    static Managed::Ref<TweenVolume> Begin(VornaEngine::GameObject* gameObject, float duration, float volume);

    float from = 1.0f;
    float to = 1.0f;
    Managed::Ref<VornaEngine::AudioSource> audioSource;
};
