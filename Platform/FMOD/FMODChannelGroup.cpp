/*
 * Keeps a tree of mixing groups and the unit graph behind it in step. A group's place in the tree,
 * held in m_Parent and the parent's m_Groups, is mirrored by a link from its head unit to the
 * parent's tail unit, so addGroup, Detach and release change both together. Sound enters a group
 * at its tail, passes through the chain to the head and goes on to the parent's tail. The head
 * applies volume and mute when it renders, while pitch and pause are stored here and combined by
 * walking up the parents. Calls that reshape the tree hold the system's lock.
 */
#include "Platform/FMOD/FMODChannelGroup.h"

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
ChannelGroup::ChannelGroup(System* system, const char* name) : m_System(system), m_Name(name ? name : "")
{
    DSPDescription description;
    // The description starts zeroed, so copying at most size - 1 characters leaves the terminator
    // in place.
    std::strncpy(description.name, "ChannelGroup", sizeof(description.name) - 1);
    m_Head = VORNA_NEW(DSP, kMemFMOD)(system, DSP::kKindGroupHead, description);
    // The head's Render reads its gain through this pointer, so it must be set before the head is
    // rendered.
    m_Head->m_Group = this;
}

ChannelGroup::~ChannelGroup()
{
    // The unit's destructor breaks the links it still has, so no neighbour keeps a connection to
    // the deleted head.
    VORNA_DELETE(m_Head, kMemFMOD);
}

// The unit that new inputs have to feed. Units are inserted at the front of m_Chain, next to the
// head, so the back is the farthest from it: after adding A and then B the chain is [B, A], and
// inputs go to A. With no chain the head takes them itself.
DSP* ChannelGroup::GetTail() const
{
    return m_Chain.empty() ? m_Head : m_Chain.back();
}

// Multiplies what each level really applies, so one muted ancestor makes the result 0. A group at
// 0.5 under a parent at 0.5 answers 0.25.
float ChannelGroup::GetEffectiveVolume() const
{
    float volume = 1.0f;
    for (const ChannelGroup* g = this; g; g = g->m_Parent)
        volume *= g->HeardVolume();
    return volume;
}

float ChannelGroup::GetEffectivePitch() const
{
    float pitch = 1.0f;
    for (const ChannelGroup* g = this; g; g = g->m_Parent)
        pitch *= g->m_Pitch;
    return pitch;
}

// A pause anywhere above counts, but the flags below it are left alone: when the parent resumes, a
// child that was paused by itself stays paused.
bool ChannelGroup::IsEffectivelyPaused() const
{
    for (const ChannelGroup* g = this; g; g = g->m_Parent)
        if (g->m_Paused)
            return true;
    return false;
}

void ChannelGroup::Detach()
{
    if (!m_Parent)
        return;
    // The link hangs on the parent's tail, so it must be cut while m_Parent still tells where that
    // is.
    m_Parent->GetTail()->DisconnectInput(m_Head);
    auto& siblings = m_Parent->m_Groups;
    // The search relies on the rule that a group with a parent is listed in that parent's
    // m_Groups.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_Parent = nullptr;
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    auto lock = m_System->Lock();
    m_System->Record("ChannelGroup::addGroup(%s, %s)", m_Name.c_str(), group ? group->m_Name.c_str() : "null");
    if (!group || group == this)
        return kErrInvalidParam;
    // Refuses a group that is already an ancestor of this one. Accepting it would close a ring,
    // and the walks up m_Parent would never end.
    for (const ChannelGroup* g = m_Parent; g; g = g->m_Parent)
        if (g == group)
            return kErrInvalidParam;
    // A group has one parent at most, so the old place is given up first. Adding a group that is
    // already a child here just moves it to the end of the list.
    group->Detach();
    // A group made without parent feeds the sound card until it is placed.
    m_System->m_SoundCard->DisconnectInput(group->m_Head);
    group->m_Parent = this;
    m_Groups.push_back(group);
    // Connects to the tail rather than the head, so the sub-group's sound runs through this
    // group's own units too.
    GetTail()->Connect(group->m_Head);
    return kResultOK;
}

Result ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    auto lock = m_System->Lock();
    m_System->Record("ChannelGroup::addDSP(%s, %s)", m_Name.c_str(), dsp ? dsp->m_Description.name : "null");
    return AddUserDSPBelowHead(m_Head, m_Chain, dsp, connection);
}

Result ChannelGroup::getDSPHead(DSP** dsp)
{
    return AnswerThrough(dsp, m_Head);
}

Result ChannelGroup::setVolume(float volume)
{
    return m_System->StoreSetting(m_Volume, volume, [] { return kResultOK; },
        "ChannelGroup::setVolume(%s, %g)", m_Name.c_str(), volume);
}

Result ChannelGroup::getVolume(float* volume)
{
    return AnswerThrough(volume, m_Volume);
}

Result ChannelGroup::setPitch(float pitch)
{
    return m_System->StoreSetting(m_Pitch, pitch, [] { return kResultOK; },
        "ChannelGroup::setPitch(%s, %g)", m_Name.c_str(), pitch);
}

Result ChannelGroup::getPitch(float* pitch)
{
    return AnswerThrough(pitch, m_Pitch);
}

// With false, HeardVolume answers 1 whatever is stored: a volume of 0.25 is still returned by
// getVolume but no longer scales the mix. Mute works in both cases.
void ChannelGroup::SetVolumeHeard(bool heard)
{
    auto lock = m_System->Lock();
    m_VolumeHeard = heard;
}

Result ChannelGroup::setMute(bool mute)
{
    return m_System->StoreSetting(m_Mute, mute, [] { return kResultOK; },
        "ChannelGroup::setMute(%s, %d)", m_Name.c_str(), int(mute));
}

Result ChannelGroup::getMute(bool* mute)
{
    return AnswerThrough(mute, m_Mute);
}

Result ChannelGroup::setPaused(bool paused)
{
    return m_System->StoreSetting(m_Paused, paused, [] { return kResultOK; },
        "ChannelGroup::setPaused(%s, %d)", m_Name.c_str(), int(paused));
}

Result ChannelGroup::getPaused(bool* paused)
{
    return AnswerThrough(paused, m_Paused);
}

Result ChannelGroup::stop()
{
    auto lock = m_System->Lock();
    m_System->Record("ChannelGroup::stop(%s)", m_Name.c_str());
    // Only channels placed directly in this group match; those in sub-groups are not stopped by
    // this call.
    for (Channel* channel : m_System->m_Channels)
        if (channel->m_Playing && channel->m_Group == this)
            channel->Finish(true);
    return kResultOK;
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    return AnswerThrough(group, m_Parent);
}

namespace
{
// Searches depth first and ends at the first playing channel. It takes no lock itself, so the
// caller must hold the system's lock for the whole walk.
bool AnyMemberPlays(const ChannelGroup& group)
{
    for (const Channel* channel : group.m_Members)
        if (channel && channel->m_Playing)
            return true;
    for (const ChannelGroup* child : group.m_Groups)
        if (child && AnyMemberPlays(*child))
            return true;
    return false;
}
} // namespace

bool ChannelGroup::IsAnythingPlaying()
{
    auto lock = m_System->Lock();
    return AnyMemberPlays(*this);
}

Result ChannelGroup::getNumGroups(int* count)
{
    return AnswerThrough(count, int(m_Groups.size()));
}

Result ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    if (!group || index < 0 || size_t(index) >= m_Groups.size())
        return kErrInvalidParam;
    *group = m_Groups[index];
    return kResultOK;
}

Result ChannelGroup::getNumChannels(int* count)
{
    auto lock = m_System->Lock();
    if (!count)
        return kErrInvalidParam;
    *count = int(m_Members.size());
    return kResultOK;
}

Result ChannelGroup::getChannel(int index, Channel** channel)
{
    auto lock = m_System->Lock();
    if (!channel)
        return kErrInvalidParam;
    // Indexes count direct members only and shift as channels join or leave, so an index is good
    // only as long as the list stays unchanged.
    if (index < 0 || size_t(index) >= m_Members.size())
        return kErrInvalidParam;
    *channel = m_Members[size_t(index)];
    return kResultOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    return CopyTextInto(name, length, m_Name.c_str()) ? kResultOK : kErrInvalidParam;
}

Result ChannelGroup::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

Result ChannelGroup::getUserData(void** userData)
{
    return AnswerThrough(userData, m_UserData);
}

Result ChannelGroup::release()
{
    // Kept in a local because the object is deleted before the function returns, while the lock is
    // held until the end. The calls below take the same lock again, so it has to be re-entrant.
    System* system = m_System;
    auto lock = system->Lock();
    system->Record("ChannelGroup::release(%s)", m_Name.c_str());
    // The master is the last heir for channels and sub-groups, so it cannot be released this way.
    if (this == system->m_Master)
        return kErrInvalidHandle;
    // Channels and sub-groups fall back to the parent (the master when there is none).
    ChannelGroup* heir = m_Parent ? m_Parent : system->m_Master;
    // Walks the system's slots instead of m_Members, which changes as channels move away.
    for (Channel* channel : system->m_Channels)
        if (channel->m_Group == this)
            channel->setChannelGroup(heir);
    // addGroup detaches the child from this group, so the list shrinks by one each time and the
    // loop ends.
    while (!m_Groups.empty())
        heir->addGroup(m_Groups.back());
    Detach();
    // Covers a group that never had a parent and feeds the sound card directly; without such a
    // link nothing happens.
    system->m_SoundCard->DisconnectInput(m_Head);
    // Iterates over a copy because remove() erases each unit from m_Chain. The units are only
    // unhooked, not deleted, and this must happen before the group goes, since each holds a
    // pointer to m_Chain.
    for (DSP* dsp : std::vector<DSP*>(m_Chain))
        dsp->remove();
    system->ForgetGroup(this);
    VORNA_DELETE(this, kMemFMOD);
    return kResultOK;
}
} // namespace FMOD
