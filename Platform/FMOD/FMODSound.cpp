/*
 * Serves a sound's frames to the mixer and answers the caller's queries about it. A loader hands
 * its result over through Publish. After that, ReadFrames copies from decoded memory when there is
 * no decoder, or goes through ReadStream and the read-ahead ring when there is one. The ring and
 * decoder are shared by the mixer and the loader thread under m_StreamLock, while most of the
 * property calls take the system's lock. Loop points and lengths are kept in frames and converted
 * to the caller's unit at the edge.
 */
#include "Platform/FMOD/FMODSound.h"

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundLoader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
Sound::Sound(System* system) : m_System(system) {}

// From Publish on the sound owns its decoder, so it is destroyed here.
Sound::~Sound()
{
    VORNA_DELETE(m_Decoder, kMemFMOD);
}

// `frame` may lie past the loop end; it is folded back here, so a caller can keep counting
// upwards. Fewer frames than asked means the sound ended or its decoder ran short. A sound of zero
// length reads nothing.
uint32_t Sound::ReadFrames(float* out, uint64_t frame, uint32_t frames)
{
    const bool loops = (m_Mode & (kModeLoopNormal | kModeLoopBidi)) != 0;
    const uint64_t loopStart = m_LoopStart;
    // m_LoopEnd is the last frame played, so the exclusive end is one more; 0 stands for no end
    // set and gives the whole sound.
    const uint64_t loopEnd = m_LoopEnd ? uint64_t(m_LoopEnd) + 1 : m_LengthFrames;
    uint32_t done = 0;
    while (done < frames && m_LengthFrames > 0)
    {
        // With a loop of 100 to 199 the exclusive end is 200, and frame 250 becomes 100 + 150 %
        // 100 = 150.
        if (loops && frame >= loopEnd && loopEnd > loopStart)
            frame = loopStart + (frame - loopStart) % (loopEnd - loopStart);
        const uint64_t end = loops ? loopEnd : m_LengthFrames;
        if (frame >= end)
            break;
        const uint32_t count = uint32_t(std::min<uint64_t>(frames - done, end - frame));
        uint32_t got;
        if (m_Decoder)
            got = ReadStream(out + size_t(done) * m_Channels, frame, count);
        else
        {
            std::memcpy(out + size_t(done) * m_Channels, m_Frames.data() + frame * m_Channels,
                size_t(count) * m_Channels * sizeof(float));
            got = count;
        }
        done += got;
        frame += got;
        // A short read must leave the loop, or a decoder that yields nothing would be asked
        // forever. Without looping one pass is all there is.
        if (got < count || !loops)
            break;
    }
    return done;
}

namespace
{
// Decodes up to `frames` frames at the ring's end; answers the frames added.
uint32_t SoundDecodeIntoRing(Sound& sound, uint32_t frames)
{
    // Callers hold m_StreamLock. The cut to free space keeps unread frames from being overwritten.
    frames = std::min(frames, sound.m_RingCapacity - sound.m_RingCount);
    const uint64_t at = sound.m_RingStart + sound.m_RingCount;
    // m_DecoderFrame is where the decoder stands, so decoding on in sequence costs no seek; only a
    // ring restarted elsewhere needs one.
    if (sound.m_DecoderFrame != at)
    {
        if (!sound.m_Decoder->Seek(at))
            return 0;
        sound.m_DecoderFrame = at;
    }
    const size_t channels = size_t(sound.m_Channels);
    uint32_t added = 0;
    while (added < frames)
    {
        // Up to the ring's wrap at a time.
        const uint32_t slot = uint32_t((at + added) % sound.m_RingCapacity);
        const uint32_t piece = std::min(frames - added, sound.m_RingCapacity - slot);
        const uint32_t got = sound.m_Decoder->Read(sound.m_Ring.data() + slot * channels, piece);
        added += got;
        // A short piece means the decoder has no more for now; what was added still counts.
        if (got < piece)
            break;
    }
    sound.m_DecoderFrame += added;
    sound.m_RingCount += added;
    return added;
}
} // namespace

// Moves the ring's start up to `frame`, tops the ring up to `count` frames, then copies them out.
// The frames handed out stay in the ring until the next read moves past them.
uint32_t Sound::ReadStream(float* out, uint64_t frame, uint32_t count)
{
    std::lock_guard<std::mutex> streamLock(m_StreamLock);
    const size_t channels = size_t(m_Channels);
    if (m_Ring.empty())
        m_Ring.resize(size_t(m_RingCapacity) * channels);
    // A jump (seek, loop) or a read wider than the ring starts the ring over where it is asked.
    if (frame < m_RingStart || frame > m_RingStart + m_RingCount || count > m_RingCapacity)
    {
        m_RingStart = frame;
        m_RingCount = 0;
    }
    else
    {
        // Frames before the asked one are never read again: the resampler only moves forward.
        m_RingCount -= uint32_t(frame - m_RingStart);
        m_RingStart = frame;
    }
    // A read wider than the ring goes straight to the caller's buffer. The ring was emptied above
    // and is now placed where the decoder stopped, so the next read in sequence continues from
    // there.
    if (count > m_RingCapacity)
    {
        if (m_DecoderFrame != frame && !m_Decoder->Seek(frame))
            return 0;
        const uint32_t got = m_Decoder->Read(out, count);
        m_DecoderFrame = frame + got;
        m_RingStart = m_DecoderFrame;
        return got;
    }
    // What the loader thread has not decoded yet is decoded here, so output never depends on it.
    while (m_RingCount < count && SoundDecodeIntoRing(*this, count - m_RingCount) > 0)
    {
    }
    const uint32_t done = std::min(count, m_RingCount);
    // The frames may wrap round the ring's end, hence two copies. With a capacity of 4096, 500
    // frames from slot 4000 come as 96 from there and 404 from slot 0; without a wrap the second
    // copy is empty.
    const uint32_t slot = uint32_t(frame % m_RingCapacity);
    const uint32_t first = std::min(done, m_RingCapacity - slot);
    std::memcpy(out, m_Ring.data() + slot * channels, first * channels * sizeof(float));
    std::memcpy(out + first * channels, m_Ring.data(), (done - first) * channels * sizeof(float));
    // A user-created sound is read only as the mixer needs it, so its callback sees the mixer's pace.
    if (m_Type != kSoundTypeUser && m_RingCount < m_RingCapacity / 2 && m_RingStart + m_RingCount < m_LengthFrames)
    {
        m_StreamWantsFill = true;
        m_System->m_StreamsWantFill = true;
    }
    return done;
}

bool Sound::FillStreamBuffer()
{
    std::lock_guard<std::mutex> streamLock(m_StreamLock);
    // Cleared before decoding and under the stream lock, so a request raised by a later read is
    // not wiped out.
    m_StreamWantsFill = false;
    if (!m_Decoder || m_RingCapacity == 0)
        return false;
    // Either thread may be first to touch the ring, so both this and ReadStream allocate it.
    if (m_Ring.empty())
        m_Ring.resize(size_t(m_RingCapacity) * size_t(m_Channels));
    return SoundDecodeIntoRing(*this, m_RingCapacity - m_RingCount) > 0;
}

void Sound::Publish(Result result, SoundContents& contents)
{
    m_OpenResult = result;
    // On failure the contents are left alone, decoder included, and stay with the caller.
    if (result != kResultOK)
    {
        m_OpenState = kOpenStateError;
        return;
    }
    m_Type = contents.type;
    m_Format = contents.format;
    m_Channels = contents.channels;
    m_DefaultFrequency = float(contents.rate);
    m_LengthFrames = contents.lengthFrames;
    m_Decoder = contents.decoder;
    // Ownership has moved to the sound; a pointer left behind would give the decoder two owners.
    contents.decoder = nullptr;
    m_Frames.swap(contents.frames);
    if (m_Decoder)
    {
        // The read-ahead holds the stream buffer's worth of 16-bit frames, and at least four blocks.
        const uint32_t size = m_System->m_StreamBufferSize;
        // 200 ms at 48000 Hz make 9600 frames; 65536 bytes of stereo make 65536 / 4 = 16384. A
        // unit other than PCM or milliseconds counts as bytes.
        const uint32_t frames = m_System->m_StreamBufferUnit == kTimeUnitPCM ? size
                                : m_System->m_StreamBufferUnit == kTimeUnitMS
                                    ? uint32_t(uint64_t(size) * uint64_t(std::max(contents.rate, 1)) / 1000)
                                    : size / uint32_t(2 * std::max(m_Channels, 1));
        // A read-ahead given by the contents is taken as it is, without the minimum.
        m_RingCapacity = contents.readAheadFrames ? contents.readAheadFrames : std::max<uint32_t>(frames, 4 * 1024);
        m_System->EnsureLoader();
    }
    m_OpenState = kOpenStateReady;
}

// Milliseconds go by the default frequency, so setDefaults changes what they convert to. The
// product needs 64 bits: at 44100 Hz it passes 32 bits after about 97 seconds. Units not handled
// here pass through as frames.
uint32_t Sound::ToPCM(uint32_t value, uint32_t unit) const
{
    if (unit == kTimeUnitMS)
        return uint32_t(uint64_t(value) * uint64_t(m_DefaultFrequency) / 1000);
    if (unit == kTimeUnitPCMBytes)
        return m_Channels ? value / uint32_t(m_Channels * m_Bits / 8) : 0;
    return value;
}

// The inverse of ToPCM, rounding down: 44100 frames at 44100 Hz are 1000 ms, and 100 stereo frames
// of 32 bits are 800 bytes.
uint32_t Sound::FromPCM(uint32_t frames, uint32_t unit) const
{
    if (unit == kTimeUnitMS)
        return m_DefaultFrequency > 0 ? uint32_t(uint64_t(frames) * 1000 / uint64_t(m_DefaultFrequency)) : 0;
    if (unit == kTimeUnitPCMBytes)
        return frames * uint32_t(m_Channels * m_Bits / 8);
    return frames;
}

// The outputs are filled even when the open failed; the failure itself is the return value.
// Buffering is reported as 0 or 100 with nothing between, and `starving` tells whether a refill
// request is pending.
Result Sound::getOpenState(int32_t* state, uint32_t* percentBuffered, bool* starving, bool* diskBusy)
{
    auto lock = m_System->Lock();
    m_System->Record("Sound::getOpenState(%s)", m_Name.c_str());
    if (state)
        *state = m_OpenState;
    if (percentBuffered)
        *percentBuffered = m_OpenState == kOpenStateReady ? 100 : 0;
    if (starving)
        *starving = m_StreamWantsFill;
    if (diskBusy)
        *diskBusy = false;
    return m_OpenState == kOpenStateError ? m_OpenResult : kResultOK;
}

Result Sound::getNumSubSounds(int* count)
{
    auto lock = m_System->Lock();
    return AnswerThrough(count, int(m_SubSounds.size()));
}

Result Sound::getSubSound(int index, Sound** subSound)
{
    auto lock = m_System->Lock();
    if (!subSound || index < 0 || size_t(index) >= m_SubSounds.size())
        return kErrInvalidParam;
    *subSound = m_SubSounds[index];
    return kResultOK;
}

Result Sound::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

Result Sound::getUserData(void** userData)
{
    return AnswerThrough(userData, m_UserData);
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    auto lock = m_System->Lock();
    if (frequency)
        *frequency = m_DefaultFrequency;
    if (volume)
        *volume = m_DefaultVolume;
    if (pan)
        *pan = m_DefaultPan;
    if (priority)
        *priority = m_DefaultPriority;
    return kResultOK;
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    auto lock = m_System->Lock();
    m_System->Record("Sound::setDefaults(%s, %g, %g, %g, %d)", m_Name.c_str(), frequency, volume, pan, priority);
    // Written as a negation so that a NaN frequency is refused too. Volume and pan are clamped
    // instead of refused.
    if (!(frequency > 0.0f) || priority < 0 || priority > 256)
        return kErrInvalidParam;
    m_DefaultFrequency = frequency;
    m_DefaultVolume = std::clamp(volume, 0.0f, 1.0f);
    m_DefaultPan = std::clamp(pan, -1.0f, 1.0f);
    m_DefaultPriority = priority;
    return kResultOK;
}

Result Sound::getFormat(int32_t* type, int32_t* format, int* channels, int* bits)
{
    auto lock = m_System->Lock();
    if (type)
        *type = m_Type;
    if (format)
        *format = m_Format;
    if (channels)
        *channels = m_Channels;
    if (bits)
        *bits = m_Bits;
    return kResultOK;
}

Result Sound::getLength(uint32_t* length, uint32_t timeUnit)
{
    auto lock = m_System->Lock();
    return AnswerThrough(length, FromPCM(uint32_t(m_LengthFrames), timeUnit));
}

Result Sound::setLoopPoints(uint32_t start, uint32_t startUnit, uint32_t end, uint32_t endUnit)
{
    auto lock = m_System->Lock();
    m_System->Record("Sound::setLoopPoints(%s, %u, %u)", m_Name.c_str(), start, end);
    const uint32_t first = ToPCM(start, startUnit);
    const uint32_t last = ToPCM(end, endUnit);
    // `last` is itself played, so 999 is the highest for 1000 frames. As it must exceed `first` it
    // is at least 1, which leaves 0 free to mean no end set.
    if (first >= last || last >= m_LengthFrames)
        return kErrInvalidParam;
    m_LoopStart = first;
    m_LoopEnd = last;
    return kResultOK;
}

Result Sound::getLoopPoints(uint32_t* start, uint32_t startUnit, uint32_t* end, uint32_t endUnit)
{
    auto lock = m_System->Lock();
    if (start)
        *start = FromPCM(m_LoopStart, startUnit);
    // With no end set, the sound's last frame is reported, matching what ReadFrames plays.
    if (end)
        *end = FromPCM(m_LoopEnd ? m_LoopEnd : uint32_t(m_LengthFrames ? m_LengthFrames - 1 : 0), endUnit);
    return kResultOK;
}

Result Sound::setMode(uint32_t mode)
{
    auto lock = m_System->Lock();
    m_System->Record("Sound::setMode(%s, 0x%x)", m_Name.c_str(), mode);
    // ReadFrames looks at the mode on each call, so a change of looping applies from the next
    // read.
    m_Mode = mode;
    return kResultOK;
}

Result Sound::getMode(uint32_t* mode)
{
    return AnswerThrough(mode, m_Mode);
}

Result Sound::getName(char* name, int length)
{
    return CopyTextInto(name, length, m_Name.c_str()) ? kResultOK : kErrInvalidParam;
}

Result Sound::getSystemObject(System** system)
{
    return AnswerThrough(system, m_System);
}

Result Sound::release()
{
    // Kept in a local because the lock and the calls below still need the system once the members
    // are gone.
    System* system = m_System;
    {
        // The loader thread may be opening or filling this sound: it lets go before the sound goes.
        auto lock = system->Lock();
        m_Releasing = true;
    }
    if (system->m_Loader)
        system->m_Loader->Forget(this);
    auto lock = system->Lock();
    system->Record("Sound::release(%s)", m_Name.c_str());
    // Channels playing the sound stop first; a container releases its sub-sounds.
    for (Channel* channel : system->m_Channels)
        if (channel->m_Playing && channel->m_Sound == this)
            channel->Finish(true);
    for (Sound* sub : m_SubSounds)
    {
        // Cleared first, or the sub-sound's own release would erase it from the list being walked
        // here. That release also takes the system's lock again while it is held, so the lock has
        // to be re-entrant.
        sub->m_Parent = nullptr;
        sub->release();
    }
    if (m_Parent)
    {
        auto& siblings = m_Parent->m_SubSounds;
        // Relies on a sound with a parent being in that parent's list, since erase needs an
        // existing element.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    system->ForgetSound(this);
    VORNA_DELETE(this, kMemFMOD);
    return kResultOK;
}
} // namespace FMOD
