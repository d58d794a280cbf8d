#include "Runtime/Audio/AudioScriptBufferManager.h"

#include <algorithm>
#include <cstring>

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
// Gives back the slot's handle and empties it.
void AudioScriptReleaseArray(ScriptingArrayPtr& slot, ScriptingGCHandle& handle)
{
    // A handle is only meaningful while its slot holds an array (0 is a valid handle).
    if (slot)
        ScriptingGCHandleFree(handle);
    slot = nullptr;
    handle = 0;
}

// The slot's array replaced by a new one of length floats, held by its handle from the moment it
// is made: the mixer thread makes them too, and a floating array could be freed by a collection
// on the main thread before the handle held it.
ScriptingArrayPtr AudioScriptReplaceArray(ScriptingArrayPtr& slot, ScriptingGCHandle& handle, int32_t length)
{
    AudioScriptReleaseArray(slot, handle);
    ScriptingClassPtr single = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "Single");
    if (single)
        slot = ScriptingArrayNewInHandle(single, sizeof(float), length, handle);
    return slot;
}

// A fresh array of another length is held in `freshSlot` until the next call: the caller reads it
// after the script has run.
ScriptingArrayPtr AudioScriptArrayOfLength(ScriptingArrayPtr cached, int32_t length, ScriptingArrayPtr& freshSlot,
    ScriptingGCHandle& freshHandle)
{
    const int32_t cachedLength = cached ? ScriptingArrayLength(cached) : 0;
    if (cached && cachedLength == length)
        return cached;
    ScriptingArrayPtr array = AudioScriptReplaceArray(freshSlot, freshHandle, length);
    if (array && cached)
        std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(float)), ScriptingArrayElementPtr(cached, 0, sizeof(float)),
            size_t(std::min(cachedLength, length)) * sizeof(float));
    return array;
}
} // namespace

AudioScriptBufferManager::AudioScriptBufferManager()
{
    AllocateBuffers();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    AudioScriptReleaseArray(m_PCMArray, m_PCMArrayHandle);
    AudioScriptReleaseArray(m_DSPArray, m_DSPArrayHandle);
    AudioScriptReleaseArray(m_FreshPCMArray, m_FreshPCMArrayHandle);
    AudioScriptReleaseArray(m_FreshDSPArray, m_FreshDSPArrayHandle);
}

void AudioScriptBufferManager::AllocateBuffers()
{
    FMOD::System* system = GetFMODSystem();
    if (!system)
        return;
    Mutex::AutoLock dspLock(m_DSPLock);
    Mutex::AutoLock pcmLock(m_PCMLock);
    uint32_t bufferLength = 0;
    int outputChannels = 0;
    int maxInputChannels = 0;
    system->getDSPBufferSize(&bufferLength, nullptr);
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    m_PCMLength = kPCMLength;
    AudioScriptReplaceArray(m_PCMArray, m_PCMArrayHandle, kPCMLength);
    m_DSPLength = int32_t(bufferLength) * std::max(outputChannels, maxInputChannels);
    AudioScriptReplaceArray(m_DSPArray, m_DSPArrayHandle, m_DSPLength);
}

ScriptingArrayPtr AudioScriptBufferManager::GetPCMReadArray(int32_t length)
{
    return AudioScriptArrayOfLength(m_PCMArray, length, m_FreshPCMArray, m_FreshPCMArrayHandle);
}

ScriptingArrayPtr AudioScriptBufferManager::GetDSPFilterArray(int32_t length)
{
    return AudioScriptArrayOfLength(m_DSPArray, length, m_FreshDSPArray, m_FreshDSPArrayHandle);
}
