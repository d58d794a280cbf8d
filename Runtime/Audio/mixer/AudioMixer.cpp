/*
 * Turns a mixer's stored bytes into a running sound graph and keeps its routing current.
 * BuildMixerConstant makes an aligned, checked copy of the bytes, and EnsureRuntime creates the
 * graph from that copy; both work on demand and reuse their result. The graph is used and
 * destroyed together with the copy, so the copy must outlive it. ReleaseRuntime drops the graph
 * alone, DropRuntimeAndConstant drops both. Routing goes through ApplyOutputRouting, which may
 * create the output mixer's graph on the way.
 */
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerConstantCheck.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioMixer, s_AudioMixerTransfer);

void InitializeAudioMixerClass()
{
    RegisterObjectTransferFunctions(AudioMixer::kClassID, &s_AudioMixerTransfer);
}

void CleanupAudioMixerClass()
{
    RegisterObjectTransferFunctions(AudioMixer::kClassID, nullptr);
}

// The manager while audio is enabled, else null: then every operation but the release does nothing.
AudioManager* GetEnabledAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && !manager->m_DisableAudio ? manager : nullptr;
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioMixer, &InitializeAudioMixerClass, nullptr, &CleanupAudioMixerClass)

AudioMixer::AudioMixer(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

AudioMixer::~AudioMixer()
{
    m_ManagerNode.RemoveFromList();
    // The graph goes before the constant, because destroying the graph still takes the constant as
    // an argument.
    ReleaseRuntime();
    FreeMixerConstant();
}

void AudioMixer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Fields read anew may hold another block.
    DropRuntimeAndConstant();
    // This takes the plain manager pointer, so a mixer loaded while audio is disabled is listed as
    // well.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioMixer(*this);
}

void AudioMixer::SetMixerConstantBlock(const void* block, size_t size)
{
    // An existing graph reads its own copy, not these bytes, so they can be replaced before that
    // graph is dropped.
    m_MixerConstantBlock.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + size);
    DropRuntimeAndConstant();
}

void AudioMixer::DropRuntimeAndConstant()
{
    // Noted first because ReleaseRuntime clears the pointer. A mixer that had no graph skips the
    // rerouting below.
    const bool hadRuntime = m_Runtime != nullptr;
    ReleaseRuntime();
    FreeMixerConstant();
    // Its sources route again, which makes the graph anew from the current block.
    AudioManager* manager = GetEnabledAudioManager();
    if (hadRuntime && manager)
        manager->ReapplySourceRouting(this);
}

const AudioMixerConstant* AudioMixer::BuildMixerConstant()
{
    // An accepted copy is reused until FreeMixerConstant. A failure is not remembered, so a
    // damaged block is copied, checked and reported again on the next request.
    if (m_MixerConstant)
        return m_MixerConstant;
    // The stored bytes carry no alignment of their own; the offsets inside the block survive a copy.
    const size_t size = m_MixerConstantBlock.size();
    void* copy = size != 0 ? m_Allocator.Allocate(size, 16) : nullptr;
    if (!copy)
        return nullptr;
    std::memcpy(copy, m_MixerConstantBlock.data(), size);
    // The check runs before the pointer is stored, so m_MixerConstant is either null or has passed
    // it.
    if (!IsAudioMixerConstantValid(copy, size))
    {
        LogMessage(FormatString("The mixer constant of %s is damaged and cannot be used.", GetName()).c_str(), 0,
            "Runtime/Audio/mixer/AudioMixer.cpp", __LINE__, kLogModeError);
        m_Allocator.Deallocate(copy);
        return nullptr;
    }
    m_MixerConstant = static_cast<AudioMixerConstant*>(copy);
    return m_MixerConstant;
}

void AudioMixer::FreeMixerConstant()
{
    m_Allocator.Deallocate(m_MixerConstant);
    m_MixerConstant = nullptr;
}

bool AudioMixer::EnsureRuntime()
{
    AudioManager* manager = GetEnabledAudioManager();
    if (!manager)
        return false;
    // This exit also ends the recursion when mixers route in a circle: the routing started below
    // can come back to this mixer, which by then has m_Runtime set.
    if (m_Runtime)
        return true;
    const AudioMixerConstant* constant = BuildMixerConstant();
    // The constant is built even if the sound layer has not started, so a damaged block is
    // reported early, while the graph waits for a later call.
    if (!manager->IsStarted() || !constant)
        return false;
    m_Runtime = CreateAudioMixerRuntime(*constant, manager->GetFMODSystem(), m_Allocator, GetStartSnapshotIndex(),
        m_EnableSuspend);
    if (!m_Runtime)
        return false;
    // Listed whether or not it was loaded, so that closing the sound layer releases every graph.
    if (!m_ManagerNode.IsInList())
        manager->AddAudioMixer(*this);
    OnRuntimeCreated();
    // This does more than mute: it ends in ApplyRoutingWithParent, which connects the new graph to
    // its output.
    ApplyMuteSolo();
    ApplyEffectBypass();
    return true;
}

void AudioMixer::OnRuntimeCreated()
{
    for (uint32_t x = 0; x < m_MixerConstant->exposedParameterCount; ++x)
        m_Runtime->exposedOverrides[x] = -INFINITY;
}

void AudioMixer::ApplyMuteSolo()
{
    if (!GetEnabledAudioManager() || !m_Runtime)
        return;
    ApplyAudioMixerMuteAndSolo(*m_MixerConstant, *m_Runtime);
    ApplyRoutingWithParent();
}

void AudioMixer::ApplyEffectBypass()
{
    if (GetEnabledAudioManager() && m_Runtime)
        UpdateEffectBypass(*m_MixerConstant, *m_Runtime);
}

AudioMixer* AudioMixer::GetOutputMixer() const
{
    const AudioMixerGroup* group = m_OutputGroup;
    return group ? group->GetAudioMixer() : nullptr;
}

void AudioMixer::ApplyRoutingWithParent()
{
    if (!GetEnabledAudioManager())
        return;
    // The parent is routed first, so its own output is set before this mixer connects to one of
    // its groups.
    if (AudioMixer* parent = GetOutputMixer())
        parent->ApplyOutputRouting();
    ApplyOutputRouting();
}

void AudioMixer::ApplyOutputRouting()
{
    AudioManager* manager = GetEnabledAudioManager();
    if (!manager)
        return;
    if (!EnsureRuntimeOrLog())
        return;
    // This target stays in use when there is no output group, when that group belongs to no mixer,
    // or when the parent has no channel group for it.
    FMOD::ChannelGroup* target = manager->GetChannelGroup_FX_UseVolume();
    const AudioMixerGroup* group = m_OutputGroup;
    if (AudioMixer* parent = GetOutputMixer())
    {
        // The group cannot be null here, since GetOutputMixer found the parent through the same
        // reference.
        if (FMOD::ChannelGroup* channelGroup = parent->GetGroupChannelGroup(group->GetGroupID()))
            target = channelGroup;
        else
            LogMessage(FormatString("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.",
                           GetName())
                           .c_str(),
                0, "Runtime/Audio/mixer/AudioMixer.cpp", __LINE__, kLogModeError);
    }
    RouteAudioMixerOutput(*m_MixerConstant, *m_Runtime, target);
    manager->ReapplySourceRouting(this);
}

FMOD::ChannelGroup* AudioMixer::GetGroupChannelGroup(const AudioMixerGUID& guid)
{
    if (!GetEnabledAudioManager())
        return nullptr;
    if (!EnsureRuntimeOrLog())
        return nullptr;
    // The leading :: selects the free function; the bare name would find this member, which takes
    // only the GUID.
    return ::GetGroupChannelGroup(*m_MixerConstant, *m_Runtime, guid);
}

bool AudioMixer::EnsureRuntimeOrLog()
{
    if (EnsureRuntime())
        return true;
    LogMessage("Mixer is not initialized", 0, "Runtime/Audio/mixer/AudioMixer.cpp", __LINE__, kLogModeError);
    return false;
}

void AudioMixer::EnsureRuntimeChain()
{
    if (!GetEnabledAudioManager())
        return;
    // Mixers may route into each other in a circle: each is woken once.
    dynamic_array<const AudioMixer*> visited(kMemTempAlloc);
    // With A routed into B and B back into A, the walk wakes A, then B, meets A again and stops.
    for (AudioMixer* mixer = this; mixer; mixer = mixer->GetOutputMixer())
    {
        if (std::find(visited.begin(), visited.end(), mixer) != visited.end())
            return;
        visited.push_back(mixer);
        // A mixer that gets no graph ends the walk, so those further along the output path are not
        // resumed by this call.
        if (!mixer->EnsureRuntimeOrLog())
            return;
        SetAudioMixerSuspended(*mixer->m_Runtime, false);
    }
}

void AudioMixer::Update(float deltaTime)
{
    AudioManager* manager = GetEnabledAudioManager();
    if (!manager)
        return;
    if (!EnsureRuntimeOrLog())
        return;
    UpdateAudioMixerRuntime(*m_MixerConstant, *m_Runtime, manager->GetFMODSystem(), deltaTime,
        AudioMixerSuspendThreshold(m_EnableSuspend, m_SuspendThreshold));
}

void AudioMixer::ReleaseRuntime()
{
    if (!m_Runtime)
        return;
    // The enabled test is left out on purpose of release: a graph made earlier can still be
    // destroyed after audio is disabled. Without a manager the sound system is passed as null.
    AudioManager* manager = GetAudioManagerPtr();
    DestroyAudioMixerRuntime(m_Runtime, *m_MixerConstant, manager ? manager->m_FMODSystem : nullptr, m_Allocator);
    m_Runtime = nullptr;
}

bool AudioMixer::TransitionToSnapshot(int32_t index, float seconds)
{
    // With audio disabled or no graph the result is just false, without the "Mixer is not
    // initialized" line that the routing calls log.
    return EnsureRuntime() && StartAudioMixerTransition(*m_MixerConstant, *m_Runtime, index, seconds);
}

bool AudioMixer::BlendTo(const float* values, uint32_t count, float seconds)
{
    return EnsureRuntime() && BlendAudioMixerTo(*m_Runtime, values, count, seconds);
}
