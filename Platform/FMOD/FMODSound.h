#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <string>
#include <vector>

namespace FMOD
{
class SoundDecoder;

// A sound: decoded float frames for samples, or a decoder read on demand for streams, or a
// container of sub-sounds.
class Sound
{
public:
    Result getOpenState(int32_t* state, uint32_t* percentBuffered, bool* starving, bool* diskBusy);
    Result getNumSubSounds(int* count);
    Result getSubSound(int index, Sound** subSound);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result setDefaults(float frequency, float volume, float pan, int priority);
    Result getFormat(int32_t* type, int32_t* format, int* channels, int* bits);
    Result getLength(uint32_t* length, uint32_t timeUnit);
    Result setLoopPoints(uint32_t start, uint32_t startUnit, uint32_t end, uint32_t endUnit);
    Result getLoopPoints(uint32_t* start, uint32_t startUnit, uint32_t* end, uint32_t endUnit);
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result getName(char* name, int length);
    Result getSystemObject(System** system);
    Result release();

    // Layer-internal.
    Sound(System* system);
    ~Sound();
    // Reads `frames` frames from `frame` on (wrapping at loop end when looping); answers the frames read.
    uint32_t ReadFrames(float* out, uint64_t frame, uint32_t frames);
    uint32_t ReadStream(float* out, uint64_t frame, uint32_t count);
    uint32_t ToPCM(uint32_t value, uint32_t unit) const;
    uint32_t FromPCM(uint32_t frames, uint32_t unit) const;

    System* m_System;
    std::string m_Name;
    int32_t m_OpenState = kOpenStateReady;
    Result m_OpenResult = kResultOK;
    int32_t m_Type = kSoundTypeUnknown;
    int32_t m_Format = kFormatPCMFloat;
    int32_t m_Channels = 0;
    int32_t m_Bits = 32;
    float m_DefaultFrequency = 44100.0f;
    float m_DefaultVolume = 1.0f;
    float m_DefaultPan = 0.0f;
    int m_DefaultPriority = 128;
    uint32_t m_Mode = 0;
    uint64_t m_LengthFrames = 0;
    uint32_t m_LoopStart = 0;
    uint32_t m_LoopEnd = 0;
    std::vector<float> m_Frames;
    SoundDecoder* m_Decoder = nullptr; // streams
    uint64_t m_DecoderFrame = 0;
    static constexpr uint32_t kStreamTailFrames = 16;
    std::vector<float> m_Tail;
    uint64_t m_TailStart = 0;
    uint32_t m_TailFrames = 0;
    std::vector<Sound*> m_SubSounds;
    Sound* m_Parent = nullptr;
    void* m_UserData = nullptr;
};
} // namespace FMOD
