/*
 * Turns an open request into sound contents, either on the caller's thread or on one background
 * thread, and keeps streams decoded ahead of the mixer. The thread sleeps on m_Wake, carries out
 * the queued opens first and then fills the streams that ask for it. m_Lock guards the queue, the
 * hold flag and m_Busy, the sound being worked on. Where both locks are needed the system's lock
 * is taken first, so it must not be requested while m_Lock is held.
 */
#include "Platform/FMOD/FMODSoundLoader.h"

#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>

namespace FMOD
{
namespace
{
// Counted over all channels: 134217728 floats, or 512 MiB, which for stereo is 67108864 frames.
constexpr uint64_t kSoundMaxSampleValues = uint64_t(1) << 27;
}

Result OpenSoundContents(System* system, SoundOpenRequest& request, SoundContents* contents)
{
    SoundReader* reader = request.reader;
    // Ownership moves to this function, so the caller's request never points at a reader that is
    // deleted below.
    request.reader = nullptr;
    Result result = kResultOK;
    SoundDecoder* decoder = nullptr;
    if (request.mode & kModeOpenUser)
    {
        decoder = OpenUserDecoder(request.sound, request.hasExInfo ? &request.exInfo : nullptr);
        if (!decoder)
            return kErrInvalidParam;
        // A creator feeds its sound as it goes: read no further ahead than one decode buffer.
        const uint32_t frameBytes = uint32_t(decoder->m_Channels) * (decoder->m_Format == kFormatPCM16 ? 2u : 4u);
        // For 16-bit stereo a frame is 4 bytes: a 16384-byte buffer gives 4096 frames, while 2048
        // bytes give 512, raised to 1024.
        contents->readAheadFrames = std::max(request.exInfo.decodeBufferSize / frameBytes, 1024u);
    }
    else if (!reader)
    {
        reader = VORNA_NEW(SoundReader, kMemFMOD)();
        const bool userFiles = request.hasExInfo && request.exInfo.fileUserOpen;
        result = reader->OpenFile(system, userFiles ? request.userFileName : request.fileName.c_str(), request.fileOffset,
            request.fileLength, request.hasExInfo ? &request.exInfo : nullptr);
    }
    if (result == kResultOK && !decoder)
        result = CreateSoundDecoder(reader, request.suggestedType, request.hasExInfo ? &request.exInfo : nullptr,
            request.mode, system->m_SampleRate, &decoder);
    if (result != kResultOK)
    {
        // A failed CreateSoundDecoder leaves the reader with its caller, so it is deleted here.
        VORNA_DELETE(reader, kMemFMOD);
        return result;
    }
    contents->type = decoder->m_Type;
    contents->format = decoder->m_Format;
    contents->channels = decoder->m_Channels;
    contents->rate = decoder->m_Rate;
    contents->lengthFrames = decoder->m_LengthFrames;
    if (request.mode & kModeCreateStream)
        contents->decoder = decoder;
    else if (decoder->m_LengthFrames * uint64_t(std::max(decoder->m_Channels, 1)) > kSoundMaxSampleValues)
    {
        // A length no sample can hold (a damaged header, an endless user sound): refused, not allocated.
        VORNA_DELETE(decoder, kMemFMOD);
        return kErrMemory;
    }
    else
    {
        contents->frames.resize(size_t(decoder->m_LengthFrames) * size_t(decoder->m_Channels));
        // The decoder's real yield replaces the announced length. The narrowing of the length is
        // harmless because the limit above has already been applied.
        contents->lengthFrames = decoder->Read(contents->frames.data(), uint32_t(decoder->m_LengthFrames));
        VORNA_DELETE(decoder, kMemFMOD);
    }
    return kResultOK;
}

SoundLoader::SoundLoader(System* system) : m_System(system)
{
    m_Thread.SetName("FMOD loader");
    // Started in the constructor's body, when the lock, the queue and the semaphore already exist
    // for the new thread to use.
    m_Thread.Run(&SoundLoader::Entry, this);
}

SoundLoader::~SoundLoader()
{
    // Set before the signal, so the thread finds it when it wakes; an open already under way still
    // finishes.
    m_Quit = true;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Held = false;
    }
    m_Wake.Signal();
    m_Thread.WaitForExit(true);
    // Opens that never started fail; their sounds stay until released.
    for (SoundOpenRequest& request : m_Requests)
    {
        VORNA_DELETE(request.reader, kMemFMOD);
        SoundContents none;
        // The thread has ended, so the queue needs no lock; publishing still needs the system's.
        auto systemLock = m_System->Lock();
        request.sound->Publish(kErrInvalidHandle, none);
    }
}

void* SoundLoader::Entry(void* self)
{
    static_cast<SoundLoader*>(self)->Run();
    return nullptr;
}

void SoundLoader::Queue(const SoundOpenRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
    }
    m_Wake.Signal();
}

void SoundLoader::WakeForStreams()
{
    m_Wake.Signal();
}

void SoundLoader::Hold(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Held = hold;
    }
    m_Wake.Signal();
}

namespace
{
// The loader thread holds the lock only briefly: polling with it released lets that thread finish.
template<class Condition>
void PollWhile(std::unique_lock<std::mutex>& lock, Condition condition)
{
    while (condition())
    {
        lock.unlock();
        Thread::Sleep(0.001);
        lock.lock();
    }
}
} // namespace

// On return the thread no longer touches the sound. The caller must not hold the system's lock,
// because Finish needs it to publish before it clears m_Busy.
void SoundLoader::Forget(Sound* sound)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (auto it = m_Requests.begin(); it != m_Requests.end(); ++it)
        if (it->sound == sound)
        {
            VORNA_DELETE(it->reader, kMemFMOD);
            m_Requests.erase(it);
            break;
        }
    PollWhile(lock, [&] { return m_Busy == sound; });
}

void SoundLoader::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    PollWhile(lock, [&] { return !m_Requests.empty() || m_Busy; });
}

// Leaving the queue and becoming m_Busy happen under one lock, so Forget finds a sound in one
// place or the other.
bool SoundLoader::TakeRequest(SoundOpenRequest* request)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Held || m_Requests.empty())
        return false;
    *request = m_Requests.front();
    m_Requests.pop_front();
    m_Busy = request->sound;
    return true;
}

void SoundLoader::Finish(SoundOpenRequest& request)
{
    SoundContents contents;
    const Result result = OpenSoundContents(m_System, request, &contents);
    {
        auto systemLock = m_System->Lock();
        request.sound->Publish(result, contents);
    }
    // Deletes whatever decoder Publish has left in the contents.
    VORNA_DELETE(contents.decoder, kMemFMOD);
    // The open's callback runs on this thread, as a background open's would.
    if (request.hasExInfo && request.exInfo.nonBlockCallback)
        request.exInfo.nonBlockCallback(request.sound, result);
    // Cleared last, so Forget and WaitUntilIdle also wait for the callback above.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Busy = nullptr;
}

// Fills one stream per pass and searches again from the start, because the list can change while
// no lock is held. It returns only when no stream asks any more.
void SoundLoader::FillStreams()
{
    for (;;)
    {
        Sound* stream = nullptr;
        {
            // Claimed under both locks so a release waits for the fill to end.
            auto systemLock = m_System->Lock();
            for (Sound* sound : m_System->m_Sounds)
                if (sound->m_Decoder && sound->m_StreamWantsFill && !sound->m_Releasing)
                {
                    stream = sound;
                    break;
                }
            if (!stream)
                return;
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Busy = stream;
        }
        stream->FillStreamBuffer();
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Busy = nullptr;
    }
}

void SoundLoader::Run()
{
    while (!m_Quit)
    {
        m_Wake.WaitForSignal();
        SoundOpenRequest request;
        // One signal may stand for several requests, so the queue is drained each time.
        while (!m_Quit && TakeRequest(&request))
            Finish(request);
        bool held;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            held = m_Held;
        }
        if (!m_Quit && !held)
            FillStreams();
    }
}
} // namespace FMOD
