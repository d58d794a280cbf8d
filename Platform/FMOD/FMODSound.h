#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace FMOD
{
class SoundDecoder;
struct SoundContents;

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
    // Streams: from the read-ahead buffer, decoding in place what it lacks (a jump restarts it).
    uint32_t ReadStream(float* out, uint64_t frame, uint32_t count);
    // The loader thread: decodes ahead until the buffer is full; false once nothing more comes.
    bool FillStreamBuffer();
    // Takes what an open produced (under the system's lock) and becomes ready or failed.
    void Publish(Result result, SoundContents& contents);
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
    // Streams: the decoder and the read-ahead ring of frames [m_RingStart, m_RingStart + m_RingCount),
    // frame f at slot f % capacity. The mixer reads it, the loader thread fills it.
    std::mutex m_StreamLock;
    uint64_t m_DecoderFrame = 0;
    std::vector<float> m_Ring;
    uint32_t m_RingCapacity = 0;
    uint64_t m_RingStart = 0;
    uint32_t m_RingCount = 0;
    std::atomic<bool> m_StreamWantsFill{false};
    bool m_Releasing = false;
    std::vector<Sound*> m_SubSounds;
    Sound* m_Parent = nullptr;
    void* m_UserData = nullptr;
};
} // namespace FMOD
