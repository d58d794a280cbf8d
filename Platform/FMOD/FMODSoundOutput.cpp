/*
 * Carries the mixer's blocks to OpenAL, to a plain clock or to a caller who asks for them.
 * SoundOutput::Create builds one of two outputs around an OpenALStream, which pulls blocks from
 * System::RenderBlock and cycles them through a few buffers on one source. The threaded output
 * runs its own loop, while the loopback output moves only inside RenderBlocks. The macro must come
 * before alext.h, so that the header declares the loopback functions.
 */
#define AL_ALEXT_PROTOTYPES
#include "Platform/FMOD/FMODSoundOutput.h"

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstring>

namespace FMOD
{
namespace
{
// More buffers survive longer stalls of the mixer thread but delay what is heard: four 1024-frame
// blocks at 48000 Hz last about 85 ms.
constexpr int kOutputQueuedBuffers = 4;

ALenum SoundOutputFormat(int32_t channels)
{
    return channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
}

// One OpenAL source streaming the master mix; shared by the device and loopback outputs.
class OpenALStream
{
public:
    // Takes over the device at once, even when it fails, so Close releases it in either case.
    bool Open(ALCdevice* device, const ALCint* attributes, int32_t channels, int32_t rate)
    {
        m_Device = device;
        m_Channels = channels;
        m_Rate = rate;
        m_Context = alcCreateContext(device, attributes);
        if (!m_Context || !alcMakeContextCurrent(m_Context))
            return false;
        alGenSources(1, &m_Source);
        // The mix is already panned: pass its channels straight to the speakers.
        if (alIsExtensionPresent("AL_SOFT_direct_channels"))
            alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        alGenBuffers(kOutputQueuedBuffers, m_Buffers);
        // Filled backwards because QueueBlock takes from the end: m_Buffers[0] lands in the last
        // place and is used first.
        for (int i = 0; i < kOutputQueuedBuffers; ++i)
            m_Free[i] = m_Buffers[kOutputQueuedBuffers - 1 - i];
        m_FreeCount = kOutputQueuedBuffers;
        m_Block.resize(size_t(System::kBlockFrames) * channels);
        return alGetError() == AL_NO_ERROR;
    }

    // The order matters: buffers can be deleted only once the source has let go of them, and the
    // device can be closed only after its context is destroyed. The cleared pointers make a second
    // call do nothing.
    void Close()
    {
        if (m_Context)
        {
            alcMakeContextCurrent(m_Context);
            alSourceStop(m_Source);
            alSourcei(m_Source, AL_BUFFER, 0);
            alDeleteSources(1, &m_Source);
            alDeleteBuffers(kOutputQueuedBuffers, m_Buffers);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_Context);
        }
        if (m_Device)
            alcCloseDevice(m_Device);
        m_Context = nullptr;
        m_Device = nullptr;
    }

    // Mixes one block and queues it on the source (into a free or finished buffer).
    bool QueueBlock(System* system)
    {
        // The current context is shared by the whole process, and another stream may have made its
        // own current since the last block.
        alcMakeContextCurrent(m_Context);
        // Played buffers leave the queue at once: a stopped source that is played again starts
        // from the head of its queue.
        ALint processed = 0;
        alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed)
            alSourceUnqueueBuffers(m_Source, 1, &m_Free[m_FreeCount++]);
        // Every buffer is still waiting to be played. The answer is given before RenderBlock runs,
        // so no mixed block is lost and the clock does not advance.
        if (m_FreeCount == 0)
            return false;
        const ALuint buffer = m_Free[--m_FreeCount];
        system->RenderBlock(m_Block.data());
        alBufferData(buffer, SoundOutputFormat(m_Channels), m_Block.data(), ALsizei(m_Block.size() * sizeof(float)), m_Rate);
        alSourceQueueBuffers(m_Source, 1, &buffer);
        ALint state = 0;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        // A source that runs out of buffers stops by itself, so it is started again here as well
        // as for the first block.
        if (state != AL_PLAYING)
            alSourcePlay(m_Source);
        return true;
    }

    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    ALuint m_Source = 0;
    ALuint m_Buffers[kOutputQueuedBuffers] = {};
    // A stack of the buffers not queued on the source; its first m_FreeCount entries are valid.
    ALuint m_Free[kOutputQueuedBuffers] = {};
    int m_FreeCount = 0;
    int32_t m_Channels = 2;
    int32_t m_Rate = System::kDefaultRate;
    std::vector<float> m_Block;
};

// Real-time outputs: a mixer thread keeps the device fed, or, with no device, renders on the clock.
class ThreadedOutput : public SoundOutput
{
public:
    ThreadedOutput(System* system, bool withDevice) : m_System(system), m_WithDevice(withDevice) {}
    ~ThreadedOutput() override
    {
        // The thread must be gone before the stream it uses is closed.
        m_Thread.WaitForExit(true);
        if (m_WithDevice)
            m_Stream.Close();
    }

    void Start()
    {
        m_Thread.SetName("FMOD mixer");
        m_Thread.Run(&ThreadedOutput::Entry, this);
    }

    static void* Entry(void* self)
    {
        static_cast<ThreadedOutput*>(self)->Loop();
        return nullptr;
    }

    void Loop()
    {
        using Clock = std::chrono::steady_clock;
        // With 1024 frames at 48000 Hz a block lasts about 21.3 ms, so the loop looks for work
        // about every 5.3 ms.
        const double blockSeconds = double(System::kBlockFrames) / m_Stream.m_Rate;
        auto next = Clock::now();
        std::vector<float> scratch(size_t(System::kBlockFrames) * m_Stream.m_Channels);
        while (!m_Thread.IsQuitSignaled())
        {
            if (m_WithDevice)
            {
                // Tops the queue up until no buffer is free. RenderBlock takes the same lock
                // again, so it must allow re-entry by its own thread.
                auto lock = m_System->Lock();
                while (m_Stream.QueueBlock(m_System))
                {
                }
            }
            else if (Clock::now() >= next)
            {
                m_System->RenderBlock(scratch.data());
                // Counted from the previous due time and not from now, so a late pass is made up
                // by the following ones and the average rate holds.
                next += std::chrono::microseconds(int64_t(blockSeconds * 1e6));
            }
            Thread::Sleep(blockSeconds / 4.0);
        }
    }

    System* m_System;
    bool m_WithDevice;
    OpenALStream m_Stream;
    Thread m_Thread;
};

// Non-real-time: each requested block is mixed, queued and rendered through the loopback device.
class LoopbackOutput : public SoundOutput
{
public:
    explicit LoopbackOutput(System* system) : m_System(system) {}
    ~LoopbackOutput() override { m_Stream.Close(); }

    Result RenderBlocks(uint32_t blockCount, std::vector<float>* samples) override
    {
        std::vector<float> rendered(size_t(System::kBlockFrames) * m_Stream.m_Channels);
        for (uint32_t i = 0; i < blockCount; ++i)
        {
            // Each block queued is rendered out in full straight away, so its buffer is played by
            // the next round and can be used again.
            if (!m_Stream.QueueBlock(m_System))
                return kErrInternal;
            alcRenderSamplesSOFT(m_Stream.m_Device, rendered.data(), ALCsizei(System::kBlockFrames));
            if (samples)
                samples->insert(samples->end(), rendered.begin(), rendered.end());
        }
        return kResultOK;
    }

    System* m_System;
    OpenALStream m_Stream;
};
} // namespace

SoundOutput::~SoundOutput() = default;

Result SoundOutput::RenderBlocks(uint32_t, std::vector<float>*)
{
    // Real-time outputs render on their own clock.
    return kErrUnsupported;
}

Result SoundOutput::Create(System* system, int32_t type, const std::string& deviceName, SoundOutput** output)
{
    *output = nullptr;
    const int32_t channels = system->OutputChannels();
    const int32_t rate = system->m_SampleRate;
    if (type == kOutputLoopback)
    {
        LoopbackOutput* loopback = VORNA_NEW(LoopbackOutput, kMemFMOD)(system);
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        // Rate, layout and sample type fix what alcRenderSamplesSOFT writes; they must match the
        // float buffer that RenderBlocks hands it.
        const ALCint attributes[] = {ALC_FREQUENCY, rate, ALC_FORMAT_CHANNELS_SOFT,
            channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
        if (!device || !loopback->m_Stream.Open(device, attributes, channels, rate))
        {
            // The destructor closes the stream, and with it the device if Open had received one.
            VORNA_DELETE(loopback, kMemFMOD);
            return kErrOutputInit;
        }
        *output = loopback;
        return kResultOK;
    }
    const bool withDevice = type != kOutputNoSound;
    ThreadedOutput* threaded = VORNA_NEW(ThreadedOutput, kMemFMOD)(system, withDevice);
    // Set even without a device, because the loop takes its block length and scratch size from the
    // stream.
    threaded->m_Stream.m_Channels = channels;
    threaded->m_Stream.m_Rate = rate;
    if (withDevice)
    {
        ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        const ALCint attributes[] = {ALC_FREQUENCY, rate, 0};
        if (!device || !threaded->m_Stream.Open(device, attributes, channels, rate))
        {
            if (!device)
                threaded->m_WithDevice = false; // nothing to close
            VORNA_DELETE(threaded, kMemFMOD);
            return kErrOutputInit;
        }
    }
    // Last, since the loop reads the stream's settings without a lock.
    threaded->Start();
    *output = threaded;
    return kResultOK;
}

std::vector<std::string> SoundOutput::EnumerateDeviceNames()
{
    std::vector<std::string> names;
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    // The names stand one after another, each ended by a zero, with an empty name closing the
    // list: "A\0B\0\0" yields A and B.
    for (; list && *list; list += std::strlen(list) + 1)
        names.emplace_back(list);
    return names;
}

std::vector<std::string> SoundOutput::ListDevices()
{
    std::vector<std::string> names;
    for (const std::string& name : EnumerateDeviceNames())
    {
        // Opening is the test: a device may be listed and still be unusable.
        ALCdevice* device = alcOpenDevice(name.c_str());
        if (!device)
            continue;
        alcCloseDevice(device);
        names.push_back(name);
    }
    return names;
}

// The 16 bytes of the MD5 digest fill the GUID's fields as 4, 2, 2 and 8. The same name thus gives
// the same GUID on every run, and devices of equal name share one.
GUID SoundOutput::MakeDriverGUID(const std::string& name)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(name.data(), name.size(), digest, &length, EVP_md5(), nullptr);
    GUID guid;
    std::memcpy(&guid.data1, digest, 4);
    std::memcpy(&guid.data2, digest + 4, 2);
    std::memcpy(&guid.data3, digest + 6, 2);
    std::memcpy(guid.data4, digest + 8, 8);
    return guid;
}
} // namespace FMOD
