// The immutable, relocatable description of one mixer: its group tree, effects in insertion order,
// snapshots and exposed parameters. Every array sits behind an offset pointer, so the whole
// constant moves or maps as one block.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/OffsetPtr.h"

struct AudioMixerGUID
{
    uint32_t words[4];

    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(words[0], "data[0]");
        transfer.Transfer(words[1], "data[1]");
        transfer.Transfer(words[2], "data[2]");
        transfer.Transfer(words[3], "data[3]");
    }
};

struct AudioMixerGroupConstant
{
    int32_t parentIndex; // -1 for the master
    uint32_t volumeIndex;
    uint32_t pitchIndex;
    uint8_t mute;
    uint8_t solo;
    uint8_t bypassEffects;
};

// Effect types below 0 are the engine's own units; 1–999 built-in sound-layer units; 1000 and up
// plug-ins named by entry (type − 1000) of the effect name buffer.
enum AudioMixerEffectType : int32_t
{
    kAudioMixerEffectDuckVolume = -5,
    kAudioMixerEffectReceive = -4,
    kAudioMixerEffectSend = -3,
    kAudioMixerEffectEmbeddedFader = -2,
    kAudioMixerEffectFirstPlugin = 1000
};

constexpr uint32_t kAudioMixerNone = 0xFFFFFFFFu;

struct AudioMixerEffectConstant
{
    int32_t type;
    uint32_t groupIndex;
    uint32_t sendTarget; // effect index or kAudioMixerNone
    uint32_t wetLevelIndex; // value index or kAudioMixerNone
    uint32_t linkedEffect; // effect index or kAudioMixerNone
    uint8_t bypass;
    uint32_t parameterCount;
    Kinetra::OffsetPtr<uint32_t> parameterIndices;
};

struct AudioMixerSnapshotConstant
{
    uint32_t valueCount;
    Kinetra::OffsetPtr<float> values; // volumes and wet levels in dB, pitches and parameters plain
    int32_t transitionType;
    uint32_t overrideCount;
    Kinetra::OffsetPtr<int32_t> overrideTypes;
    Kinetra::OffsetPtr<uint32_t> overrideIndices;
};

struct AudioMixerConstant
{
    uint32_t groupCount; // group 0 is the master
    Kinetra::OffsetPtr<AudioMixerGroupConstant> groups;
    Kinetra::OffsetPtr<AudioMixerGUID> groupGUIDs;
    uint32_t effectCount;
    Kinetra::OffsetPtr<AudioMixerEffectConstant> effects;
    uint32_t sideChainBufferCount;
    uint32_t snapshotCount;
    Kinetra::OffsetPtr<AudioMixerSnapshotConstant> snapshots;
    // Byte arrays of NUL-separated names: one per group, and the plug-in names.
    uint32_t groupNameBufferSize;
    Kinetra::OffsetPtr<char> groupNameBuffer;
    uint32_t effectNameBufferSize;
    Kinetra::OffsetPtr<char> effectNameBuffer;
    uint32_t exposedParameterCount;
    Kinetra::OffsetPtr<uint32_t> exposedParameterIndices;
};
