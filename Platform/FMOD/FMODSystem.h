#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <atomic>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace FMOD
{
class SoundOutput;
class SoundLoader;

// The layer's lock. Recursive, since the mixer's thread re-enters it from the script filters a block
// runs; its owner re-enters it by a count alone, without the mutex, so that a burst of calls under
// one lock costs one locking.
class SystemLock
{
public:
    void lock()
    {
        if (m_Owner.load(std::memory_order_relaxed) == &t_ThreadToken)
        {
            ++m_Depth;
            return;
        }
        m_Mutex.lock();
        m_Owner.store(&t_ThreadToken, std::memory_order_relaxed);
        m_Depth = 1;
    }
    void unlock()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(nullptr, std::memory_order_relaxed);
        m_Mutex.unlock();
    }

private:
    // One per thread: its address names the thread.
    static inline thread_local char t_ThreadToken = 0;
    std::mutex m_Mutex;
    // Only the owner ever finds its own token here, so a relaxed read tells it apart.
    std::atomic<const char*> m_Owner{nullptr};
    uint32_t m_Depth = 0; // touched by the owner alone
};

// The sound system: one per process. Owns channels, groups, units and sounds, the mixer that
// renders 1024-frame blocks, and the output those blocks go to.
class System
{
public:
    static constexpr uint32_t kBlockFrames = 1024;
    static constexpr int32_t kDefaultRate = 48000;

    Result getVersion(uint32_t* version);
    Result setOutput(int32_t output);
    Result getOutput(int32_t* output);
    Result getNumDrivers(int* count);
    Result getDriverInfo(int index, char* name, int nameLength, GUID* guid);
    Result getDriverCaps(int index, uint32_t* caps, int* controlPanelRate, int32_t* controlPanelSpeakerMode);
    Result setDriver(int driver);
    Result getDriver(int* driver);
    Result setSpeakerMode(int32_t speakerMode);
    Result getSpeakerMode(int32_t* speakerMode);
    Result setDSPBufferSize(uint32_t length, int numBuffers);
    Result getDSPBufferSize(uint32_t* length, int* numBuffers);
    Result setSoftwareFormat(int sampleRate, int32_t format, int numOutputChannels, int maxInputChannels,
        int32_t resampleMethod);
    Result getSoftwareFormat(int* sampleRate, int32_t* format, int* numOutputChannels, int* maxInputChannels,
        int32_t* resampleMethod, int* bits);
    Result setSoftwareChannels(int count);
    Result getSoftwareChannels(int* count);
    Result setStreamBufferSize(uint32_t size, uint32_t unit);
    Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
        FileSeekCallback seek, int blockAlign);
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
        const Vector* forward, const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    Result init(int maxChannels, uint32_t flags, void* extraDriverData);
    Result close();
    Result release();
    Result update();
    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    // Built-in units: type 1 passes its input on; other types are refused with kErrUnsupported.
    Result createDSPByType(int32_t type, DSP** dsp);
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
    Result getChannel(int index, Channel** channel);
    Result getChannelsPlaying(int* count);
    Result getDSPClock(uint32_t* high, uint32_t* low);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

    // Renders `blockCount` blocks through the loopback output (output 3 only); appends the
    // interleaved float output when `samples` is given.
    Result renderBlocks(uint32_t blockCount, std::vector<float>* samples);
    // Tests: `update` polls this enumeration instead of OpenAL Soft's, at every call and on any output.
    void SetDevicePollForTests(std::vector<std::string> (*enumerate)());
    // Tests and benchmarks: while held, background opens stay queued (their sounds keep loading) and
    // streams decode only on the mixer's thread.
    void HoldBackgroundOpens(bool hold);
    // Tests: returns once every background open has finished.
    void WaitForBackgroundOpens();
    // Tests: the speaker modes above `maximum` are refused by setSpeakerMode.
    void SetMaximumSpeakerModeForTests(int32_t maximum) { m_MaxSpeakerMode = maximum; }
    // Holds the layer's lock over a burst of calls from one thread, so that each call in it only
    // re-enters the lock; the mixer's thread waits for the whole burst.
    std::unique_lock<SystemLock> LockForCalls() { return Lock(); }
    // Tests: a list of every layer call with its arguments, in order, while enabled.
    void SetCallRecordEnabled(bool enabled);
    std::vector<std::string> TakeCallRecord();

    // Layer-internal.
    // The shape every recorded setter shares: under the lock, record the call, then store `value`
    // into `field` unless `check` (asked under the lock) refuses it.
    template <typename Field, typename Value, typename Check, typename... Args>
    Result StoreSetting(Field&& field, const Value& value, Check check, const char* format, Args... args)
    {
        auto lock = Lock();
        Record(format, args...);
        const Result refusal = check();
        if (refusal != kResultOK)
            return refusal;
        field = value;
        return kResultOK;
    }
    // A setting that only applies before init: refused with 29 once running, else with `rangeError`
    // when out of range.
    template <typename Field, typename Value, typename... Args>
    Result StoreInitSetting(Field&& field, const Value& value, bool inRange, Result rangeError, const char* format,
        Args... args)
    {
        return StoreSetting(std::forward<Field>(field), value,
            [&] { return m_Initialized ? kErrInitialized : inRange ? kResultOK : rangeError; }, format, args...);
    }

    System();
    ~System();
    std::unique_lock<SystemLock> Lock() { return std::unique_lock<SystemLock>(m_Lock); }
    // Every layer call records itself: a flag test inline, the formatting only while tests record.
    template <typename... Args>
    void Record(const char* format, Args... args)
    {
        if (m_RecordCalls)
            RecordCall(format, args...);
    }
    void RecordCall(const char* format, ...);
    void RenderBlock(float* out);
    void QueueChannelCallback(Channel* channel, int32_t type);
    void ForgetUnit(DSP* dsp);
    // Starts the sound or unit on slot, or on the first free channel when slot is null.
    Result StartOnChannel(Channel* slot, Sound* sound, DSP* dsp, bool paused, Channel** channel);
    void ForgetGroup(ChannelGroup* group);
    void ForgetSound(Sound* sound);
    int32_t OutputChannels() const;
    bool IsInitialized() const { return m_Initialized; }
    const Vector* ListenerAttributes() const { return m_Listener; }
    void NotifyDriversChanged() { m_DriversChanged = true; }
    SoundLoader* EnsureLoader();
    void PollDevices();

    SystemLock m_Lock;
    bool m_Initialized = false;
    int32_t m_OutputType = kOutputAutodetect;
    int m_Driver = 0;
    std::vector<std::string> m_DriverNames;
    bool m_DriversListed = false;
    bool m_DriversChanged = false;
    // Device polling in `update`: the enumerated names last seen and when.
    std::vector<std::string> (*m_DeviceEnumerator)() = nullptr;
    std::vector<std::string> m_PolledDevices;
    bool m_DevicesPolled = false;
    double m_LastDevicePoll = 0.0;
    int32_t m_SpeakerMode = kSpeakerModeStereo;
    int32_t m_MaxSpeakerMode = kSpeakerModeProLogic;
    int m_SampleRate = kDefaultRate;
    int32_t m_Format = kFormatPCMFloat;
    int m_MaxInputChannels = 8;
    int32_t m_Resampler = 1;
    uint32_t m_DSPBufferLength = kBlockFrames;
    int m_DSPBufferCount = 4;
    int m_SoftwareChannels = 64;
    uint32_t m_StreamBufferSize = 16384;
    uint32_t m_StreamBufferUnit = kTimeUnitPCMBytes;
    SoundLoader* m_Loader = nullptr;
    std::atomic<bool> m_StreamsWantFill{false};
    FileOpenCallback m_FileOpen = nullptr;
    FileCloseCallback m_FileClose = nullptr;
    FileReadCallback m_FileRead = nullptr;
    FileSeekCallback m_FileSeek = nullptr;
    SystemCallback m_SystemCallback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    Vector m_Listener[4] = {{}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}}; // position, velocity, forward, up
    void* m_UserData = nullptr;
    uint64_t m_DSPClock = 0;
    std::vector<Channel*> m_Channels;
    // A playing channel's rank in a block, copied out of the channel so that sorting reads only
    // this array.
    struct VoiceRank
    {
        int priority;
        float audibility;
        int index;
        Channel* channel;
    };
    std::vector<VoiceRank> m_VoiceOrder;
    ChannelGroup* m_Master = nullptr;
    DSP* m_SoundCard = nullptr;
    std::vector<ChannelGroup*> m_Groups;
    std::vector<DSP*> m_Units;
    std::vector<Sound*> m_Sounds;
    struct PendingCallback
    {
        Channel* channel;
        int32_t type;
    };
    std::vector<PendingCallback> m_PendingCallbacks;
    SoundOutput* m_Output = nullptr;
    bool m_RecordCalls = false;
    std::vector<std::string> m_CallRecord;
};

Result System_Create(System** system);
Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
    MemoryFreeCallback free, uint32_t memoryTypeFlags);
Result Debug_SetLevel(uint32_t level);
} // namespace FMOD
