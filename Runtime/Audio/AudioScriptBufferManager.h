// The managed float arrays that carry samples to scripts: one for the filter read callback, one
// for the PCM read callback of script-fed clips, each behind its own lock, sized for the sound
// system's block and channel counts and reallocated when the audio configuration changes.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"

class AudioScriptBufferManager
{
public:
    static constexpr int32_t kPCMLength = 4096;

    AudioScriptBufferManager();
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // New arrays for the current configuration; the arrays they replace give back their handles.
    void AllocateBuffers();
    // The cached array when it has `length` elements, else a new one holding its leading elements,
    // kept alive until the next call. The caller holds the matching lock.
    ScriptingArrayPtr GetPCMReadArray(int32_t length);
    ScriptingArrayPtr GetDSPFilterArray(int32_t length);

    Mutex& GetDSPLock() { return m_DSPLock; }
    Mutex& GetPCMLock() { return m_PCMLock; }
    int32_t GetDSPLength() const { return m_DSPLength; }

private:
    ScriptingArrayPtr m_PCMArray = nullptr;
    ScriptingGCHandle m_PCMArrayHandle{};
    int32_t m_PCMLength = 0;
    ScriptingArrayPtr m_DSPArray = nullptr;
    ScriptingGCHandle m_DSPArrayHandle{};
    int32_t m_DSPLength = 0;
    ScriptingArrayPtr m_FreshPCMArray = nullptr;
    ScriptingGCHandle m_FreshPCMArrayHandle{};
    ScriptingArrayPtr m_FreshDSPArray = nullptr;
    ScriptingGCHandle m_FreshDSPArrayHandle{};
    Mutex m_DSPLock;
    Mutex m_PCMLock;
};
