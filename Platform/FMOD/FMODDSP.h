#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <vector>

namespace FMOD
{
// One link of the unit graph: `input` feeds `output` at `mix`.
class DSPConnection
{
public:
    Result getMix(float* volume);
    Result setMix(float volume);
    Result getInput(DSP** input);
    Result getOutput(DSP** output);

    DSP* m_Input = nullptr;
    DSP* m_Output = nullptr;
    float m_Mix = 1.0f;
};

// A processing unit. The system makes one head per channel group and per channel, a generator per
// channel and the sound-card root; callers make their own through System::createDSP. Rendering pulls
// from the root: a unit sums its inputs, then runs its read callback on the sum.
class DSP
{
public:
    enum Kind
    {
        kKindUser,
        kKindGroupHead,
        kKindChannelHead,
        kKindChannelGenerator,
        kKindSoundCard
    };

    Result getNumInputs(int* count);
    Result getNumOutputs(int* count);
    Result getInput(int index, DSP** input, DSPConnection** connection);
    Result getOutput(int index, DSP** output, DSPConnection** connection);
    Result addInput(DSP* input, DSPConnection** connection);
    Result disconnectFrom(DSP* target);
    Result disconnectAll(bool inputs, bool outputs);
    Result remove();
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value, char* valueText, int valueTextLength);
    Result getNumParameters(int* count);
    Result getParameterInfo(int index, char* name, char* label, char* description, int descriptionLength, float* min,
        float* max);
    Result reset();
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getInfo(char* name, uint32_t* version, int* channels, int* configWidth, int* configHeight);
    Result getSystemObject(System** system);
    Result release();

    // Layer-internal.
    DSP(System* system, Kind kind, const DSPDescription& description);
    ~DSP();
    const float* Render(uint32_t frames, int32_t channels, uint64_t clock);
    void Connect(DSP* input);
    void DisconnectInput(DSP* input);
    void DisconnectLinks(bool inputs, bool outputs);

    System* m_System;
    Kind m_Kind;
    DSPDescription m_Description;
    DSPState m_State;
    void* m_UserData = nullptr;
    bool m_Bypass = false;
    bool m_Active = true;
    std::vector<DSPConnection*> m_Inputs;
    std::vector<DSPConnection*> m_Outputs;
    // The chain the unit sits in (a group's or channel's), so `remove` can take it out.
    std::vector<DSP*>* m_OwnerChain = nullptr;
    DSP* m_OwnerHead = nullptr;
    ChannelGroup* m_Group = nullptr;
    Channel* m_Channel = nullptr;
    std::vector<float> m_In;
    std::vector<float> m_Out;
    // The block rendered at m_RenderedClock: m_In, m_Out or a passed-on input's block.
    const float* m_Result = nullptr;
    uint64_t m_RenderedClock = ~0ull;
};

// Puts `unit` directly below `head` in `chain` (index 0 is the unit next to the head).
void InsertBelowHead(DSP* head, std::vector<DSP*>& chain, DSP* unit);
// A channel's or group's addDSP: a user unit leaves wherever it was and goes below `head`;
// `connection`, when given, receives the head's link to it.
Result AddUserDSPBelowHead(DSP* head, std::vector<DSP*>& chain, DSP* dsp, DSPConnection** connection);
} // namespace FMOD
