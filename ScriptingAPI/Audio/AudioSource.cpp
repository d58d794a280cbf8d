#include "ScriptingAPI/Audio/AudioSource.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
float AudioSource::GetVolume()
{
    static Managed::InternalCall<float(AudioSource*)> s_Call("VornaEngine.AudioSource::get_volume()");
    return s_Call(this);
}

void AudioSource::SetVolume(float volume)
{
    static Managed::InternalCall<void(AudioSource*, float)> s_Call("VornaEngine.AudioSource::set_volume(System.Single)");
    s_Call(this, volume);
}

float AudioSource::GetPitch()
{
    static Managed::InternalCall<float(AudioSource*)> s_Call("VornaEngine.AudioSource::get_pitch()");
    return s_Call(this);
}

void AudioSource::SetPitch(float pitch)
{
    static Managed::InternalCall<void(AudioSource*, float)> s_Call("VornaEngine.AudioSource::set_pitch(System.Single)");
    s_Call(this, pitch);
}

void AudioSource::SetTime(float seconds)
{
    static Managed::InternalCall<void(AudioSource*, float)> s_Call("VornaEngine.AudioSource::set_time(System.Single)");
    s_Call(this, seconds);
}

Managed::Ref<AudioClip> AudioSource::GetClip()
{
    static Managed::InternalCall<AudioClip*(AudioSource*)> s_Call("VornaEngine.AudioSource::get_clip()");
    return s_Call(this);
}

void AudioSource::SetClip(AudioClip* clip)
{
    static Managed::InternalCall<void(AudioSource*, AudioClip*)> s_Call(
        "VornaEngine.AudioSource::set_clip(VornaEngine.AudioClip)");
    s_Call(this, clip);
}

void AudioSource::Play(uint64_t delay)
{
    static Managed::InternalCall<void(AudioSource*, uint64_t)> s_Call("VornaEngine.AudioSource::Play(System.UInt64)");
    s_Call(this, delay);
}

void AudioSource::Stop()
{
    static Managed::InternalCall<void(AudioSource*)> s_Call("VornaEngine.AudioSource::Stop()");
    s_Call(this);
}

void AudioSource::INTERNAL_CALL_Pause(AudioSource* self)
{
    static Managed::InternalCall<void(AudioSource*)> s_Call(
        "VornaEngine.AudioSource::INTERNAL_CALL_Pause(VornaEngine.AudioSource)");
    s_Call(self);
}

bool AudioSource::GetIsPlaying()
{
    static Managed::InternalCall<bool(AudioSource*)> s_Call("VornaEngine.AudioSource::get_isPlaying()");
    return s_Call(this);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    static Managed::InternalCall<void(AudioSource*, AudioClip*, float)> s_Call(
        "VornaEngine.AudioSource::PlayOneShot(VornaEngine.AudioClip,System.Single)");
    s_Call(this, clip, volumeScale);
}

void AudioSource::SetPriority(int32_t priority)
{
    static Managed::InternalCall<void(AudioSource*, int32_t)> s_Call("VornaEngine.AudioSource::set_priority(System.Int32)");
    s_Call(this, priority);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AudioSource, "VornaEngine", "AudioSource", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_volume", GetVolume);
    VORNA_NAMED_METHOD("set_volume", SetVolume);
    VORNA_NAMED_METHOD("get_pitch", GetPitch);
    VORNA_NAMED_METHOD("set_pitch", SetPitch);
    VORNA_NAMED_METHOD("set_time", SetTime);
    VORNA_NAMED_METHOD("get_clip", GetClip);
    VORNA_NAMED_METHOD("set_clip", SetClip);
    VORNA_METHOD(Play);
    VORNA_NAMED_METHOD("Play", PlayNoDelay);
    VORNA_METHOD(Stop);
    VORNA_METHOD(Pause);
    VORNA_METHOD(INTERNAL_CALL_Pause);
    VORNA_NAMED_METHOD("get_isPlaying", GetIsPlaying);
    VORNA_METHOD(PlayOneShot);
    VORNA_NAMED_METHOD("set_priority", SetPriority);
VORNA_CLASS_END
