/*
 * Runs one playback slot of the mixer, used again for sound after sound. Start resets the settings
 * and hooks the slot's head unit into a group; Generate is then called block by block to mix in
 * the source at the slot's gain, pan and speed. When a sound runs out, Generate just sets
 * m_EndPending, because the graph cannot be changed while it is being walked; Finish does the
 * unhooking and sees to the end callback. The public calls mostly take the system's lock, record
 * themselves and refuse a slot that is not playing, with setters going through ChannelStore.
 */
#include "Platform/FMOD/FMODChannel.h"

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace FMOD
{
namespace
{
float ChannelDot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

// A setter of a playing slot: stored unless the slot stopped ("invalid handle") or the value is refused.
template <typename Field, typename Value, typename... Args>
Result ChannelStore(Channel& channel, Field&& field, const Value& value, Result valueRefusal, const char* format,
    Args... args)
{
    // The playing test runs when StoreSetting calls the lambda, and a stopped slot takes
    // precedence over a refused value. The slot index is always the first format argument, so each
    // format string starts with it.
    return channel.m_System->StoreSetting(std::forward<Field>(field), value,
        [&] { return !channel.m_Playing ? kErrInvalidHandle : valueRefusal; }, format, channel.m_Index, args...);
}

// Every call on a slot that is not playing answers "invalid handle".
#define FMOD_CHANNEL_CALL(...)                                                                                         \
    auto lock = m_System->Lock();                                                                                      \
    m_System->Record(__VA_ARGS__);                                                                                     \
    if (!m_Playing)                                                                                                    \
        return kErrInvalidHandle;

// The head and generator units are made once and serve every sound the slot plays. The generator
// is the head's input, and both point back to this channel.
Channel::Channel(System* system, int index) : m_System(system), m_Index(index)
{
    DSPDescription description;
    std::strncpy(description.name, "Channel", sizeof(description.name) - 1);
    m_Head = VORNA_NEW(DSP, kMemFMOD)(system, DSP::kKindChannelHead, description);
    m_Head->m_Channel = this;
    std::strncpy(description.name, "ChannelGenerator", sizeof(description.name) - 1);
    m_Generator = VORNA_NEW(DSP, kMemFMOD)(system, DSP::kKindChannelGenerator, description);
    m_Generator->m_Channel = this;
    m_Head->Connect(m_Generator);
}

Channel::~Channel()
{
    // A copy is walked so that removing a unit may change m_Chain during the loop. The user's
    // units are detached but not deleted; the slot deletes just its own two.
    for (DSP* dsp : std::vector<DSP*>(m_Chain))
        dsp->remove();
    VORNA_DELETE(m_Head, kMemFMOD);
    VORNA_DELETE(m_Generator, kMemFMOD);
}

// Puts each setting back to the sound's defaults, so nothing a caller set for the previous sound
// carries over. A unit played without a sound gets volume 1, the output rate, centre pan, priority
// 128 and no mode flags. Joining the group comes last, once the slot is fully set up.
void Channel::Start(Sound* sound, DSP* source, ChannelGroup* group, bool paused)
{
    m_Playing = true;
    m_EndPending = false;
    m_Virtual = false;
    m_Sound = sound;
    m_SourceDSP = source;
    m_Paused = paused;
    m_Mute = false;
    m_Volume = sound ? sound->m_DefaultVolume : 1.0f;
    m_Frequency = sound ? sound->m_DefaultFrequency : float(m_System->m_SampleRate);
    m_Pan = sound ? sound->m_DefaultPan : 0.0f;
    m_Priority = sound ? sound->m_DefaultPriority : 128;
    m_Position = 0.0;
    m_Mode = sound ? sound->m_Mode : 0;
    // Generate treats any count but 0 as looping, so a sound with a loop mode repeats until it is
    // stopped or changed.
    m_LoopCount = -1;
    // Zero means no clock was set: the slot starts at once and neither pauses nor ends by clock.
    m_StartClock = m_EndClock = m_PauseClock = 0;
    m_Reverb = ReverbChannelProperties();
    m_Position3D = m_Velocity3D = Vector();
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 10000.0f;
    m_PanLevel = 1.0f;
    m_Spread = 0.0f;
    m_Callback = nullptr;
    m_UserData = nullptr;
    MoveToGroup(group);
}

// Leaves the current group, if any, and joins the given one; null just detaches, as Finish needs.
// The graph connection, m_Group and the group's member list must change together, since the erase
// counts on finding this channel in the list.
void Channel::MoveToGroup(ChannelGroup* group)
{
    if (m_Group)
    {
        m_Group->GetTail()->DisconnectInput(m_Head);
        auto& members = m_Group->m_Members;
        members.erase(std::find(members.begin(), members.end(), this));
    }
    m_Group = group;
    if (!group)
        return;
    group->GetTail()->Connect(m_Head);
    // Kept in slot order, the order the group's channels are counted and handed out in.
    auto& members = group->m_Members;
    // Inserted before the first higher index: slot 7 joining slots 2, 5 and 9 goes in front of 9.
    members.insert(std::find_if(members.begin(), members.end(), [this](const Channel* c) { return c->m_Index > m_Index; }),
        this);
}

// Ends playback once; the test of m_Playing makes a second call harmless. The slot leaves its
// group and lets go of the user's units before the callback can run, so the callback finds it
// already stopped.
void Channel::Finish(bool fromStop)
{
    if (!m_Playing)
        return;
    m_Playing = false;
    MoveToGroup(nullptr);
    for (DSP* dsp : std::vector<DSP*>(m_Chain))
        dsp->remove();
    // The end callback runs on the caller's thread: at once from stop, else at the next update.
    m_EndQueued = m_Callback != nullptr;
    if (fromStop)
        DeliverEnd();
    else if (m_EndQueued)
        m_System->QueueChannelCallback(this, kChannelCallbackEnd);
}

// Hands the end callback over at most once, because m_EndQueued is cleared under the lock before
// the call. On the way from stop this thread already holds the lock, so taking it again relies on
// the lock being re-entrant. m_InEndCallback keeps the user data reachable during the callback,
// although the slot no longer plays.
void Channel::DeliverEnd()
{
    ChannelCallback callback;
    {
        auto lock = m_System->Lock();
        callback = m_EndQueued ? m_Callback : nullptr;
        m_EndQueued = false;
        m_InEndCallback = callback != nullptr;
    }
    if (!callback)
        return;
    callback(this, kChannelCallbackEnd, nullptr, nullptr);
    auto lock = m_System->Lock();
    m_InEndCallback = false;
}

// Combines mute, the slot's volume and its group's effective volume: 0.5 in a group at 0.5 gives
// 0.25. Distance attenuation is not included.
float Channel::GetAudibility() const
{
    if (m_Mute)
        return 0.0f;
    return m_Volume * (m_Group ? m_Group->GetEffectiveVolume() : 1.0f);
}

namespace
{
// One block's linear resampling of a channel's source frames into the mix, with its gain and
// pan, added frame by frame; each form stops at a frame past a non-looping sound's end and
// answers how many frames it made. The walk and the frame forms copy the fields they read into
// locals: the mix's stores could alias the fields, which would then be reloaded every frame.
struct Resampling
{
    // The source frames, the last one repeated once more past them (the frame after the last
    // read is the last one itself, without a test for it in every frame).
    const float* scratch;
    int32_t sourceChannels;
    // Counted from the first scratch frame, not from the start of the sound.
    uint64_t end;
    // Source frames advanced per output frame; 0.5 reads each source frame twice as slowly.
    double step;
    float gain, left, right;

    // The first source channel to one output channel, or to both sides.
    template<bool kBothSides>
    uint32_t Mono(float* target, int32_t channels, uint32_t count, double& local) const
    {
        return Resample(target, channels, count, local,
            [gain = gain, left = left, right = right](float* frame, const float* a, const float* b, float t) {
                // Linear interpolation: between 0.2 and 0.6 at fraction 0.25 the sample is 0.3
                // before gain.
                const float sample = (a[0] + (b[0] - a[0]) * t) * gain;
                frame[0] += sample * left;
                if (kBothSides)
                    frame[1] += sample * right;
            });
    }

    // The first two source channels to the two sides.
    uint32_t Stereo(float* target, int32_t channels, uint32_t count, double& local) const
    {
        // Source and output channels beyond the second are not touched.
        return Resample(target, channels, count, local,
            [gain = gain, left = left, right = right](float* frame, const float* a, const float* b, float t) {
                frame[0] += (a[0] + (b[0] - a[0]) * t) * gain * left;
                frame[1] += (a[1] + (b[1] - a[1]) * t) * gain * right;
            });
    }

    // Walks the output frames, handing each its two neighbouring source frames and the fraction
    // between them.
    // A looping sound never reaches an end (`end` is the largest value): its walk leaves the test out.
    template<class AddFrame>
    uint32_t Resample(float* target, int32_t channels, uint32_t count, double& local, AddFrame addFrame) const
    {
        return end == UINT64_MAX ? Walk<false>(target, channels, count, local, addFrame)
                                 : Walk<true>(target, channels, count, local, addFrame);
    }
    // `local` is the position in scratch, in source frames. From 0.25 with step 1.5 the walk
    // visits 0.25, 1.75 and 3.25, so it blends frames 0 and 1, then 1 and 2, then 3 and 4, at
    // fractions 0.25, 0.75 and 0.25. With an end of 3 the last of these is not made and the answer
    // is 2.
    template<bool kMayEnd, class AddFrame>
    uint32_t Walk(float* target, int32_t channels, uint32_t count, double& local, AddFrame addFrame) const
    {
        const float* const frames = scratch;
        const size_t stride = size_t(sourceChannels);
        const uint64_t stop = end;
        const double advance = step;
        double position = local;
        uint32_t produced = 0;
        for (; produced < count; ++produced, position += advance)
        {
            // Truncation gives the lower neighbour because positions here are never negative.
            const uint32_t i0 = uint32_t(position);
            if (kMayEnd && i0 >= stop)
                break;
            const float* a = frames + size_t(i0) * stride;
            const float* b = a + stride;
            addFrame(target + size_t(produced) * channels, a, b, float(position - i0));
        }
        // The position already stands at the next frame to make, so the following block joins on
        // without a gap or a repeat.
        local = position;
        return produced;
    }
};
}

// Mixes one block into `out`, where `clock` is the DSP clock of the block's first frame. The early
// returns leave m_Position alone, so a paused or virtual slot resumes where it stood.
void Channel::Generate(float* out, uint32_t frames, int32_t channels, uint64_t clock)
{
    if (!m_Playing || m_Virtual || m_Paused || (m_Group && m_Group->IsEffectivelyPaused()))
        return;
    // Start, pause and end by DSP clock, to the frame.
    uint32_t first = 0;
    // For a block of 1024 frames at clock 4096, a start clock of 4196 gives first = 100 and an end
    // clock of 4596 gives last = 500, so 400 frames are made.
    uint32_t last = frames;
    if (m_StartClock > clock)
    {
        // The start lies in a later block, so this one stays untouched.
        if (m_StartClock >= clock + frames)
            return;
        first = uint32_t(m_StartClock - clock);
    }
    // A pause clock already passed gives last = 0, which leaves no frames to make.
    if (m_PauseClock != 0 && m_PauseClock < clock + frames)
        last = m_PauseClock > clock ? uint32_t(m_PauseClock - clock) : 0;
    // Compared with `last` rather than the whole block, so the earlier of pause and end decides.
    if (m_EndClock != 0 && m_EndClock < clock + last)
        last = m_EndClock > clock ? uint32_t(m_EndClock - clock) : 0;
    if (first >= last)
        return;
    const uint32_t count = last - first;

    float gain = m_Mute ? 0.0f : m_Volume;
    float pan = m_Pan;
    // For a 3D sound, gain and pan are worked out from the listener: entry 0 of its attributes is
    // used as position, 2 as forward and 3 as up.
    if (m_Mode & kMode3D)
    {
        const Vector* listener = m_System->ListenerAttributes();
        Vector offset{m_Position3D.x - listener[0].x, m_Position3D.y - listener[0].y, m_Position3D.z - listener[0].z};
        const float distance = std::sqrt(ChannelDot(offset, offset));
        float attenuation;
        // A system callback replaces the built-in roll-off, which is the minimum distance over the
        // distance: with a minimum of 1, a source 4 away plays at 0.25, and one closer than 1 at
        // full level. The maximum distance plays no part in it.
        if (m_System->m_RolloffCallback)
            attenuation = m_System->m_RolloffCallback(this, distance);
        else
            attenuation = std::min(1.0f, m_MinDistance / std::max(distance, m_MinDistance));
        const Vector& forward = listener[2];
        const Vector& up = listener[3];
        // Left-handed space: right = up × forward.
        Vector right{up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
            up.x * forward.y - up.y * forward.x};
        // The share of the offset lying to the listener's right. Facing +z with +y up, right is
        // +x, so a source at offset (3, 0, 4) is 5 away and pans to 0.6. At distance zero there is
        // no direction, and the test avoids dividing by it.
        float pan3D = distance > 0.0f ? ChannelDot(offset, right) / distance : 0.0f;
        // Spread narrows the pan: 180 degrees halves it and 360 centres the sound.
        pan3D *= 1.0f - std::clamp(m_Spread, 0.0f, 360.0f) / 360.0f;
        const float level = std::clamp(m_PanLevel, 0.0f, 1.0f);
        // The pan level blends 2D and 3D: 0 ignores the distance and direction, 1 uses them fully.
        // At 0.5 an attenuation of 0.25 scales the gain by 0.625.
        gain *= (1.0f - level) + level * attenuation;
        pan = (1.0f - level) * pan + level * pan3D;
    }
    // The blend can pass ±1 when the listener's vectors are not of unit length.
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Centre leaves both sides at full level, and panning lowers just the far side: a pan of 0.25
    // gives left 0.75 and right 1.
    const float left = pan <= 0.0f ? 1.0f : 1.0f - pan;
    const float rightGain = pan >= 0.0f ? 1.0f : 1.0f + pan;

    float* target = out + size_t(first) * channels;
    if (m_SourceDSP)
    {
        // A unit played on a channel generates from silence.
        if (m_Scratch.size() < size_t(count) * channels)
            m_Scratch.assign(size_t(count) * channels, 0.0f);
        // Cleared for each block, since the scratch buffer still holds the previous one. The unit
        // reads and writes it in place, and an inactive or bypassed unit therefore yields silence.
        std::fill(m_Scratch.begin(), m_Scratch.begin() + size_t(count) * channels, 0.0f);
        if (m_SourceDSP->m_Active && !m_SourceDSP->m_Bypass && m_SourceDSP->m_Description.read)
            m_SourceDSP->m_Description.read(&m_SourceDSP->m_State, m_Scratch.data(), m_Scratch.data(), count,
                channels, channels);
        // Volume and 3D attenuation apply to a unit's output; pan and frequency do not. This path
        // sets no pending end, so a unit does not end by itself.
        for (uint32_t i = 0; i < count * uint32_t(channels); ++i)
            target[i] = m_Scratch[i] * gain;
        return;
    }
    if (!m_Sound || m_Sound->m_Channels <= 0)
        return;

    // Linear resampling by frequency times the groups' pitch.
    const int32_t sourceChannels = m_Sound->m_Channels;
    // A 22050 Hz sound in a 44100 Hz mix advances 0.5 source frames per output frame; a group
    // pitch of 2 makes that 1.
    const double step = double(m_Frequency) * (m_Group ? m_Group->GetEffectivePitch() : 1.0f) / m_System->m_SampleRate;
    // Both loop modes are treated alike here, and a loop count of 0 turns looping off.
    const bool loops = (m_Mode & (kModeLoopNormal | kModeLoopBidi)) && m_LoopCount != 0;
    if (step < 0.0)
    {
        // Fewer frames than asked means a sound that does not loop has reached its beginning.
        if (GenerateBackwards(target, channels, count, step, gain, left, rightGain, loops) < count && !loops)
            m_EndPending = true;
        return;
    }
    // The two extra frames cover the fraction the position starts with and the right-hand
    // neighbour of the last frame: 512 output frames at step 0.5 need 258 source frames.
    const uint32_t needed = uint32_t(std::ceil(count * std::fabs(step))) + 2;
    // One frame more than is read, for the repeated last frame. The buffer grows but is not
    // shrunk.
    if (m_Scratch.size() < size_t(needed + 1) * sourceChannels)
        m_Scratch.resize(size_t(needed + 1) * sourceChannels);
    // The position is split into a whole frame to read from and a fraction, kept in `local`, to
    // walk from.
    const uint64_t base = uint64_t(m_Position);
    const uint32_t got = m_Sound->ReadFrames(m_Scratch.data(), base, needed);
    // A short read leaves stale samples from an earlier block behind it, so the remainder is
    // silenced.
    std::fill(m_Scratch.begin() + size_t(got) * sourceChannels, m_Scratch.begin() + size_t(needed) * sourceChannels, 0.0f);
    std::copy_n(m_Scratch.begin() + size_t(needed - 1) * sourceChannels, sourceChannels,
        m_Scratch.begin() + size_t(needed) * sourceChannels);
    double local = m_Position - double(base);
    // A sound that does not loop stops at its end: frames from `end` on are past it.
    const uint64_t length = m_Sound->m_LengthFrames;
    // Relative to `base`: a sound of 1000 frames read from 900 ends at 100. A position at or past
    // the end gives 0, so nothing is made and the slot is marked as ended below.
    const uint64_t end = loops ? UINT64_MAX : (length > base ? length - base : 0);
    const Resampling resampling{m_Scratch.data(), sourceChannels, end, step, gain, left, rightGain};
    uint32_t produced;
    // If either side is mono, just the first source channel is used; Stereo needs two channels on
    // both.
    if (sourceChannels == 1 || channels == 1)
        produced = channels > 1 ? resampling.Mono<true>(target, channels, count, local) : resampling.Mono<false>(target, channels, count, local);
    else
        produced = resampling.Stereo(target, channels, count, local);
    m_Position = double(base) + local;
    if (loops && m_Sound->m_LengthFrames > 0)
    {
        // The loop end names the last frame played, hence the added one; 0 stands for the end of
        // the sound.
        const double loopEnd = m_Sound->m_LoopEnd ? double(m_Sound->m_LoopEnd) + 1.0 : double(m_Sound->m_LengthFrames);
        const double loopStart = m_Sound->m_LoopStart;
        // Subtracting the loop's length keeps the fraction: with a loop of 100 to 199, position
        // 205.5 becomes 105.5. It repeats because one block can pass a short loop several times,
        // and the test for a positive length keeps it from running forever.
        while (m_Position >= loopEnd && loopEnd > loopStart)
            m_Position -= loopEnd - loopStart;
    }
    else if (produced < count || m_Position >= double(m_Sound->m_LengthFrames))
        m_EndPending = true; // finished after the block: the graph is being walked now
}

// A negative frequency plays the sound backwards, down to its first frame (a looping sound goes on
// from its loop end below its loop start), each output frame from the two source frames around its
// position, mixed as the forward walk mixes. Streamed sounds are not read backwards (each frame
// would be a seek): they stay silent.
uint32_t Channel::GenerateBackwards(float* target, int32_t channels, uint32_t count, double step, float gain, float left,
                                    float right, bool loops)
{
    // Answering the full count keeps a looping stream alive and silent, while 0 makes Generate end
    // a stream that does not loop. The position does not move in either case.
    if (m_Sound->m_Decoder)
        return loops ? count : 0;
    const int32_t sourceChannels = m_Sound->m_Channels;
    const double loopStart = double(m_Sound->m_LoopStart);
    const double loopEnd = m_Sound->m_LoopEnd ? double(m_Sound->m_LoopEnd) + 1.0 : double(m_Sound->m_LengthFrames);
    const bool wraps = loops && loopEnd > loopStart;
    // The frame below which playback wraps or ends.
    const double lowest = wraps ? loopStart : 0.0;
    if (m_Scratch.size() < size_t(2 * sourceChannels))
        m_Scratch.resize(size_t(2 * sourceChannels));
    float* const a = m_Scratch.data();
    float* const b = a + sourceChannels;
    const bool mono = sourceChannels == 1 || channels == 1;
    uint32_t produced = 0;
    // `step` is negative here, so the position falls with each frame.
    for (; produced < count; ++produced, m_Position += step)
    {
        // A sound that does not loop, started at position 0 with a negative frequency, plays one
        // frame and ends; move it with setPosition first to hear it backwards.
        if (m_Position < lowest)
        {
            if (!wraps)
                break;
            // With a loop of 100 to 199, position 99.5 continues at 199.5.
            m_Position += loopEnd - loopStart;
        }
        const uint64_t i0 = uint64_t(m_Position);
        // Nothing can be read at or past the end of the sound, so the walk stops there.
        const uint32_t got = m_Sound->ReadFrames(a, i0, 2);
        if (got == 0)
            break;
        // The last frame has no successor and stands in for its own right-hand neighbour, as in
        // the forward walk.
        if (got == 1)
            std::copy_n(a, sourceChannels, b);
        const float t = float(m_Position - double(i0));
        float* frame = target + size_t(produced) * channels;
        if (mono)
        {
            const float sample = (a[0] + (b[0] - a[0]) * t) * gain;
            frame[0] += sample * left;
            if (channels > 1)
                frame[1] += sample * right;
        }
        else
        {
            frame[0] += (a[0] + (b[0] - a[0]) * t) * gain * left;
            frame[1] += (a[1] + (b[1] - a[1]) * t) * gain * right;
        }
    }
    // The position is later converted to an unsigned frame number, which a negative value would
    // break.
    if (m_Position < 0.0)
        m_Position = 0.0;
    return produced;
}

// The end callback has already run by the time this returns.
Result Channel::stop()
{
    FMOD_CHANNEL_CALL("Channel::stop(%d)", m_Index)
    Finish(true);
    return kResultOK;
}

Result Channel::setPaused(bool paused)
{
    return ChannelStore(*this, m_Paused, paused, kResultOK, "Channel::setPaused(%d, %d)", int(paused));
}

Result Channel::getPaused(bool* paused)
{
    FMOD_CHANNEL_CALL("Channel::getPaused(%d)", m_Index)
    return AnswerThrough(paused, m_Paused);
}

Result Channel::setVolume(float volume)
{
    // Out-of-range volumes are held quietly, so 2 is stored as 1, but an infinity is refused
    // rather than held.
    return ChannelStore(*this, m_Volume, std::clamp(volume, 0.0f, 1.0f),
        std::isfinite(volume) ? kResultOK : kErrInvalidFloat, "Channel::setVolume(%d, %g)", volume);
}

Result Channel::getVolume(float* volume)
{
    FMOD_CHANNEL_CALL("Channel::getVolume(%d)", m_Index)
    return AnswerThrough(volume, m_Volume);
}

Result Channel::setFrequency(float frequency)
{
    // Zero and negative values are accepted: zero holds the sound on one spot, and a negative
    // frequency plays it backwards.
    return ChannelStore(*this, m_Frequency, frequency, std::isfinite(frequency) ? kResultOK : kErrInvalidFloat,
        "Channel::setFrequency(%d, %g)", frequency);
}

Result Channel::getFrequency(float* frequency)
{
    FMOD_CHANNEL_CALL("Channel::getFrequency(%d)", m_Index)
    return AnswerThrough(frequency, m_Frequency);
}

Result Channel::setPan(float pan)
{
    return ChannelStore(*this, m_Pan, std::clamp(pan, -1.0f, 1.0f), std::isfinite(pan) ? kResultOK : kErrInvalidFloat,
        "Channel::setPan(%d, %g)", pan);
}

Result Channel::getPan(float* pan)
{
    FMOD_CHANNEL_CALL("Channel::getPan(%d)", m_Index)
    return AnswerThrough(pan, m_Pan);
}

Result Channel::setMute(bool mute)
{
    // A muted slot still advances through its sound, unlike a paused one.
    return ChannelStore(*this, m_Mute, mute, kResultOK, "Channel::setMute(%d, %d)", int(mute));
}

Result Channel::getMute(bool* mute)
{
    FMOD_CHANNEL_CALL("Channel::getMute(%d)", m_Index)
    return AnswerThrough(mute, m_Mute);
}

Result Channel::setPriority(int priority)
{
    return ChannelStore(*this, m_Priority, priority, priority >= 0 && priority <= 256 ? kResultOK : kErrInvalidParam,
        "Channel::setPriority(%d, %d)", priority);
}

Result Channel::getPriority(int* priority)
{
    FMOD_CHANNEL_CALL("Channel::getPriority(%d)", m_Index)
    return AnswerThrough(priority, m_Priority);
}

// Needs a sound that has finished opening, so a slot playing a unit answers with an invalid
// parameter. A position equal to the length is allowed; a sound that does not loop then ends at
// the next block generated.
Result Channel::setPosition(uint32_t position, uint32_t timeUnit)
{
    FMOD_CHANNEL_CALL("Channel::setPosition(%d, %u, %u)", m_Index, position, timeUnit)
    if (!m_Sound)
        return kErrInvalidParam;
    if (m_Sound->m_OpenState != kOpenStateReady)
        return kErrNotReady;
    const uint32_t frame = m_Sound->ToPCM(position, timeUnit);
    if (frame > m_Sound->m_LengthFrames)
        return kErrInvalidParam;
    m_Position = frame;
    // The channel's own units hear where playback jumped to.
    for (DSP* dsp : m_Chain)
        if (dsp->m_Description.setPosition)
            dsp->m_Description.setPosition(&dsp->m_State, frame);
    return kResultOK;
}

Result Channel::getPosition(uint32_t* position, uint32_t timeUnit)
{
    // The fraction between frames is dropped, and a slot without a sound answers 0.
    FMOD_CHANNEL_CALL("Channel::getPosition(%d, %u)", m_Index, timeUnit)
    return AnswerThrough(position, m_Sound ? m_Sound->FromPCM(uint32_t(m_Position), timeUnit) : 0);
}

Result Channel::setMode(uint32_t mode)
{
    return ChannelStore(*this, m_Mode, mode, kResultOK, "Channel::setMode(%d, 0x%x)", mode);
}

Result Channel::getMode(uint32_t* mode)
{
    FMOD_CHANNEL_CALL("Channel::getMode(%d)", m_Index)
    return AnswerThrough(mode, m_Mode);
}

Result Channel::setLoopCount(int count)
{
    // Generate tests the count just for zero: 0 plays through once even with a loop mode, and any
    // other value loops.
    return ChannelStore(*this, m_LoopCount, count, kResultOK, "Channel::setLoopCount(%d, %d)", count);
}

Result Channel::getLoopCount(int* count)
{
    FMOD_CHANNEL_CALL("Channel::getLoopCount(%d)", m_Index)
    return AnswerThrough(count, m_LoopCount);
}

// The clock arrives as two 32-bit halves: high 1 and low 5 make 4294967301. Passing 0 for both
// removes that start, end or pause.
Result Channel::setDelay(int32_t delayType, uint32_t clockHigh, uint32_t clockLow)
{
    FMOD_CHANNEL_CALL("Channel::setDelay(%d, %d, %u, %u)", m_Index, delayType, clockHigh, clockLow)
    const uint64_t clock = (uint64_t(clockHigh) << 32) | clockLow;
    if (delayType == kDelayEndMS)
        return kResultOK; // accepted; this layer keeps no delay in milliseconds
    if (delayType == kDelayDSPClockStart)
        m_StartClock = clock;
    else if (delayType == kDelayDSPClockEnd)
        m_EndClock = clock;
    else if (delayType == kDelayDSPClockPause)
        m_PauseClock = clock;
    else
        return kErrInvalidParam;
    return kResultOK;
}

Result Channel::getDelay(int32_t delayType, uint32_t* clockHigh, uint32_t* clockLow)
{
    FMOD_CHANNEL_CALL("Channel::getDelay(%d, %d)", m_Index, delayType)
    uint64_t clock;
    if (delayType == kDelayEndMS)
        clock = 0;
    else if (delayType == kDelayDSPClockStart)
        clock = m_StartClock;
    else if (delayType == kDelayDSPClockEnd)
        clock = m_EndClock;
    else if (delayType == kDelayDSPClockPause)
        clock = m_PauseClock;
    else
        return kErrInvalidParam;
    // Either half may be left out by passing null.
    if (clockHigh)
        *clockHigh = uint32_t(clock >> 32);
    if (clockLow)
        *clockLow = uint32_t(clock);
    return kResultOK;
}

// A null group means the master group, so a playing slot stays connected to the mix.
Result Channel::setChannelGroup(ChannelGroup* group)
{
    FMOD_CHANNEL_CALL("Channel::setChannelGroup(%d, %s)", m_Index, group ? group->m_Name.c_str() : "null")
    MoveToGroup(group ? group : m_System->m_Master);
    return kResultOK;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    FMOD_CHANNEL_CALL("Channel::getChannelGroup(%d)", m_Index)
    return AnswerThrough(group, m_Group);
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    FMOD_CHANNEL_CALL("Channel::setReverbProperties(%d)", m_Index)
    if (!properties)
        return kErrInvalidParam;
    // Kept for getReverbProperties; Generate does not read it.
    m_Reverb = *properties;
    return kResultOK;
}

Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    FMOD_CHANNEL_CALL("Channel::getReverbProperties(%d)", m_Index)
    return AnswerThrough(properties, m_Reverb);
}

// A null argument leaves that vector unchanged, so position and velocity can be set separately.
// The mix in Generate uses the position alone.
Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    FMOD_CHANNEL_CALL("Channel::set3DAttributes(%d)", m_Index)
    if (position)
        m_Position3D = *position;
    if (velocity)
        m_Velocity3D = *velocity;
    return kResultOK;
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    FMOD_CHANNEL_CALL("Channel::get3DAttributes(%d)", m_Index)
    if (position)
        *position = m_Position3D;
    if (velocity)
        *velocity = m_Velocity3D;
    return kResultOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    // NaN fails both comparisons and is refused as an invalid parameter, not as an invalid float;
    // the other 3D setters below behave the same way.
    return ChannelStore(*this, m_DopplerLevel, level, level >= 0.0f && level <= 5.0f ? kResultOK : kErrInvalidParam,
        "Channel::set3DDopplerLevel(%d, %g)", level);
}

Result Channel::get3DDopplerLevel(float* level)
{
    FMOD_CHANNEL_CALL("Channel::get3DDopplerLevel(%d)", m_Index)
    return AnswerThrough(level, m_DopplerLevel);
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // The two distances are tied into one value, so they are stored or refused together and the
    // minimum cannot end up above the maximum.
    return ChannelStore(*this, std::tie(m_MinDistance, m_MaxDistance), std::make_tuple(minDistance, maxDistance),
        minDistance >= 0.0f && maxDistance >= minDistance ? kResultOK : kErrInvalidParam,
        "Channel::set3DMinMaxDistance(%d, %g, %g)", minDistance, maxDistance);
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    FMOD_CHANNEL_CALL("Channel::get3DMinMaxDistance(%d)", m_Index)
    if (minDistance)
        *minDistance = m_MinDistance;
    if (maxDistance)
        *maxDistance = m_MaxDistance;
    return kResultOK;
}

Result Channel::set3DPanLevel(float level)
{
    return ChannelStore(*this, m_PanLevel, level, level >= 0.0f && level <= 1.0f ? kResultOK : kErrInvalidParam,
        "Channel::set3DPanLevel(%d, %g)", level);
}

Result Channel::get3DPanLevel(float* level)
{
    FMOD_CHANNEL_CALL("Channel::get3DPanLevel(%d)", m_Index)
    return AnswerThrough(level, m_PanLevel);
}

Result Channel::set3DSpread(float angle)
{
    return ChannelStore(*this, m_Spread, angle, angle >= 0.0f && angle <= 360.0f ? kResultOK : kErrInvalidParam,
        "Channel::set3DSpread(%d, %g)", angle);
}

Result Channel::get3DSpread(float* angle)
{
    FMOD_CHANNEL_CALL("Channel::get3DSpread(%d)", m_Index)
    return AnswerThrough(angle, m_Spread);
}

// Does its own checks so that a stopped slot still writes false before it answers "invalid
// handle".
Result Channel::isPlaying(bool* playing)
{
    auto lock = m_System->Lock();
    m_System->Record("Channel::isPlaying(%d)", m_Index);
    if (!playing)
        return kErrInvalidParam;
    *playing = m_Playing;
    return m_Playing ? kResultOK : kErrInvalidHandle;
}

Result Channel::isVirtual(bool* isVirtual)
{
    FMOD_CHANNEL_CALL("Channel::isVirtual(%d)", m_Index)
    return AnswerThrough(isVirtual, m_Virtual);
}

Result Channel::getAudibility(float* audibility)
{
    FMOD_CHANNEL_CALL("Channel::getAudibility(%d)", m_Index)
    return AnswerThrough(audibility, GetAudibility());
}

Result Channel::getCurrentSound(Sound** sound)
{
    FMOD_CHANNEL_CALL("Channel::getCurrentSound(%d)", m_Index)
    return AnswerThrough(sound, m_Sound);
}

Result Channel::getDSPHead(DSP** dsp)
{
    FMOD_CHANNEL_CALL("Channel::getDSPHead(%d)", m_Index)
    return AnswerThrough(dsp, m_Head);
}

// Units added here join m_Chain, so they are told of position jumps and removed when the sound
// ends.
Result Channel::addDSP(DSP* dsp, DSPConnection** connection)
{
    FMOD_CHANNEL_CALL("Channel::addDSP(%d, %s)", m_Index, dsp ? dsp->m_Description.name : "null")
    return AddUserDSPBelowHead(m_Head, m_Chain, dsp, connection);
}

// Start clears the callback, so it has to be set again for each sound, and before the end, since
// Finish looks for it then.
Result Channel::setCallback(ChannelCallback callback)
{
    return ChannelStore(*this, m_Callback, callback, kResultOK, "Channel::setCallback(%d)");
}

// Bypasses ChannelStore because the end callback may still set the data, at a moment when the slot
// no longer counts as playing.
Result Channel::setUserData(void* userData)
{
    return m_System->StoreSetting(m_UserData, userData,
        [&] { return m_Playing || m_InEndCallback ? kResultOK : kErrInvalidHandle; }, "Channel::setUserData(%d)", m_Index);
}

// The pointer is written even when the answer is "invalid handle", so check the result before
// using it.
Result Channel::getUserData(void** userData)
{
    auto lock = m_System->Lock();
    if (!userData)
        return kErrInvalidParam;
    *userData = m_UserData;
    return m_Playing || m_InEndCallback ? kResultOK : kErrInvalidHandle;
}

// The index is set once by the constructor, so it is answered without the lock and for a stopped
// slot too.
Result Channel::getIndex(int* index)
{
    return AnswerThrough(index, m_Index);
}

#undef FMOD_CHANNEL_CALL
} // namespace FMOD
