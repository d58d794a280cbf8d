// The mixer asset: its stored constant block, output group and suspension settings, and the live
// graph it makes from them on the first request that needs one. Sources routed into one of its
// groups reach that group's channel group through it; its master group feeds its output group's
// channel group, or the audio manager's "FX_UseVol" group when it has none.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace FMOD
{
class ChannelGroup;
}
struct AudioMixerMemory;
class AudioMixerGroup;

class AudioMixer : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixer, NamedObject, 240)
public:
    AudioMixer(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixer() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_OutputGroup, "m_OutputGroup");
        transfer.Transfer(m_MixerConstantBlock, "m_MixerConstant");
        transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
        transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
        transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
        transfer.Align();
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    }

    // A new constant block (one relocatable image); the graph is made again from it on demand.
    void SetMixerConstantBlock(const void* block, size_t size);

    bool EnsureRuntime();
    void EnsureRuntimeChain();
    // The channel group a source routed into the group `guid` plays into, or null.
    FMOD::ChannelGroup* GetGroupChannelGroup(const AudioMixerGUID& guid);
    void Update(float deltaTime);
    void ApplyOutputRouting();
    void ApplyRoutingWithParent();
    void ApplyMuteSolo();
    void ApplyEffectBypass();
    void ReleaseRuntime();

    // Snapshot `index` (from the current values) over `seconds`; false for an unknown snapshot.
    bool TransitionToSnapshot(int32_t index, float seconds);
    // One target per value slot, reached from the current values over `seconds`.
    bool BlendTo(const float* values, uint32_t count, float seconds);

    int32_t GetStartSnapshotIndex() const { return m_StartSnapshot; }
    // The copy of the stored block the graph reads, or null when the block is not a valid constant.
    const AudioMixerConstant* BuildMixerConstant();
    AudioMixerMemory* GetRuntime() const { return m_Runtime; }

    PPtr<AudioMixerGroup> m_OutputGroup;
    dynamic_array<uint8_t> m_MixerConstantBlock{kMemAudio};
    int32_t m_StartSnapshot = 0;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;
    int32_t m_UpdateMode = 0;

    ListNode<AudioMixer> m_ManagerNode{this};

private:
    void OnRuntimeCreated();
    // EnsureRuntime for the operations that report a mixer with no graph.
    bool EnsureRuntimeOrLog();
    void FreeMixerConstant();
    // Releases the graph and the copy of the block; sources routed into the mixer route again.
    void DropRuntimeAndConstant();
    // The mixer the output group belongs to, or null.
    AudioMixer* GetOutputMixer() const;

    Kinetra::memory::KinetraAllocator m_Allocator{kMemAudio};
    AudioMixerConstant* m_MixerConstant = nullptr;
    AudioMixerMemory* m_Runtime = nullptr;
};
