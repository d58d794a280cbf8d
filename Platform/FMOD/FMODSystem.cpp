/*
 * Owns the mixer's world: the channels, groups, units, sounds, output and loader, and the settings
 * they read. init opens the output and builds the graph, with the sound card at its root, the
 * master group feeding it and a fixed pool of channels. The output then pulls audio through
 * RenderBlock, which advances the clock, while createSound and the play calls add work from the
 * caller's side. One lock guards the shared state; methods call each other while holding it, so it
 * must be re-entrant. Callbacks gathered during mixing wait for update, and close undoes what init
 * built.
 */
#include "Platform/FMOD/FMODSystem.h"

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODBuiltinUnits.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundLoader.h"
#include "Platform/FMOD/FMODSoundOutput.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace FMOD
{
namespace
{
constexpr uint32_t kSystemVersion = 0x00044400;
// Bounds both the channel pool made by init and the number of channels that may be mixed.
constexpr int kSystemMaxChannels = 4095;
constexpr double kSystemDevicePollSeconds = 1.0;
uint32_t s_SystemDebugLevel = 0;
} // namespace

int32_t GetSpeakerModeChannelCount(int32_t speakerMode)
{
    // Indexed by the mode's value, so the order must follow the enumeration; a value outside it
    // counts as stereo.
    static const int32_t kCounts[] = {2, 1, 2, 4, 5, 6, 8, 2};
    return speakerMode >= 0 && speakerMode <= kSpeakerModeProLogic ? kCounts[speakerMode] : 2;
}

Result System_Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    *system = VORNA_NEW(System, kMemFMOD)();
    return kResultOK;
}

Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback,
    MemoryFreeCallback free, uint32_t)
{
    // The layer allocates through the engine's memory manager under the FMOD labels itself, so
    // the callbacks (which do the same) are checked but not needed.
    if (pool || poolLength || !alloc || !free)
        return kErrInvalidParam;
    return kResultOK;
}

Result Debug_SetLevel(uint32_t level)
{
    s_SystemDebugLevel = level;
    return kResultOK;
}

System::System() = default;

System::~System()
{
    // Stops the threads and removes the channels first, so nothing is playing the sounds and units
    // released next.
    close();
    // Loops over a copy, because ForgetSound takes entries out of the list itself.
    for (Sound* sound : std::vector<Sound*>(m_Sounds))
        if (!sound->m_Parent)
            sound->release();
    for (DSP* dsp : std::vector<DSP*>(m_Units))
        dsp->release();
}

void System::RecordCall(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // A longer text is cut to 255 characters and its zero, never written past the buffer.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_CallRecord.emplace_back(text);
}

void System::SetCallRecordEnabled(bool enabled)
{
    auto lock = Lock();
    m_RecordCalls = enabled;
}

std::vector<std::string> System::TakeCallRecord()
{
    auto lock = Lock();
    std::vector<std::string> record;
    // The swap hands over the entries and leaves an empty record for the next calls.
    record.swap(m_CallRecord);
    return record;
}

int32_t System::OutputChannels() const
{
    // The mixer works in mono or stereo; wider speaker modes are folded to their front pair.
    return GetSpeakerModeChannelCount(m_SpeakerMode) == 1 ? 1 : 2;
}

void System::QueueChannelCallback(Channel* channel, int32_t type)
{
    // Only noted here, since mixing holds the lock; update delivers it later on its caller's
    // thread.
    m_PendingCallbacks.push_back({channel, type});
}

void System::ForgetUnit(DSP* dsp)
{
    // Takes the unit off the list without deleting it; one that is not listed changes nothing.
    m_Units.erase(std::remove(m_Units.begin(), m_Units.end(), dsp), m_Units.end());
}

void System::ForgetGroup(ChannelGroup* group)
{
    m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
}

void System::ForgetSound(Sound* sound)
{
    m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
}

// Produces the next block for whichever output asks. It ranks the playing channels, moves the
// virtual ones forward without mixing, renders the graph, ends the channels that ran out and only
// then advances the clock.
void System::RenderBlock(float* out)
{
    auto lock = Lock();
    const int32_t channels = OutputChannels();
    const size_t count = size_t(kBlockFrames) * channels;
    if (!m_Initialized)
    {
        // Silence before init and after close; the clock stands still meanwhile.
        std::fill(out, out + count, 0.0f);
        return;
    }
    // Only the software-channel count is mixed; the rest go virtual, lowest priority and quietest first.
    std::vector<VoiceRank>& order = m_VoiceOrder;
    // The list is a member, so its storage is reused and rendering need not allocate for each
    // block.
    order.clear();
    for (Channel* channel : m_Channels)
        if (channel->m_Playing)
            order.push_back({channel->m_Priority, channel->GetAudibility(), channel->m_Index, channel});
    // With two software channels and voices of priority 128 at audibility 0.5, 128 at 0.2 and 0 at
    // 0.1, the last one comes first, the 0.5 one second, and the 0.2 one goes virtual. The index
    // settles ties, so equal voices do not trade places from block to block.
    std::sort(order.begin(), order.end(), [](const VoiceRank& a, const VoiceRank& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.audibility != b.audibility)
            return a.audibility > b.audibility;
        return a.index < b.index;
    });
    for (size_t i = 0; i < order.size(); ++i)
    {
        Channel* channel = order[i].channel;
        const bool becomesVirtual = int(i) >= m_SoftwareChannels;
        // Only the change from mixed to virtual is reported, not each block spent there.
        if (becomesVirtual && !channel->m_Virtual && channel->m_Callback)
            QueueChannelCallback(channel, kChannelCallbackVirtualVoice);
        channel->m_Virtual = becomesVirtual;
        // Paused channels and those whose start still lies ahead keep their position.
        if (becomesVirtual && !channel->m_Paused && channel->m_Sound && channel->m_StartClock <= m_DSPClock)
        {
            // A virtual voice keeps its place in time without being mixed.
            const double step = double(channel->m_Frequency) / m_SampleRate;
            // A sound of 22050 Hz in a 44100 Hz mix has a step of 0.5 and moves 512 frames in a
            // 1024-frame block.
            channel->m_Position += step * kBlockFrames;
            // A loop wraps by the whole length: position 1500 in 1000 frames becomes 500. The test
            // for a length keeps fmod from dividing by zero.
            const bool loops = channel->m_Mode & (kModeLoopNormal | kModeLoopBidi);
            if (!loops && channel->m_Position >= double(channel->m_Sound->m_LengthFrames))
                channel->m_EndPending = true;
            else if (loops && channel->m_Sound->m_LengthFrames)
                channel->m_Position = std::fmod(channel->m_Position, double(channel->m_Sound->m_LengthFrames));
        }
    }
    // The virtual flags must be settled before this call, so that the graph is rendered with this
    // block's choice.
    const float* mixed = m_SoundCard->Render(kBlockFrames, channels, m_DSPClock);
    std::memcpy(out, mixed, count * sizeof(float));
    // Channels end only after the graph has rendered, so none is taken out of it halfway through a
    // block.
    for (const VoiceRank& rank : order)
        if (rank.channel->m_EndPending)
        {
            rank.channel->m_EndPending = false;
            rank.channel->Finish(false);
        }
    m_DSPClock += kBlockFrames;
    // Reads and clears the request in one step, so several streams running low cause one wake, and
    // a request made after the exchange is kept for the next block.
    if (m_StreamsWantFill.exchange(false) && m_Loader)
        m_Loader->WakeForStreams();
}

// The thread is made on first use, so a system without background opens or holds does not start
// one. The check runs under the lock so that two callers cannot each create a loader.
SoundLoader* System::EnsureLoader()
{
    auto lock = Lock();
    if (!m_Loader)
        m_Loader = VORNA_NEW(SoundLoader, kMemFMOD)(this);
    return m_Loader;
}

void System::HoldBackgroundOpens(bool hold)
{
    EnsureLoader()->Hold(hold);
}

void System::WaitForBackgroundOpens()
{
    // Without a loader nothing was ever queued. The caller must not hold the system's lock, which
    // the loader needs to finish an open.
    if (m_Loader)
        m_Loader->WaitUntilIdle();
}

Result System::getVersion(uint32_t* version)
{
    Record("System::getVersion");
    return AnswerThrough(version, kSystemVersion);
}

Result System::setOutput(int32_t output)
{
    return StoreInitSetting(m_OutputType, output, output >= kOutputAutodetect && output <= kOutputLoopback,
        kErrInvalidParam, "System::setOutput(%d)", output);
}

Result System::getOutput(int32_t* output)
{
    return AnswerThrough(output, m_OutputType);
}

Result System::getNumDrivers(int* count)
{
    auto lock = Lock();
    Record("System::getNumDrivers");
    if (!count)
        return kErrInvalidParam;
    // Listing opens every device in turn, so the result is kept until update notices a change in
    // the devices.
    if (!m_DriversListed)
    {
        m_DriverNames = SoundOutput::ListDevices();
        m_DriversListed = true;
    }
    *count = int(m_DriverNames.size());
    return kResultOK;
}

Result System::getDriverInfo(int index, char* name, int nameLength, GUID* guid)
{
    auto lock = Lock();
    Record("System::getDriverInfo(%d)", index);
    int count = 0;
    // Also fills m_DriverNames when it is out of date, which the index below relies on. It leaves
    // its own line in the call record.
    getNumDrivers(&count);
    if (index < 0 || index >= count)
        return kErrInvalidParam;
    CopyTextInto(name, nameLength, m_DriverNames[index].c_str());
    if (guid)
        *guid = SoundOutput::MakeDriverGUID(m_DriverNames[index]);
    return kResultOK;
}

Result System::getDriverCaps(int index, uint32_t* caps, int* controlPanelRate, int32_t* controlPanelSpeakerMode)
{
    auto lock = Lock();
    Record("System::getDriverCaps(%d)", index);
    int count = 0;
    getNumDrivers(&count);
    // With no devices any index from 0 up is accepted; with two, index 2 is refused.
    if (index < 0 || (count > 0 && index >= count))
        return kErrInvalidParam;
    if (caps)
        *caps = 0;
    if (controlPanelRate)
        *controlPanelRate = kDefaultRate;
    if (controlPanelSpeakerMode)
        *controlPanelSpeakerMode = kSpeakerMode7Point1; // the widest layout OpenAL Soft offers
    return kResultOK;
}

Result System::setDriver(int driver)
{
    auto lock = Lock();
    Record("System::setDriver(%d)", driver);
    int count = 0;
    getNumDrivers(&count);
    // Driver 0 is accepted even when the list is empty, so the default can be chosen on a machine
    // without devices.
    if (driver < 0 || (driver > 0 && driver >= count))
        return kErrInvalidParam;
    // In all other cases the number is just stored, and init uses it when it opens the output.
    if (m_Initialized && m_OutputType != kOutputNoSound && m_OutputType != kOutputLoopback && driver != m_Driver)
    {
        // Switching a running system: the new device must open.
        SoundOutput* output = nullptr;
        // An empty name makes the output open OpenAL's default device.
        const Result result = SoundOutput::Create(this, m_OutputType, count ? m_DriverNames[driver] : std::string(), &output);
        if (result != kResultOK)
            return kErrOutputInit;
        VORNA_DELETE(m_Output, kMemFMOD);
        m_Output = output;
    }
    m_Driver = driver;
    return kResultOK;
}

Result System::getDriver(int* driver)
{
    Record("System::getDriver");
    return AnswerThrough(driver, m_Driver);
}

Result System::setSpeakerMode(int32_t speakerMode)
{
    // The upper bound is a member, so the range of accepted modes can differ between systems.
    const bool known = speakerMode >= kSpeakerModeRaw && speakerMode <= m_MaxSpeakerMode;
    return StoreInitSetting(m_SpeakerMode, speakerMode, known, kErrInvalidSpeaker, "System::setSpeakerMode(%d)", speakerMode);
}

Result System::getSpeakerMode(int32_t* speakerMode)
{
    return AnswerThrough(speakerMode, m_SpeakerMode);
}

Result System::setDSPBufferSize(uint32_t length, int numBuffers)
{
    // The mixer always renders 1024-frame blocks; the setting is what callers read back.
    return StoreInitSetting(std::tie(m_DSPBufferLength, m_DSPBufferCount), std::make_tuple(length, numBuffers),
        length > 0 && length <= 8192 && numBuffers >= 2, kErrInvalidParam, "System::setDSPBufferSize(%u, %d)", length,
        numBuffers);
}

Result System::getDSPBufferSize(uint32_t* length, int* numBuffers)
{
    Record("System::getDSPBufferSize");
    if (length)
        *length = m_DSPBufferLength;
    if (numBuffers)
        *numBuffers = m_DSPBufferCount;
    return kResultOK;
}

Result System::setSoftwareFormat(int sampleRate, int32_t format, int numOutputChannels, int maxInputChannels, int32_t resampleMethod)
{
    // std::tie builds a tuple of references, so one assignment writes all four members. The output
    // channel count is only recorded: it follows from the speaker mode, and getSoftwareFormat
    // reports that.
    return StoreInitSetting(std::tie(m_SampleRate, m_Format, m_MaxInputChannels, m_Resampler),
        std::make_tuple(sampleRate, format, maxInputChannels, resampleMethod),
        sampleRate >= 8000 && sampleRate <= 192000 && maxInputChannels >= 0 && maxInputChannels <= 16, kErrInvalidParam,
        "System::setSoftwareFormat(%d, %d, %d, %d, %d)", sampleRate, format, numOutputChannels, maxInputChannels,
        resampleMethod);
}

Result System::getSoftwareFormat(int* sampleRate, int32_t* format, int* numOutputChannels, int* maxInputChannels,
    int32_t* resampleMethod, int* bits)
{
    Record("System::getSoftwareFormat");
    if (sampleRate)
        *sampleRate = m_SampleRate;
    if (format)
        *format = m_Format;
    if (numOutputChannels)
        *numOutputChannels = OutputChannels();
    if (maxInputChannels)
        *maxInputChannels = m_MaxInputChannels;
    if (resampleMethod)
        *resampleMethod = m_Resampler;
    // Fixed, because the mixer works in 32-bit floats whatever format was set.
    if (bits)
        *bits = 32;
    return kResultOK;
}

Result System::setSoftwareChannels(int count)
{
    return StoreInitSetting(m_SoftwareChannels, count, count >= 0 && count <= kSystemMaxChannels, kErrInvalidParam,
        "System::setSoftwareChannels(%d)", count);
}

Result System::getSoftwareChannels(int* count)
{
    return AnswerThrough(count, m_SoftwareChannels);
}

Result System::setStreamBufferSize(uint32_t size, uint32_t unit)
{
    return StoreSetting(std::tie(m_StreamBufferSize, m_StreamBufferUnit), std::make_tuple(size, unit),
        [&] { return size == 0 ? kErrInvalidParam : kResultOK; }, "System::setStreamBufferSize(%u, %u)", size, unit);
}

Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
    FileSeekCallback seek, int blockAlign)
{
    auto lock = Lock();
    Record("System::setFileSystem(%d)", blockAlign);
    // Compares only whether each pointer is set: all four or none. Four nulls bring back the plain
    // file system, and files already open keep the callbacks they were opened with.
    if (!open != !close || !open != !read || !open != !seek)
        return kErrInvalidParam;
    m_FileOpen = open;
    m_FileClose = close;
    m_FileRead = read;
    m_FileSeek = seek;
    return kResultOK;
}

Result System::setCallback(SystemCallback callback)
{
    // update calls it when the list of devices has changed.
    return StoreSetting(m_SystemCallback, callback, [] { return kResultOK; }, "System::setCallback");
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    return StoreSetting(m_RolloffCallback, callback, [] { return kResultOK; }, "System::set3DRolloffCallback");
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // The distance factor must be above zero, while the two scales may be zero. A NaN fails each
    // of these comparisons and so is refused too.
    const bool valid = distanceFactor > 0.0f && dopplerScale >= 0.0f && rolloffScale >= 0.0f;
    return StoreSetting(std::tie(m_DopplerScale, m_DistanceFactor, m_RolloffScale),
        std::make_tuple(dopplerScale, distanceFactor, rolloffScale),
        [&] { return valid ? kResultOK : kErrInvalidParam; }, "System::set3DSettings(%g, %g, %g)", dopplerScale, distanceFactor, rolloffScale);
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    if (dopplerScale)
        *dopplerScale = m_DopplerScale;
    if (distanceFactor)
        *distanceFactor = m_DistanceFactor;
    if (rolloffScale)
        *rolloffScale = m_RolloffScale;
    return kResultOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
    const Vector* forward, const Vector* up)
{
    auto lock = Lock();
    Record("System::set3DListenerAttributes(%d)", listener);
    // Only listener 0 is heard.
    if (listener != 0)
        return kErrInvalidParam;
    // The order sets the places in m_Listener and must match get3DListenerAttributes. A null
    // leaves the stored value as it was, so a caller can move the listener without turning it.
    const Vector* values[] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i)
        if (values[i])
            m_Listener[i] = *values[i];
    return kResultOK;
}

Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    Vector* values[] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i)
        if (values[i])
            *values[i] = m_Listener[i];
    return kResultOK;
}

// Holds the lock from start to end, so no other thread sees a half-built graph. Every refusal
// comes before the channels and the graph are made, which lets the caller change a setting and try
// again.
Result System::init(int maxChannels, uint32_t flags, void*)
{
    auto lock = Lock();
    Record("System::init(%d, %u)", maxChannels, flags);
    if (m_Initialized)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > kSystemMaxChannels)
        return kErrInvalidParam;
    int drivers = 0;
    int32_t type = m_OutputType;
    // Autodetection means a real device, and a machine without one fails here. The other output
    // types skip the listing, so their device name stays empty.
    if (type == kOutputAutodetect || type == kOutputDevice)
    {
        getNumDrivers(&drivers);
        if (drivers == 0)
            return kErrOutputInit;
        type = kOutputDevice;
    }
    SoundOutput* output = nullptr;
    // The output opens outside the graph so a failure leaves the system as it was.
    const std::string device = drivers > 0 && m_Driver < drivers ? m_DriverNames[m_Driver] : std::string();
    m_Initialized = true;
    // A threaded output starts its mixer thread here. Its first block needs the lock held by this
    // call, so it is rendered only once the graph below exists.
    const Result result = SoundOutput::Create(this, type, device, &output);
    if (result != kResultOK)
    {
        m_Initialized = false;
        return result;
    }
    m_Initialized = false;
    DSPDescription description;
    std::strncpy(description.name, "SoundCard", sizeof(description.name) - 1);
    m_SoundCard = VORNA_NEW(DSP, kMemFMOD)(this, DSP::kKindSoundCard, description);
    m_Master = VORNA_NEW(ChannelGroup, kMemFMOD)(this, "ChannelGroup Master");
    // The sound card is the unit RenderBlock pulls from, so a group is heard only through a
    // connection to it.
    m_SoundCard->Connect(m_Master->m_Head);
    // The pool keeps its size until close: playing picks a slot and never adds one. The index is
    // the slot's number and also breaks ties in the voice ranking.
    for (int i = 0; i < maxChannels; ++i)
        m_Channels.push_back(VORNA_NEW(Channel, kMemFMOD)(this, i));
    // Start times are compared with this clock, so a system opened again counts from zero.
    m_DSPClock = 0;
    m_Output = output;
    m_Initialized = true;
    return kResultOK;
}

// Runs in three steps: detach the threads' owners under the lock, stop them without it, then take
// down the graph under it again. Sounds and user units outlive it until they are released. On a
// system that was never opened the pointers are null and the lists empty, so the destructor can
// always call it.
Result System::close()
{
    SoundOutput* output;
    SoundLoader* loader;
    {
        auto lock = Lock();
        Record("System::close");
        output = m_Output;
        // Cleared under the lock, so renderBlocks and later calls no longer find objects that are
        // about to be deleted.
        m_Output = nullptr;
        loader = m_Loader;
        m_Loader = nullptr;
        m_Initialized = false;
    }
    // The mixer and loader threads take the lock: stop them without holding it.
    VORNA_DELETE(output, kMemFMOD);
    // The loader's destructor fails the opens still queued, taking the lock for each one.
    VORNA_DELETE(loader, kMemFMOD);
    auto lock = Lock();
    // Every owed end callback runs before the slots go: callers must not keep a channel past its end.
    for (Channel* channel : m_Channels)
    {
        channel->Finish(true);
        channel->DeliverEnd();
    }
    // The entries point at channels deleted by the next loop.
    m_PendingCallbacks.clear();
    for (Channel* channel : m_Channels)
        VORNA_DELETE(channel, kMemFMOD);
    m_Channels.clear();
    // A copy again, because ForgetGroup shortens the list. The master is not in it and goes last,
    // after the groups and channels that were made beside it.
    for (ChannelGroup* group : std::vector<ChannelGroup*>(m_Groups))
        group->release();
    // Units still in the master's chain live on until they are released: they must not keep
    // pointing into the master's chain once it is gone.
    if (m_Master)
        for (DSP* dsp : std::vector<DSP*>(m_Master->m_Chain))
            dsp->remove();
    VORNA_DELETE(m_Master, kMemFMOD);
    VORNA_DELETE(m_SoundCard, kMemFMOD);
    m_Master = nullptr;
    m_SoundCard = nullptr;
    return kResultOK;
}

Result System::release()
{
    Record("System::release");
    // The destructor closes the system first; the pointer must not be used after this call.
    VORNA_DELETE(this, kMemFMOD);
    return kResultOK;
}

void System::SetDevicePollForTests(std::vector<std::string> (*enumerate)())
{
    auto lock = Lock();
    m_DeviceEnumerator = enumerate;
    // The next poll only takes its list as the new starting point, so switching the source is not
    // itself reported as a change.
    m_DevicesPolled = false;
}

void System::PollDevices()
{
    // Only a real device can come and go; tests poll their own list at every update.
    const bool forTests = m_DeviceEnumerator != nullptr;
    if (!forTests && (!m_Initialized || m_OutputType != kOutputDevice))
        return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // update may run many times a second, and asking for the names at most once a second is enough
    // to notice a device.
    if (!forTests && m_DevicesPolled && now - m_LastDevicePoll < kSystemDevicePollSeconds)
        return;
    m_LastDevicePoll = now;
    std::vector<std::string> names = forTests ? m_DeviceEnumerator() : SoundOutput::EnumerateDeviceNames();
    // The first poll has nothing to compare with and only stores its list. Later, A becoming A and
    // B counts as a change, and so does the same set in another order.
    if (m_DevicesPolled && names != m_PolledDevices)
        m_DriversChanged = true;
    m_PolledDevices.swap(names);
    m_DevicesPolled = true;
}

// Collects what is owed under the lock and delivers it afterwards, so a callback may call back
// into the system. Channel callbacks queued in the meantime wait for the next update, which keeps
// the loop finite.
Result System::update()
{
    std::vector<PendingCallback> callbacks;
    SystemCallback systemCallback = nullptr;
    {
        auto lock = Lock();
        Record("System::update");
        PollDevices();
        callbacks.swap(m_PendingCallbacks);
        if (m_DriversChanged)
        {
            m_DriversChanged = false;
            // Reset before the callback runs, so that asking for the drivers inside it lists the
            // devices afresh.
            m_DriversListed = false;
            systemCallback = m_SystemCallback;
        }
    }
    // Callbacks run on the caller's thread, outside the mixer's lock.
    for (const PendingCallback& pending : callbacks)
    {
        // An end is delivered although the channel has stopped. The other kinds are dropped if the
        // channel stopped or lost its callback since they were queued.
        if (pending.type == kChannelCallbackEnd)
            pending.channel->DeliverEnd();
        else if (pending.channel->m_Playing && pending.channel->m_Callback)
            pending.channel->m_Callback(pending.channel, pending.type, nullptr, nullptr);
    }
    if (systemCallback)
        systemCallback(this, 0, nullptr, nullptr);
    return kResultOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    Record("System::getMasterChannelGroup");
    if (!group)
        return kErrInvalidParam;
    if (!m_Initialized)
        return kErrUninitialized;
    *group = m_Master;
    return kResultOK;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    auto lock = Lock();
    Record("System::createChannelGroup(%s)", name ? name : "");
    if (!group)
        return kErrInvalidParam;
    if (!m_Initialized)
        return kErrUninitialized;
    ChannelGroup* created = VORNA_NEW(ChannelGroup, kMemFMOD)(this, name);
    // A new group feeds the sound card directly, beside the master and not below it.
    m_SoundCard->Connect(created->m_Head);
    m_Groups.push_back(created);
    *group = created;
    return kResultOK;
}

// Makes a unit from a copy of the description and lets its create callback prepare the state. The
// unit joins m_Units only after that succeeds, so a failed one can be deleted without a trace and
// the caller's pointer stays unchanged.
Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    auto lock = Lock();
    Record("System::createDSP(%s)", description ? description->name : "null");
    if (!description || !dsp)
        return kErrInvalidParam;
    DSP* created = VORNA_NEW(DSP, kMemFMOD)(this, DSP::kKindUser, *description);
    if (description->create)
    {
        const Result result = description->create(&created->m_State);
        if (result != kResultOK)
        {
            VORNA_DELETE(created, kMemFMOD);
            return result;
        }
    }
    m_Units.push_back(created);
    *dsp = created;
    return kResultOK;
}

Result System::createDSPByType(int32_t type, DSP** dsp)
{
    auto lock = Lock();
    Record("System::createDSPByType(%d)", type);
    if (!dsp)
        return kErrInvalidParam;
    // A built-in unit is only a ready description: it goes through createDSP like a caller's own,
    // gets the user kind and can therefore be played by playDSP.
    DSPDescription description;
    if (!DescribeBuiltinUnit(type, description))
        return kErrUnsupported;
    return createDSP(&description, dsp);
}

// Checks the arguments, gathers them in a request that can outlive the call, then opens the sound
// here or queues it for the loader. A blocking call answers the open's own result; a non-blocking
// one answers success at once and the outcome is published to the sound later.
Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    auto lock = Lock();
    const bool userFiles = exInfo && exInfo->fileUserOpen;
    // Memory blocks and names meant for the caller's own callbacks need not be text, so a
    // placeholder is recorded: printing them could run past their end.
    Record("System::createSound(%s, 0x%x)",
        (mode & kModeOpenUser) ? "<user>" : (mode & kModeOpenMemory) || !nameOrData ? "<memory>"
        : userFiles ? "<user file>" : nameOrData, mode);
    if (!sound || (!nameOrData && !(mode & kModeOpenUser)))
        return kErrInvalidParam;
    *sound = nullptr;
    if (!m_Initialized)
        return kErrUninitialized;
    // A suggestion of the engine's default type is refused so the caller retries with detection.
    if (exInfo && exInfo->suggestedSoundType == kSoundTypeFSB)
        return kErrFormat;
    SoundOpenRequest request;
    request.mode = mode;
    request.suggestedType = exInfo ? exInfo->suggestedSoundType : kSoundTypeUnknown;
    request.hasExInfo = exInfo != nullptr;
    // Copied by value, since the caller's record may be gone before the loader thread gets to the
    // open.
    if (exInfo)
        request.exInfo = *exInfo;
    if (mode & kModeOpenUser)
    {
        // The creator's callbacks make the samples: there are no bytes to open.
    }
    else if (mode & kModeOpenMemory)
    {
        // The caller's block may go once this call returns: it is copied now, even for a background open.
        request.reader = VORNA_NEW(SoundReader, kMemFMOD)();
        // The length must come from exInfo. Without it the length is 0, which OpenMemory refuses.
        const Result result = request.reader->OpenMemory(nameOrData, exInfo ? exInfo->fileOffset : 0, exInfo ? exInfo->length : 0);
        if (result != kResultOK)
        {
            VORNA_DELETE(request.reader, kMemFMOD);
            return result;
        }
    }
    else if (userFiles)
        request.userFileName = nameOrData;
    else
    {
        request.fileName = nameOrData;
        request.fileOffset = exInfo ? exInfo->fileOffset : 0;
        request.fileLength = exInfo ? exInfo->length : 0;
    }
    Sound* created = VORNA_NEW(Sound, kMemFMOD)(this);
    created->m_Mode = mode;
    created->m_UserData = exInfo ? exInfo->userData : nullptr;
    // Stays empty for memory, user-made sounds and user files, as only a plain file name is stored
    // in the request.
    created->m_Name = request.fileName;
    request.sound = created;
    if (mode & kModeNonBlocking)
    {
        created->m_OpenState = kOpenStateLoading;
        m_Sounds.push_back(created);
        // The loader may start opening at once, but publishing needs the lock held here. The sound
        // therefore stays in its loading state until this call has returned it.
        EnsureLoader()->Queue(request);
        *sound = created;
        return kResultOK;
    }
    SoundContents contents;
    const Result result = OpenSoundContents(this, request, &contents);
    if (result != kResultOK)
    {
        VORNA_DELETE(created, kMemFMOD);
        return result;
    }
    // Only a sound that opened is published and listed, so a failed blocking open leaves nothing
    // behind.
    created->Publish(result, contents);
    m_Sounds.push_back(created);
    *sound = created;
    return kResultOK;
}

Result System::createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    // The added flag makes OpenSoundContents keep the decoder instead of decoding all frames up
    // front.
    return createSound(nameOrData, mode | kModeCreateStream, exInfo, sound);
}

// Chooses the slot in one of three ways: a given index, the caller's own channel for
// kChannelReuse, or a free one. A sound still loading in the background is refused as not ready.
Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    auto lock = Lock();
    Record("System::playSound(%d, %s, %d)", channelIndex, sound ? sound->m_Name.c_str() : "null", int(paused));
    if (!sound)
        return kErrInvalidParam;
    if (!m_Initialized)
        return kErrUninitialized;
    if (sound->m_OpenState != kOpenStateReady)
        return kErrNotReady;
    Channel* slot = nullptr;
    if (channelIndex >= 0)
    {
        if (channelIndex >= int(m_Channels.size()))
            return kErrInvalidParam;
        slot = m_Channels[channelIndex];
        // The sound playing there ends first and its callback runs at once, so its owner hears of
        // the end before the slot plays something new.
        slot->Finish(true);
        slot->DeliverEnd();
    }
    else if (channelIndex == kChannelReuse && channel && *channel && (*channel)->m_System == this)
    {
        // A missing channel, or one that belongs to another system, does not get here and falls
        // back to a free slot.
        slot = *channel;
        slot->Finish(true);
        slot->DeliverEnd();
    }
    return StartOnChannel(slot, sound, nullptr, paused, channel);
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    auto lock = Lock();
    Record("System::playDSP(%d, %s, %d)", channelIndex, dsp ? dsp->m_Description.name : "null", int(paused));
    // Only units made through createDSP have the user kind; the system's own, such as the sound
    // card, are refused.
    if (!dsp || dsp->m_Kind != DSP::kKindUser)
        return kErrInvalidParam;
    if (!m_Initialized)
        return kErrUninitialized;
    // The index is only recorded: a unit always goes to a free slot.
    return StartOnChannel(nullptr, nullptr, dsp, paused, channel);
}

Result System::StartOnChannel(Channel* slot, Sound* sound, DSP* dsp, bool paused, Channel** channel)
{
    // Takes the lowest free slot. One whose end callback is still queued is passed over, because
    // starting it again would mix the old sound's end with the new one. When all are taken the
    // call fails, and no playing channel is cut off.
    if (!slot)
        for (Channel* c : m_Channels)
            if (!c->m_Playing && !c->m_EndQueued)
            {
                slot = c;
                break;
            }
    if (!slot)
        return kErrChannelAlloc;
    slot->Start(sound, dsp, m_Master, paused);
    if (channel)
        *channel = slot;
    return kResultOK;
}

Result System::getChannel(int index, Channel** channel)
{
    auto lock = Lock();
    if (!channel || index < 0 || index >= int(m_Channels.size()))
        return kErrInvalidParam;
    *channel = m_Channels[index];
    return kResultOK;
}

Result System::getChannelsPlaying(int* count)
{
    auto lock = Lock();
    if (!count)
        return kErrInvalidParam;
    *count = 0;
    // Each playing channel adds 1, virtual ones included, since turning virtual does not clear
    // m_Playing.
    for (Channel* channel : m_Channels)
        *count += channel->m_Playing;
    return kResultOK;
}

Result System::getDSPClock(uint32_t* high, uint32_t* low)
{
    auto lock = Lock();
    Record("System::getDSPClock");
    // Both halves are required, as either alone is ambiguous: a clock of 4294968320 splits into
    // high 1 and low 1024.
    if (!high || !low)
        return kErrInvalidParam;
    *high = uint32_t(m_DSPClock >> 32);
    *low = uint32_t(m_DSPClock);
    return kResultOK;
}

Result System::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

Result System::getUserData(void** userData)
{
    return AnswerThrough(userData, m_UserData);
}

// Mixes on demand, for the loopback output only; the real-time ones answer that it is unsupported.
// The output is used after the lock is released, so close must not run on another thread
// meanwhile.
Result System::renderBlocks(uint32_t blockCount, std::vector<float>* samples)
{
    SoundOutput* output;
    {
        auto lock = Lock();
        Record("System::renderBlocks(%u)", blockCount);
        if (!m_Initialized || !m_Output)
            return kErrUninitialized;
        output = m_Output;
    }
    return output->RenderBlocks(blockCount, samples);
}
} // namespace FMOD
