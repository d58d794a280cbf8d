/*
 * Fades an audio source and switches it on and off with its loudness. Every access goes through
 * GetAudioSource, which caches the source or disables the tween and returns null. Callers
 * therefore test the result before using it.
 */
#include "UIToolkit/Tween/TweenVolume.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

using VornaEngine::Object;

Managed::Ref<VornaEngine::AudioSource> TweenVolume::GetAudioSource()
{
    if (Object::OperatorBool(audioSource.Get()))
        return audioSource;
    audioSource = GetComponent<VornaEngine::AudioSource>();
    if (!Object::OperatorBool(audioSource.Get()))
    {
        VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(XeloToolkitTexts::kTweenVolumeNoSource).Get(), this);
        SetEnabled(false);
        return nullptr;
    }
    return audioSource;
}

float TweenVolume::GetValue()
{
    Managed::Ref<VornaEngine::AudioSource> source = GetAudioSource();
    // The 0 for a missing source also becomes the start value in Begin, which then returns a tween
    // that is already disabled.
    return source ? source->GetVolume() : 0.0f;
}

void TweenVolume::SetValue(float volume)
{
    if (Managed::Ref<VornaEngine::AudioSource> source = GetAudioSource())
        source->SetVolume(volume);
}

void TweenVolume::OnUpdate(float value, bool)
{
    SetValue(LerpUnclamped(from, to, value));
    // The volume is read back after the write: 0.005 disables the source, 0.02 enables it. This
    // happens only in OnUpdate, so calling SetValue directly leaves the enabled state alone.
    if (Managed::Ref<VornaEngine::AudioSource> source = GetAudioSource())
        source->SetEnabled(source->GetVolume() > 0.01f);
}

Managed::Ref<TweenVolume> TweenVolume::Begin(VornaEngine::GameObject* gameObject, float duration, float volume)
{
    Managed::Ref<TweenVolume> tween = UITweenBase::Begin<TweenVolume>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->GetValue();
    tween->to = volume;
    // A fade to 0 skips this block and doesn't start a source that isn't playing.
    Managed::Ref<VornaEngine::AudioSource> source = volume > 0.0f ? tween->GetAudioSource() : nullptr;
    if (source)
    {
        // An earlier fade to silence may have left the source disabled, so it is enabled before
        // playback starts.
        source->SetEnabled(true);
        source->PlayNoDelay();
    }
    return tween;
}

VORNA_CLASS_BEGIN(TweenVolume, "", "TweenVolume", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Volume");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(audioSource);
    VORNA_NAMED_METHOD("get_audioSource", GetAudioSource);
    RegisterValueTweenMethods(c, "get_volume", "set_volume", ValueTweenAssume::kWithout);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
