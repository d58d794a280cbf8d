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
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    slot = array;
    handle = array ? ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(array)) : 0;
}

ScriptingArrayPtr AudioScriptArrayOfLength(ScriptingArrayPtr cached, int32_t length)
{
    const int32_t cachedLength = cached ? ScriptingArrayLength(cached) : 0;
    if (cached && cachedLength == length)
        return cached;
    ScriptingArrayPtr array = AudioScriptNewFloatArray(length);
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
    AudioScriptHoldArray(m_PCMArray, m_PCMArrayHandle, nullptr);
    AudioScriptHoldArray(m_DSPArray, m_DSPArrayHandle, nullptr);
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
    return AudioScriptArrayOfLength(m_PCMArray, length);
}

ScriptingArrayPtr AudioScriptBufferManager::GetDSPFilterArray(int32_t length)
{
    return AudioScriptArrayOfLength(m_DSPArray, length);
}
