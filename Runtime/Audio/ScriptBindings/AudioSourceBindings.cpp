/*
 * Implements the script audio source's internal calls as thin functions that resolve the script
 * object to its native source and forward to it. The source itself goes through BoundAudioSource,
 * which gives a reference, so the forwarding code has no null checks for it. Clip arguments are
 * looked up without throwing, so a null or destroyed clip simply becomes a null pointer.
 * RegisterAudioSourceBindings ties the functions to the names scripts call them by.
 */
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBindings/AudioBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
AudioSource& BoundAudioSource(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<AudioSource>(self);
}

void AudioSourceBindingWarning(const char* text, int32_t instanceID)
{
    LogMessage(text, 0, "Runtime/Audio/ScriptBindings/AudioSourceBindings", 0, kLogModeWarning, instanceID);
}
}

namespace AudioSourceBindings
{
float get_volume(ScriptingObjectPtr self)
{
    return BoundAudioSource(self).GetVolume();
}

void set_volume(ScriptingObjectPtr self, float volume)
{
    BoundAudioSource(self).SetVolume(volume);
}

float get_pitch(ScriptingObjectPtr self)
{
    return BoundAudioSource(self).GetPitch();
}

void set_pitch(ScriptingObjectPtr self, float pitch)
{
    // The refusals are checked before the source is looked up, so a dead source gets its warning too.
    const void* native = self ? GetCachedPtrFromScriptingObject(self) : nullptr;
    // The warnings below go out with ID 0 when the script object is null or its native side is
    // gone.
    const int32_t instanceID = native ? static_cast<const Object*>(native)->GetInstanceID() : 0;
    // Infinity of either sign stops here and NaN just below, so the source keeps its pitch and the
    // throwing lookup at the end is reached only with a finite value.
    if (std::isinf(pitch))
    {
        AudioSourceBindingWarning("Attempt to set pitch to infinite value from script ignored!", instanceID);
        return;
    }
    if (std::isnan(pitch))
    {
        AudioSourceBindingWarning("Attempt to set pitch to NaN value from script ignored!", instanceID);
        return;
    }
    BoundAudioSource(self).SetPitch(pitch);
}

void set_time(ScriptingObjectPtr self, float seconds)
{
    BoundAudioSource(self).SetSecPosition(seconds);
}

ScriptingObjectPtr get_clip(ScriptingObjectPtr self)
{
    AudioClip* clip = BoundAudioSource(self).GetAudioClip();
    // A source without a clip answers script null instead of a wrapper around nothing.
    return clip ? GetOrCreateScriptingWrapper(clip) : nullptr;
}

void set_clip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    AudioSource& source = BoundAudioSource(self);
    void* native = clip ? GetCachedPtrFromScriptingObject(clip) : nullptr;
    // The cached pointer is untyped and refers to an Object, so it is cast back to Object first
    // and only then down to AudioClip; casting straight to AudioClip would skip any base-class
    // pointer adjustment.
    source.SetAudioClip(native ? static_cast<AudioClip*>(static_cast<Object*>(native)) : nullptr);
}

// The delay counts samples at a fixed 44100 per second, whatever the clip's own frequency: 22050
// becomes -0.5, half a second from now.
void Play(ScriptingObjectPtr self, uint64_t delay)
{
    AudioSource& source = BoundAudioSource(self);
    if (delay != 0)
        AudioSourceBindingWarning("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
            source.GetInstanceID());
    // A negative time is a delay from now.
    source.Play(double(delay) * (-1.0 / 44100.0));
}

void Stop(ScriptingObjectPtr self)
{
    BoundAudioSource(self).Stop(true);
}

void INTERNAL_CALL_Pause(ScriptingObjectPtr self)
{
    BoundAudioSource(self).Pause();
}

bool get_isPlaying(ScriptingObjectPtr self)
{
    return BoundAudioSource(self).IsPlaying();
}

void PlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    AudioSource& source = BoundAudioSource(self);
    void* native = clip ? GetCachedPtrFromScriptingObject(clip) : nullptr;
    // A null or destroyed clip plays nothing and logs nothing here.
    if (native)
        source.PlayOneShot(*static_cast<AudioClip*>(static_cast<Object*>(native)), volumeScale);
}

void set_priority(ScriptingObjectPtr self, int32_t priority)
{
    BoundAudioSource(self).SetPriority(priority);
}
}

void RegisterAudioSourceBindings()
{
    using namespace AudioSourceBindings;
    // The cast to a plain pointer drops the function's signature, so the compiler cannot compare
    // it with the script declaration; a changed parameter list has to change on both sides.
    RegisterInternalCall("VornaEngine.AudioSource::get_volume", reinterpret_cast<const void*>(&get_volume));
    RegisterInternalCall("VornaEngine.AudioSource::set_volume", reinterpret_cast<const void*>(&set_volume));
    RegisterInternalCall("VornaEngine.AudioSource::get_pitch", reinterpret_cast<const void*>(&get_pitch));
    RegisterInternalCall("VornaEngine.AudioSource::set_pitch", reinterpret_cast<const void*>(&set_pitch));
    RegisterInternalCall("VornaEngine.AudioSource::set_time", reinterpret_cast<const void*>(&set_time));
    RegisterInternalCall("VornaEngine.AudioSource::get_clip", reinterpret_cast<const void*>(&get_clip));
    RegisterInternalCall("VornaEngine.AudioSource::set_clip", reinterpret_cast<const void*>(&set_clip));
    RegisterInternalCall("VornaEngine.AudioSource::Play", reinterpret_cast<const void*>(&Play));
    RegisterInternalCall("VornaEngine.AudioSource::Stop", reinterpret_cast<const void*>(&Stop));
    RegisterInternalCall("VornaEngine.AudioSource::INTERNAL_CALL_Pause", reinterpret_cast<const void*>(&INTERNAL_CALL_Pause));
    RegisterInternalCall("VornaEngine.AudioSource::get_isPlaying", reinterpret_cast<const void*>(&get_isPlaying));
    RegisterInternalCall("VornaEngine.AudioSource::PlayOneShot", reinterpret_cast<const void*>(&PlayOneShot));
    RegisterInternalCall("VornaEngine.AudioSource::set_priority", reinterpret_cast<const void*>(&set_priority));
}
