#pragma once

#include "Platform/FMOD/FMODResult.h"

#include <cstdint>

// Plain types, flags and callback shapes shared by the sound layer's objects.
namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class DSPConnection;

struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct GUID
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};

// Output kinds. 2 is fixed by the engine (no sound); the others are this layer's own.
enum OutputType : int32_t
{
    kOutputAutodetect = 0,
    kOutputDevice = 1,
    kOutputNoSound = 2,
    kOutputLoopback = 3 // non-realtime: renders only when asked
};

// Speaker modes 1 … 7 as the settings store them (2 = stereo).
enum SpeakerMode : int32_t
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeProLogic = 7
};

int32_t GetSpeakerModeChannelCount(int32_t speakerMode);

enum SoundFormat : int32_t
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5
};

enum SoundType : int32_t
{
    kSoundTypeUnknown = 0,
    kSoundTypeFSB = 8, // the engine's default suggestion; answered with 25 so callers retry detection
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeUser = 19,
    kSoundTypeWAV = 20,
    kSoundTypeTracker = 23
};

enum Mode : uint32_t
{
    kModeDefault = 0x0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kModeLoopBidi = 0x4,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20, // kept for callers; every voice mixes in software here
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200, // decoded whole like a sample here
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeOpenOnly = 0x2000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeNonBlocking = 0x10000,
    kModeIgnoreTags = 0x2000000
};

enum TimeUnit : uint32_t
{
    kTimeUnitMS = 0x1,
    kTimeUnitPCM = 0x2,
    kTimeUnitPCMBytes = 0x4
};

// Type 0 (an end delay in milliseconds) is not supported by this layer.
enum DelayType : int32_t
{
    kDelayEndMS = 0,
    kDelayDSPClockStart = 1,
    kDelayDSPClockEnd = 2,
    kDelayDSPClockPause = 3
};

enum ChannelCallbackType : int32_t
{
    kChannelCallbackEnd = 0,
    kChannelCallbackVirtualVoice = 1
};

enum OpenState : int32_t
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2
};

// Built-in unit types of System::createDSPByType; their parameters in FMODBuiltinUnits.h.
enum DSPType : int32_t
{
    kDSPTypeMixer = 1, // passes its input on
    kDSPTypeLowPass = 3,
    kDSPTypeHighPass = 5,
    kDSPTypeEcho = 6
};

// Free channel: the system picks one.
constexpr int32_t kChannelFree = -1;
constexpr int32_t kChannelReuse = -2;

struct ReverbChannelProperties
{
    int32_t direct = 0;
    int32_t room = 0;
    uint32_t flags = 0;
    DSP* connectionPoint = nullptr;
};

using FileOpenCallback = Result (*)(const char* name, int unicode, uint32_t* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, uint32_t sizeBytes, uint32_t* bytesRead, void* userData);
using FileSeekCallback = Result (*)(void* handle, uint32_t position, void* userData);

using MemoryAllocCallback = void* (*)(uint32_t size, uint32_t type, const char* sourceString);
using MemoryReallocCallback = void* (*)(void* ptr, uint32_t size, uint32_t type, const char* sourceString);
using MemoryFreeCallback = void (*)(void* ptr, uint32_t type, const char* sourceString);

// Type 0: the driver list changed.
using SystemCallback = Result (*)(System* system, int32_t type, void* commandData1, void* commandData2);
using ChannelCallback = Result (*)(Channel* channel, int32_t type, void* commandData1, void* commandData2);
using RolloffCallback = float (*)(Channel* channel, float distance);

using SoundPCMReadCallback = Result (*)(Sound* sound, void* data, uint32_t dataLength);
using SoundPCMSetPositionCallback = Result (*)(Sound* sound, int32_t subSound, uint32_t position, uint32_t unit);
using SoundNonBlockCallback = Result (*)(Sound* sound, Result result);

struct DSPState
{
    DSP* instance = nullptr;
    void* pluginData = nullptr;
};

// Writes length × outChannels floats; `out` already holds the input on entry.
using DSPReadCallback = Result (*)(DSPState* state, float* in, float* out, uint32_t length, int32_t inChannels,
    int32_t outChannels);
using DSPCreateCallback = Result (*)(DSPState* state);
using DSPReleaseCallback = Result (*)(DSPState* state);
using DSPResetCallback = Result (*)(DSPState* state);
using DSPSetPositionCallback = Result (*)(DSPState* state, uint32_t position);
using DSPSetParamCallback = Result (*)(DSPState* state, int32_t index, float value);
using DSPGetParamCallback = Result (*)(DSPState* state, int32_t index, float* value, char* valueText);

struct DSPParameterDesc
{
    float min = 0.0f;
    float max = 0.0f;
    float defaultValue = 0.0f;
    char name[16] = {};
    char label[16] = {};
    const char* description = nullptr;
};

struct DSPDescription
{
    char name[32] = {};
    uint32_t version = 0;
    int32_t channels = 0;
    DSPCreateCallback create = nullptr;
    DSPReleaseCallback release = nullptr;
    DSPResetCallback reset = nullptr;
    DSPReadCallback read = nullptr;
    DSPSetPositionCallback setPosition = nullptr;
    int32_t numParameters = 0;
    const DSPParameterDesc* paramDesc = nullptr;
    DSPSetParamCallback setParameter = nullptr;
    DSPGetParamCallback getParameter = nullptr;
    void* userData = nullptr;
};

struct CreateSoundExInfo
{
    int32_t cbSize = sizeof(CreateSoundExInfo);
    uint32_t length = 0; // bytes of memory or of the file section to read; 0 = to the end
    uint32_t fileOffset = 0;
    int32_t numChannels = 0; // user and raw sounds
    int32_t defaultFrequency = 0;
    int32_t format = kFormatNone;
    int32_t suggestedSoundType = kSoundTypeUnknown;
    void* userData = nullptr;
    SoundPCMReadCallback pcmReadCallback = nullptr;
    SoundPCMSetPositionCallback pcmSetPositionCallback = nullptr;
    SoundNonBlockCallback nonBlockCallback = nullptr;
    uint32_t decodeBufferSize = 0;
    // A sound's own file callbacks: the name is then passed to them as it is, never read as text.
    FileOpenCallback fileUserOpen = nullptr;
    FileCloseCallback fileUserClose = nullptr;
    FileReadCallback fileUserRead = nullptr;
    FileSeekCallback fileUserSeek = nullptr;
};
} // namespace FMOD
