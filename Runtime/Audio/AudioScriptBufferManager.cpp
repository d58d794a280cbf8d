#include "Runtime/Audio/AudioScriptBufferManager.h"

#include <algorithm>
#include <cstring>

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
ScriptingArrayPtr AudioScriptNewFloatArray(int32_t length)
{
    ScriptingClassPtr single = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "Single");
    return single ? ScriptingArrayNew(single, sizeof(float), length) : nullptr;
}

// Holds `array` in `handle`, giving back the handle of the array it replaces.
void AudioScriptHoldArray(ScriptingArrayPtr& slot, ScriptingGCHandle& handle, ScriptingArrayPtr array)
{
    // A handle is only meaningful while its slot holds an array (0 is a valid handle).
    if (slot)
        ScriptingGCHandleFree(handle);
    slot = array;
    handle = array ? ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(array)) : 0;
}

// A fresh array of another length is held in `freshSlot` until the next call: a new managed
// array floats until referenced, and the caller reads it after the script has run.
ScriptingArrayPtr AudioScriptArrayOfLength(ScriptingArrayPtr cached, int32_t length, ScriptingArrayPtr& freshSlot,
    ScriptingGCHandle& freshHandle)
{
    const int32_t cachedLength = cached ? ScriptingArrayLength(cached) : 0;
    if (cached && cachedLength == length)
        return cached;
    ScriptingArrayPtr array = AudioScriptNewFloatArray(length);
    if (array && cached)
        std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(float)), ScriptingArrayElementPtr(cached, 0, sizeof(float)),
            size_t(std::min(cachedLength, length)) * sizeof(float));
    AudioScriptHoldArray(freshSlot, freshHandle, array);
    return array;
}
} // namespace

AudioScriptBufferManager::AudioScriptBufferManager()
{
    AllocateBuffers();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    AudioScriptHoldArray(m_PCMArray, m_PCMArrayHandle, nullptr);
    AudioScriptHoldArray(m_DSPArray, m_DSPArrayHandle, nullptr);
    AudioScriptHoldArray(m_FreshPCMArray, m_FreshPCMArrayHandle, nullptr);
    AudioScriptHoldArray(m_FreshDSPArray, m_FreshDSPArrayHandle, nullptr);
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
    AudioScriptHoldArray(m_PCMArray, m_PCMArrayHandle, AudioScriptNewFloatArray(kPCMLength));
    m_DSPLength = int32_t(bufferLength) * std::max(outputChannels, maxInputChannels);
    AudioScriptHoldArray(m_DSPArray, m_DSPArrayHandle, AudioScriptNewFloatArray(m_DSPLength));
}

ScriptingArrayPtr AudioScriptBufferManager::GetPCMReadArray(int32_t length)
{
    return AudioScriptArrayOfLength(m_PCMArray, length, m_FreshPCMArray, m_FreshPCMArrayHandle);
}

ScriptingArrayPtr AudioScriptBufferManager::GetDSPFilterArray(int32_t length)
{
    return AudioScriptArrayOfLength(m_DSPArray, length, m_FreshDSPArray, m_FreshDSPArrayHandle);
}
