/*
 * Runs a script's audio filter method as an FMOD DSP. The DSP's user data points back to the
 * filter, so the static read callback can find the behaviour, copy the input block into a managed
 * array, call the script and write the samples out. Init creates the DSP only once the audio
 * manager has started, and GetOrCreateDSP tries again later. Cleanup releases it, after which it
 * can be created anew. The callback holds the script buffers' DSP lock, so filters run their
 * scripts one at a time.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>

#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Threads/Thread.h"

namespace
{
const char* const kAudioCustomFilterPath = "Runtime/Audio/AudioCustomFilter";

// Attaches a thread other than the main thread to the managed runtime for the callback's span.
class AudioFilterThreadAttach
{
public:
    // Remembers whether this object did the attaching, so the destructor never detaches the main
    // thread or a thread whose attach failed.
    explicit AudioFilterThreadAttach(ScriptingDomainPtr domain)
        : m_Attached(!Thread::CurrentThreadIsMainThread() && AttachCurrentThreadToScripting(domain) != nullptr)
    {
    }
    ~AudioFilterThreadAttach()
    {
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    // A copy would detach the same thread a second time.
    AudioFilterThreadAttach(const AudioFilterThreadAttach&) = delete;
    AudioFilterThreadAttach& operator=(const AudioFilterThreadAttach&) = delete;

private:
    bool m_Attached;
};
} // namespace

const char* const kAudioCustomFilterSharedWarning =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
    "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or "
    "AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to this.";

void ReleaseScriptFilterDSP(GameBehaviour& behaviour)
{
    // Only the DSP goes; the filter object stays with its behaviour and can make a new DSP on
    // request.
    if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilter())
        filter->Cleanup();
}

AudioCustomFilter::AudioCustomFilter(GameBehaviour* behaviour) : m_Behaviour(behaviour)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Leaves m_DSP null when audio is disabled or not yet started, so construction can succeed
    // without a DSP.
    if (!manager || manager->m_DisableAudio || !manager->IsStarted())
        return;
    // The read callback must find the script buffers without making them on the mixer thread.
    manager->GetScriptBufferManager();
    if (!m_DSP)
    {
        FMOD::DSPDescription description;
        description.read = &AudioCustomFilter::ReadCallback;
        // The DSP keeps this raw address, so the filter must stay in place and outlive the DSP;
        // the destructor's Cleanup sees to the latter.
        description.userData = this;
        ReportSoundCall(manager->GetFMODSystem()->createDSP(&description, &m_DSP), kAudioCustomFilterPath, 86,
            "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)");
        // A new filter is silent in effect until its script is enabled.
        if (m_DSP)
            m_DSP->setBypass(true);
    }
    // Stored here because the read callback needs the domain to attach the mixer thread.
    m_Domain = ScriptingDomainGet();
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (!m_DSP)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (!m_DSP)
        return;
    // Stops the source playing through this filter while the DSP still exists; the release comes
    // afterwards.
    if (AudioSource* source = m_PlayingSource)
        source->Stop(true);
    ReportSoundCall(m_DSP->release(), kAudioCustomFilterPath, 107, "m_DSP->release()");
    // Makes a second Cleanup a no-op, as when the destructor follows ReleaseScriptFilterDSP, and
    // lets GetOrCreateDSP build a new DSP.
    m_DSP = nullptr;
}

FMOD::Result AudioCustomFilter::ReadCallback(FMOD::DSPState* state, float* in, float* out, uint32_t length,
    int32_t inChannels, int32_t outChannels)
{
    AudioCustomFilter* filter = nullptr;
    state->instance->getUserData(reinterpret_cast<void**>(&filter));
    // A disabled script leaves the block as it came in (the output already holds the input).
    if (!filter || !filter->m_Behaviour || !filter->m_Behaviour->GetEnabled())
        return FMOD::kResultOK;
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return FMOD::kResultOK;
    filter->m_InCallback = true;
    {
        // Declared before the lock, so it is destroyed after it: the thread stays attached until
        // the last use of the array is over and the lock is released.
        AudioFilterThreadAttach attach(filter->m_Domain);
        AudioScriptBufferManager& buffers = manager->GetScriptBufferManager();
        Mutex::AutoLock lock(buffers.GetDSPLock());
        // Samples are interleaved, so the array covers every input channel: 1024 frames in stereo
        // need 2048 floats.
        const int32_t count = int32_t(length) * inChannels;
        ScriptingArrayPtr array = buffers.GetDSPFilterArray(count);
        float* samples = static_cast<float*>(ScriptingArrayElementPtr(array, 0, sizeof(float)));
        std::memcpy(samples, in, size_t(count) * sizeof(float));
        ScriptingObjectPtr instance = filter->m_Behaviour->GetInstance();
        ScriptingMethodPtr method = filter->m_Behaviour->GetMethod(kScriptOnAudioFilterRead);
        if (instance && method)
        {
            ScriptingInvocation invocation(instance, method);
            invocation.Arguments().AddArray(array);
            invocation.Arguments().AddInt(inChannels);
            invocation.SetObjectInstanceID(filter->m_Behaviour->GetInstanceID());
            ScriptingExceptionPtr exception = nullptr;
            // An exception leaves the output as it was. With 2 input and 6 output channels, frame
            // 1 copies samples 2 and 3 to outputs 6 and 7 and sets outputs 8 to 11 to zero.
            invocation.Invoke(&exception);
            // The output gets its own channel count: channels both have are copied, extra ones are silent.
            if (!exception)
                for (uint32_t frame = 0; frame < length; ++frame)
                    for (int32_t channel = 0; channel < outChannels; ++channel)
                        out[size_t(frame) * outChannels + channel] =
                            channel < inChannels ? samples[size_t(frame) * inChannels + channel] : 0.0f;
        }
    }
    filter->m_InCallback = false;
    return FMOD::kResultOK;
}
