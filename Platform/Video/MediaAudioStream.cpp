/*
 * Plays a movie's sound through an FMOD user stream that asks for samples when it needs them.
 * Create opens a demuxer and decoder of its own and leaves the channel paused until SetPlaying.
 * FMOD calls ReadCallback, which passes the request to Read; Read decodes and converts frames into
 * m_Pending, copies from there and pads with silence. Seek and Read share the decoder and the
 * pending samples, so both hold the mutex.
 */
#include "Platform/Video/MediaAudioStream.h"

#include <algorithm>
#include <cstring>
#include <set>

extern "C"
{
#include <libavutil/frame.h>
}

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/Video/MediaDemuxer.h"
#include "Runtime/Utilities/Logging.h"

namespace mediaaudiostream
{
// The streams alive, for the sound system's closing.
std::set<MediaAudioStream*> s_Streams;
}

std::unique_ptr<MediaAudioStream> MediaAudioStream::Create(FMOD::System& system, const MediaURL& url)
{
    MediaError error;
    std::unique_ptr<MediaAudioStream> stream(new MediaAudioStream());
    stream->m_Demuxer = MediaDemuxer::Open(url, error);
    if (!stream->m_Demuxer || stream->m_Demuxer->GetAudioStream() < 0)
        return nullptr;
    stream->m_Decoder = MediaDecoder::Create(*stream->m_Demuxer, stream->m_Demuxer->GetAudioStream(), error);
    if (!stream->m_Decoder)
    {
        ErrorStringMsg("Movie audio: %s (%s)", error.description.c_str(), error.failureReason.c_str());
        return nullptr;
    }
    stream->m_System = &system;
    int rate = 0;
    // If the system reports no usable rate, m_Rate keeps its initial value. Decoded frames are
    // converted to this same rate, so it must be settled before the sound is created.
    if (system.getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr) == FMOD::kResultOK && rate > 0)
        stream->m_Rate = rate;
    FMOD::CreateSoundExInfo info;
    info.numChannels = kChannels;
    info.defaultFrequency = stream->m_Rate;
    info.format = FMOD::kFormatPCMFloat;
    // As long as a movie may play: silence follows its end.
    info.length = 0x7FFFFFF0u;
    // A raw pointer that ReadCallback casts back. Moving the unique_ptr does not move the object,
    // so it holds until the destructor releases the sound.
    info.userData = stream.get();
    info.pcmReadCallback = &MediaAudioStream::ReadCallback;
    const uint32_t mode = FMOD::kModeOpenUser | FMOD::kModeCreateStream | FMOD::kModeSoftware | FMOD::kMode2D | FMOD::kModeLoopOff;
    // On failure the returning unique_ptr destroys the stream, and its destructor releases a sound
    // that was created before playSound failed.
    if (system.createStream("movie audio", mode, &info, &stream->m_Sound) != FMOD::kResultOK ||
        system.playSound(FMOD::kChannelFree, stream->m_Sound, true, &stream->m_Channel) != FMOD::kResultOK)
    {
        ErrorString("Movie audio: the sound layer refused the movie's stream");
        return nullptr;
    }
    mediaaudiostream::s_Streams.insert(stream.get());
    return stream;
}

MediaAudioStream::~MediaAudioStream()
{
    mediaaudiostream::s_Streams.erase(this);
    ReleaseSound();
}

void MediaAudioStream::ReleaseSound()
{
    // The channel stops before its sound is released. Both pointers are then cleared, which makes
    // a second call, and later play or volume changes, do nothing.
    if (m_Channel != nullptr)
        m_Channel->stop();
    if (m_Sound != nullptr)
        m_Sound->release();
    m_Channel = nullptr;
    m_Sound = nullptr;
}

void MediaAudioStream::ReleaseStreamsOn(FMOD::System* system)
{
    // The streams stay registered and keep their decoders; only their sound objects go. Their
    // destructors can then run after the system has closed without calling it.
    for (MediaAudioStream* stream : mediaaudiostream::s_Streams)
        if (stream->m_System == system)
            stream->ReleaseSound();
}

void MediaAudioStream::SetPlaying(bool playing)
{
    if (m_Channel != nullptr)
        m_Channel->setPaused(!playing);
}

void MediaAudioStream::SetVolume(float volume)
{
    if (m_Channel != nullptr)
        m_Channel->setVolume(volume);
}

void MediaAudioStream::Seek(double seconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A failed seek leaves the pending samples and the current position as they were.
    if (!m_Demuxer->Seek(m_Demuxer->GetAudioStream(), seconds))
        return;
    m_Decoder->Flush();
    m_Pending.clear();
    m_PendingAt = 0;
    m_Ended = false;
    // Tells Read to discard decoded sound that lies before the target time.
    m_DropBefore = seconds;
}

FMOD::Result MediaAudioStream::ReadCallback(FMOD::Sound* sound, void* data, uint32_t length)
{
    void* user = nullptr;
    if (sound->getUserData(&user) != FMOD::kResultOK || user == nullptr)
        return FMOD::kResultOK;
    // The length is in bytes and Read wants sample frames: with two channels, 4096 bytes make 512
    // frames.
    static_cast<MediaAudioStream*>(user)->Read(static_cast<float*>(data), length / (sizeof(float) * kChannels));
    return FMOD::kResultOK;
}

void MediaAudioStream::Read(float* out, uint32_t frames)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    uint32_t written = 0;
    while (written < frames)
    {
        if (m_PendingAt < m_Pending.size())
        {
            // Counted in single samples, not frames. With two channels, 512 frames wanted, 200
            // written and 400 samples pending, it is min(624, 400) = 400, which adds 200 frames.
            const size_t count = std::min(size_t(frames - written) * kChannels, m_Pending.size() - m_PendingAt);
            std::memcpy(out + size_t(written) * kChannels, m_Pending.data() + m_PendingAt, count * sizeof(float));
            m_PendingAt += count;
            written += uint32_t(count / kChannels);
            continue;
        }
        AVFrame* frame = nullptr;
        if (m_Ended || !m_Decoder->NextFrame(*m_Demuxer, frame))
        {
            // Stays set until a successful Seek, so later calls give silence without asking the
            // decoder again.
            m_Ended = true;
            break;
        }
        const double start = m_Decoder->FrameTime(*m_Demuxer, *frame).Seconds();
        // Room for the frame at the mixer's rate, with the resampler's delay.
        const uint32_t room = uint32_t(int64_t(frame->nb_samples) * m_Rate / std::max(frame->sample_rate, 1)) + 256;
        m_Pending.resize(size_t(room) * kChannels);
        const uint32_t converted = m_Decoder->ConvertToFloat(*frame, kChannels, m_Rate, m_Pending.data(), room);
        m_Pending.resize(size_t(converted) * kChannels);
        m_PendingAt = 0;
        // After a seek, the samples before the target are skipped.
        if (m_DropBefore >= 0.0)
        {
            // With a target of 10 s, a frame starting at 9.5 s and a rate of 48000, the skip is
            // 24000 sample frames. A shorter frame is dropped whole and m_DropBefore stays set for
            // the next one.
            const size_t skip = start < m_DropBefore ? size_t((m_DropBefore - start) * m_Rate) * kChannels : 0;
            m_PendingAt = std::min(skip, m_Pending.size());
            if (m_PendingAt < m_Pending.size())
                m_DropBefore = -1.0;
        }
    }
    // FMOD's buffer must be filled completely, so whatever the movie could not supply becomes
    // silence.
    std::fill(out + size_t(written) * kChannels, out + size_t(frames) * kChannels, 0.0f);
}
