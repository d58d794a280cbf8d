/*
 * Gives a clip its sound from one of four origins: the asset's resource, a download, a movie's
 * queued bytes or a managed reader. Reload is the central path: it drops the old sound and stores
 * what CreateSound picks by looking at the stream record, so the init methods fill that record
 * before they reload. An asset clip can instead have its sound prepared on the loading thread and
 * integrated in the awake. The layer's callbacks get back to the clip through the sound's user
 * data, and one mutex shared by all clips guards the byte queues.
 */
#include "Runtime/Audio/AudioClip.h"

#include <cctype>
#include <cstring>

#include "Platform/FMOD/FMODCommon.h"
#include "Platform/FMOD/FMODSound.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingClasses.h"
#include "Runtime/Audio/AudioWWWStream.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioClip, s_AudioClipTransfer);

const char* const kAudioClipSourcePath = "Runtime/Audio/AudioClip";

// Guards every stream record's queue.
RuntimeStatic<Mutex> s_AudioClipQueueMutex(kMemAudio, "Audio", "AudioClipQueueMutex", kRuntimeStaticCreateNow);

void InitializeAudioClipClass()
{
    // Paired with the clean-up hook below, which puts null in place of this pointer under the same
    // class ID.
    RegisterObjectTransferFunctions(AudioClip::kClassID, &s_AudioClipTransfer);
}

void CleanupAudioClipClass()
{
    RegisterObjectTransferFunctions(AudioClip::kClassID, nullptr);
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioClip, &InitializeAudioClipClass, nullptr, &CleanupAudioClipClass)

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : SampleClip(label, mode)
{
}

AudioClip::~AudioClip()
{
    // Still set only when the loading thread prepared a sound that no awake handed over;
    // AwakeFromLoad clears the pointer as it passes the sound on, so it is not deleted twice.
    if (m_PreparedSound)
        VORNA_DELETE(m_PreparedSound, kMemAudio);
    // Has to run before the record is deleted, because the pointer to the download lives in the
    // record.
    DestroyStreamSource();
    if (m_StreamRecord)
        VORNA_DELETE(m_StreamRecord, kMemAudio);
}

void AudioClip::DestroyStreamSource()
{
    if (m_StreamRecord && m_StreamRecord->streamSource)
    {
        VORNA_DELETE(m_StreamRecord->streamSource, kMemAudio);
        // Clearing the pointer makes repeated calls harmless: CleanupBeforeDestroy and the
        // destructor both come through here, and CreateSound tests this pointer to choose its
        // origin.
        m_StreamRecord->streamSource = nullptr;
    }
}

// The extension is expected without its dot: "OGG" is lowered to "ogg" and gives 14, while ".ogg"
// matches nothing and gives 0. The codes 10, 12, 17 and 21 (it, mod, s3m, xm) are the bits set in
// the mask of IsTrackerAudioType, so the table and that mask must change together.
int32_t AudioClip::GetAudioTypeFromExtension(const char* extension)
{
    static const struct
    {
        const char* extension;
        int32_t type;
    } kTypes[] = {{"ogg", 14}, {"mp2", 13}, {"mp3", 13}, {"wav", 20}, {"it", 10}, {"xm", 21}, {"s3m", 17}, {"mod", 12}};
    if (!extension)
        return 0;
    // Zero-filled, so up to seven copied characters stay terminated; the length test below turns
    // away anything that would take the last byte.
    char lower[8] = {};
    const size_t length = std::strlen(extension);
    if (length >= sizeof(lower))
        return 0;
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can become.
    for (size_t i = 0; i < length; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(extension[i])));
    for (const auto& entry : kTypes)
        if (std::strcmp(lower, entry.extension) == 0)
            return entry.type;
    return 0;
}

// Derives the FMOD creation flags from the serialized settings. The load type used here can differ
// from m_LoadType, so code that needs to know whether the clip really streams has to test the
// returned flags, as GetStreamFlags does.
uint32_t AudioClip::GetMode() const
{
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5 || m_CompressionFormat == 8;
    uint32_t mode = (hardware ? FMOD::kModeHardware : FMOD::kModeSoftware) | FMOD::kMode3D | FMOD::kModeLoopNormal;
    if (m_IsTrackerFormat)
    {
        // Trackers never get the non-blocking flag, even when background loading is requested; the
        // request is only answered with the error below.
        mode |= FMOD::kModeAccurateTime;
        if (m_LoadInBackground)
            LogMessage("At present background loading of tracked music files is not supported and will therefore block the "
                       "system. Consider changing the load type of the AudioClip such that it is loaded when the scene is "
                       "initialized.",
                0, kAudioClipSourcePath, __LINE__, kLogModeError, GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= FMOD::kModeNonBlocking;
    // Works on a local copy, leaving the serialized setting alone. A stereo streaming clip of 0.3
    // seconds becomes compressed in memory, while one of exactly 0.5 seconds keeps streaming. A
    // six-channel clip set to compressed in memory becomes a stream unless its compression format
    // is 0.
    int32_t loadType = m_LoadType;
    if (m_Channels < 3 && loadType == kStreaming && m_Length < 0.5f)
        loadType = kCompressedInMemory;
    else if (m_Channels >= 3 && loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;
    if (loadType == kStreaming)
        mode |= FMOD::kModeCreateStream;
    else if (loadType == kCompressedInMemory)
        mode |= FMOD::kModeCreateCompressedSample;
    else if (loadType == kDecompressOnLoad)
        mode |= FMOD::kModeCreateSample;
    return mode;
}

uint32_t AudioClip::GetStreamFlags() const
{
    // Asks GetMode instead of reading m_LoadType, so a short stereo clip that was switched away
    // from streaming gets no per-channel instances, and a multichannel clip that was switched to
    // streaming does.
    const bool streams = (GetMode() & FMOD::kModeCreateStream) != 0;
    const bool compressedTracker = m_IsTrackerFormat && m_LoadType == kCompressedInMemory;
    return streams || compressedTracker ? SoundHandle::kSoundFlagInstancePerChannel : 0;
}

// Covers only the clip's own resource. When audio is disabled, the resource has no source or there
// is no sound manager, m_Sound stays as it was, so callers can't take a return from here as a
// successful load.
void AudioClip::LoadSound()
{
    if (IsAudioDisabled() || m_Resource.m_Source.empty())
        return;
    if (SoundManager* manager = GetSoundManager())
        m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, GetMode(), GetStreamFlags(), this, false);
}

// True means only that audio is enabled, not that a sound was obtained; check m_Sound for that.
bool AudioClip::EnsureLoaded()
{
    if (IsAudioDisabled())
        return false;
    LoadSound();
    // A clip that doesn't preload now departs from its serialized state, so it is registered as
    // modified. UnloadAudioData does the same in the opposite case, when a preloading clip loses
    // its data.
    if (!m_PreloadAudioData)
        if (SoundManager* manager = GetSoundManager())
            manager->RegisterModifiedClip(this);
    return true;
}

SoundChannel AudioClip::CreateChannel(bool paused, uint64_t startTick)
{
    if (IsAudioDisabled())
        return SoundChannel();
    // Loads on demand, which is how clips that neither preload nor were explicitly loaded get
    // their sound at the first play.
    if (!m_Sound.IsValid())
        LoadSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    // The 64-bit tick is passed as two 32-bit halves, high half first: 0x100000002 goes in as 1
    // and 2. A tick of 0 means no delay, and a channel without an instance is returned as it is.
    if (SoundChannelInstance* instance = channel.GetInstance(); instance && startTick != 0)
        ReportSoundCall(instance->setDelay(FMOD::kDelayDSPClockStart, uint32_t(startTick >> 32), uint32_t(startTick)),
            kAudioClipSourcePath, __LINE__,
            "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Vorna_HiWord(startTime), Vorna_LoWord(startTime))");
    return channel;
}

void AudioClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return;
    SoundManager* manager = GetSoundManager();
    // Taken before the release below, since the warning is about the load that the release is
    // going to interrupt. An invalid handle, a loaded sound and a failed one give no warning.
    const SoundHandle::LoadState state = m_Sound.GetLoadState();
    if (m_Sound.IsValid() && state != SoundHandle::kLoadStateLoaded && state != SoundHandle::kLoadStateFailed)
        LogMessage("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, some "
                   "scripts may be doing too many dynamic load/unload operations which will negatively affect performance.",
            0, kAudioClipSourcePath, __LINE__, kLogModeWarning, GetInstanceID());
    // Comes ahead of the manager test so that the clip lets go of its sound even when there is no
    // manager to tell.
    m_Sound.Release();
    if (!manager)
        return;
    manager->UnloadClip(this);
    if (m_PreloadAudioData)
        manager->RegisterModifiedClip(this);
}

void AudioClip::UnloadSound()
{
    // Releasing comes before the checks, so the handle is dropped even with audio disabled. Clips
    // without a resource stop after this, as the manager's unload is requested only for clips that
    // have one.
    m_Sound.Release();
    if (IsAudioDisabled() || m_Resource.m_Source.empty())
        return;
    if (SoundManager* manager = GetSoundManager())
        manager->UnloadClip(this);
}

// Tests the origins in a fixed order: download, movie, script reader, then asset. An empty handle
// means there is no sound yet or it could not be made.
SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    StreamRecord* record = m_StreamRecord;
    if (record && record->streaming && record->streamSource)
    {
        // A download that is not played while it arrives is opened once it is complete.
        if (!record->downloadStream && !record->streamSource->IsDone())
            return SoundHandle();
        AudioManager* audio = GetAudioManagerPtr();
        SoundManager* manager = GetSoundManager();
        // A non-null instance implies that both managers were found, which is why the return below
        // can use the manager without another test.
        SoundHandle::Instance* instance = audio && manager
            ? audio->CreateFMODSoundFromWWW(record->streamSource, record->audioType, record->sampleFormat, m_Frequency,
                  m_Channels, record->downloadStream, record->downloadCompressed)
            : nullptr;
        return instance ? manager->GetHandleFromFMODSound(instance, 0, this) : SoundHandle();
    }
    if (record && record->streaming && record->movie)
    {
        AudioManager* audio = GetAudioManagerPtr();
        SoundManager* manager = GetSoundManager();
        SoundHandle::Instance* instance = audio && manager ? audio->CreateFMODSoundFromMovie(this) : nullptr;
        return instance ? manager->GetHandleFromFMODSound(instance, 0, this) : SoundHandle();
    }
    // Reached when the streaming flag is set but neither a download nor a movie is left. Nothing
    // in this class clears that flag, so such a clip keeps its current handle and goes on to
    // neither the script nor the asset path.
    if (record && record->streaming)
        return m_Sound;
    if (record && record->scriptFed)
        return CreateScriptFedSound();
    LoadSound();
    return m_Sound;
}

SoundHandle AudioClip::CreateScriptFedSound()
{
    SoundManager* manager = GetSoundManager();
    if (!manager)
        return SoundHandle();
    const StreamRecord& record = *m_StreamRecord;
    // The two creation flags decide when the reader runs: a stream asks for samples as it plays, a
    // sample is filled completely during creation.
    const uint32_t mode = FMOD::kModeOpenUser | FMOD::kModeSoftware | FMOD::kMode3D | FMOD::kModeLoopNormal |
                          (record.scriptStream ? FMOD::kModeCreateStream : FMOD::kModeCreateSample);
    FMOD::CreateSoundExInfo exinfo;
    exinfo.suggestedSoundType = record.audioType;
    exinfo.format = record.sampleFormat;
    exinfo.defaultFrequency = m_Frequency;
    exinfo.numChannels = m_Channels;
    // FMOD wants this length in bytes, at 4 bytes a float: 44100 samples per channel in stereo
    // make 44100 * 2 * 4 = 352800.
    exinfo.length = uint32_t(record.scriptLength) * uint32_t(m_Channels) * 4u;
    // Blocks of the script buffers' own length, so the reader's array is the cached one.
    exinfo.decodeBufferSize = uint32_t(AudioScriptBufferManager::kPCMLength) * sizeof(float);
    exinfo.pcmReadCallback = &AudioClip::ScriptPCMReadCallback;
    exinfo.pcmSetPositionCallback = &AudioClip::ScriptPCMSetPositionCallback;
    ReportSoundCall(manager->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this), kAudioClipSourcePath, __LINE__,
        "GetSoundManager()->CreateSoundInternal (GetName(), mode, &exinfo, m_Sound, 0, this)");
    return m_Sound;
}

// A rejected argument or a missing managed object returns before the record is touched, leaving
// the clip as it was. After that the result is Reload's, so false can also mean that the record is
// set up but no sound came of it.
bool AudioClip::InitScriptFed(int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
{
    if (IsAudioDisabled() || lengthSamples <= 0 || channels <= 0 || frequency <= 0)
        return false;
    // The callbacks find the managed object and its entry points on the layer's threads, so both are found here.
    if (!GetOrCreateScriptingWrapper(this))
        return false;
    AudioScriptingClasses::Get();
    StreamRecord& record = EnsureStreamRecord();
    record.scriptFed = true;
    record.scriptLength = lengthSamples;
    record.scriptStream = stream;
    record.audioType = FMOD::kSoundTypeUser;
    record.sampleFormat = FMOD::kFormatPCMFloat;
    m_Channels = channels;
    m_Frequency = frequency;
    m_BitsPerSample = 32;
    // Seconds, from samples per channel: 44100 samples at 22050 Hz last 2.0, whatever the channel
    // count.
    m_Length = float(lengthSamples) / float(frequency);
    // Must stay last, because CreateSound and CreateScriptFedSound read the record and the format
    // fields set above.
    return Reload();
}

// Goes from the sound's user data to the handle instance and from there to its clip. The result is
// null when there is no instance or its clip is not an AudioClip. A clip without a record is
// logged but still returned, so callers can't take a non-null result as proof of a record.
AudioClip* AudioClip::CallbackClip(FMOD::Sound* sound, const char* signature)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    SoundHandle::Instance* instance = SoundUserDataGeneric::OwnerOf<SoundHandle::Instance>(userData);
    AudioClip* clip = instance ? dynamic_cast<AudioClip*>(instance->GetClip()) : nullptr;
    if (clip && !clip->m_StreamRecord)
    {
        const core::string text = FormatString("Trying to call %s on non-legacy AudioClip!", signature);
        LogMessage(text.c_str(), 0, kAudioClipSourcePath, __LINE__, kLogModeError, clip->GetInstanceID());
    }
    return clip;
}

namespace
{
// Runs a clip's managed entry point on the calling thread, attached to the managed runtime when it
// is not the main thread; false when the method is missing or raised.
bool AudioClipInvokeScript(AudioClip& clip, ScriptingMethodPtr method, ScriptingArrayPtr array, const int32_t* position)
{
    // Takes the wrapper that is already cached and doesn't create one here; InitScriptFed made
    // sure it exists before any sound could call back.
    ScriptingObjectPtr wrapper = static_cast<ScriptingObjectPtr>(clip.GetCachedScriptingObject());
    if (!method || !wrapper)
        return false;
    const bool attach = !Thread::CurrentThreadIsMainThread();
    if (attach && !AttachCurrentThreadToScripting(ScriptingDomainGet()))
        return false;
    ScriptingInvocation invocation(wrapper, method);
    // Exactly one of the two arguments is in use: with a null array, position is dereferenced and
    // must not be null.
    if (array)
        invocation.Arguments().AddArray(array);
    else
        invocation.Arguments().AddInt(*position);
    invocation.SetObjectInstanceID(clip.GetInstanceID());
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (attach)
        DetachCurrentThreadFromScripting();
    return exception == nullptr;
}
} // namespace

// A missing manager, missing scripting classes or a failed managed call still returns OK and
// leaves the block unwritten; only a sound without a clip ends the read as end of file.
FMOD::Result AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int dataLength)
{
    AudioClip* clip = CallbackClip(sound, "static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)");
    if (!clip)
        return FMOD::kErrFileEOF;
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || !AudioScriptingClasses::Exists())
        return FMOD::kResultOK;
    AudioScriptBufferManager& buffers = manager->GetScriptBufferManager();
    // Held from fetching the array until its contents are copied, because the array is shared:
    // another clip's reader could otherwise overwrite the samples in between. Managed readers
    // therefore run one at a time.
    Mutex::AutoLock lock(buffers.GetPCMLock());
    ScriptingArrayPtr array = buffers.GetPCMReadArray(int32_t(dataLength / sizeof(float)));
    // The count is rounded down to whole floats, for the array as well as for the copy: a block of
    // 4098 bytes asks for 1024 floats and receives 4096 bytes.
    if (array && AudioClipInvokeScript(*clip, AudioScriptingClasses::Get().invokePCMReaderCallback, array, nullptr))
        std::memcpy(data, ScriptingArrayElementPtr(array, 0, sizeof(float)), dataLength / sizeof(float) * sizeof(float));
    return FMOD::kResultOK;
}

FMOD::Result AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, unsigned int)
{
    AudioClip* clip = CallbackClip(sound,
        "static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, int, unsigned int, FMOD_TIMEUNIT)");
    if (!clip)
        return FMOD::kErrFileCouldNotSeek;
    if (!AudioScriptingClasses::Exists())
        return FMOD::kResultOK;
    // A local is enough for the pointer passed on, since the managed call finishes before this
    // function returns.
    const int32_t where = int32_t(position);
    AudioClipInvokeScript(*clip, AudioScriptingClasses::Get().invokePCMSetPositionCallback, nullptr, &where);
    return FMOD::kResultOK;
}

// Does nothing when audio is disabled. Otherwise the old sound is gone even if no new one can be
// made, as with a download that still has to complete, and the result tells which it was.
bool AudioClip::Reload()
{
    if (IsAudioDisabled())
        return false;
    UnloadSound();
    m_Sound = CreateSound();
    if (m_StreamRecord)
        m_StreamRecord->loadStatus = 0;
    return m_Sound.IsValid();
}

void AudioClip::ReloadFromDisk()
{
    // Unlinked before the checks, so the clip leaves the modified list even when it is not
    // persistent and nothing is read back.
    m_ModifiedClipLink.RemoveFromList();
    if (IsAudioDisabled() || !IsPersistent())
        return;
    GetPersistentManager().ReloadFromDisk(*this);
}

int32_t AudioClip::GetFrequency() const
{
    if (IsAudioDisabled())
        return 0;
    // For a clip with a stream record the sound's own rate wins over the stored field once there
    // is a valid sound; until then the stored value is returned.
    if (m_StreamRecord && m_Sound.IsValid())
        return int32_t(m_Sound.GetInstance()->GetFrequency());
    return m_Frequency;
}

void AudioClip::AwakeFromLoadOnLoadingThread()
{
    Super::AwakeFromLoadOnLoadingThread();
    // Whatever is skipped here is left to AwakeFromLoad, which reloads a preloaded clip that has
    // no prepared sound. An already prepared sound also stops this, since overwriting the pointer
    // would lose the first one. Streaming is judged by m_LoadType, so a clip that only GetMode
    // turns into a stream is still prepared.
    if (IsAudioDisabled() || !m_PreloadAudioData || m_LoadType == kStreaming || m_Resource.m_Source.empty() ||
        m_PreparedSound || !GetFMODSystem())
        return;
    CreateFMODSoundInstance(&m_PreparedSound, m_Resource.m_Source.c_str(), GetMode(), this, uint32_t(m_Resource.m_Size),
        uint32_t(m_Resource.m_Offset), nullptr);
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (IsAudioDisabled())
        return;
    SoundManager* manager = GetSoundManager();
    if (m_PreparedSound && manager)
    {
        // Prepared by the loader: integrated instead of loaded again.
        SoundHandle::Instance* prepared = m_PreparedSound;
        // Cleared as the sound is handed to the manager, so the destructor won't delete it.
        // Without a manager the pointer is kept, and the destructor does delete it.
        m_PreparedSound = nullptr;
        m_Sound = manager->IntegrateFMODSound(prepared, m_Resource, GetStreamFlags(), m_SubsoundIndex,
            SoundHandle::kLoadStateLoadingContainer);
    }
    else if (m_PreloadAudioData && m_LoadType != kStreaming)
        Reload();
}

void AudioClip::CleanupBeforeDestroy()
{
    // The sound may have been created from the download, so it is released before the download is
    // deleted; the base class clean-up comes last.
    UnloadSound();
    DestroyStreamSource();
    Super::CleanupBeforeDestroy();
}

// The record's mere existence changes behaviour, for instance in GetFrequency and CallbackClip,
// and it stays until the destructor. Create it only for clips that are fed from elsewhere.
AudioClip::StreamRecord& AudioClip::EnsureStreamRecord()
{
    if (!m_StreamRecord)
        m_StreamRecord = VORNA_NEW(StreamRecord, kMemAudio)();
    return *m_StreamRecord;
}

bool AudioClip::InitStream(IWWWStream* stream, const char* url, void* movie, bool streamFlag, bool compressed,
    int32_t audioType)
{
    if (IsAudioDisabled())
        return false;
    StreamRecord& record = EnsureStreamRecord();
    if (stream)
    {
        int32_t type = audioType;
        // A type given by the caller wins over the URL. Otherwise the text after the last dot
        // decides: "song.ogg" gives 14, but "song.ogg?x=1" looks up "ogg?x=1", finds nothing and
        // ends in the error below.
        if (type == 0 && url)
        {
            const char* dot = std::strrchr(url, '.');
            type = dot ? GetAudioTypeFromExtension(dot + 1) : 0;
        }
        if (type == 0)
        {
            const core::string text =
                FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.", url ? url : "");
            LogMessage(text.c_str(), 0, kAudioClipSourcePath, __LINE__, kLogModeError, GetInstanceID());
            return false;
        }
        if (IsTrackerAudioType(type) && streamFlag)
        {
            LogMessage("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
                       "can play.",
                0, kAudioClipSourcePath, __LINE__, kLogModeError, GetInstanceID());
            return false;
        }
        // Only now, with both refusals behind, is the earlier download deleted and the new one
        // taken; the early returns above must leave the ownership with the caller.
        DestroyStreamSource();
        record.audioType = type;
        record.streamSource = stream;
        record.streaming = true;
        record.downloadStream = streamFlag;
        record.downloadCompressed = compressed;
        {
            // Even reserving needs the lock, as it can move the buffer while a read callback is
            // copying from it.
            Mutex::AutoLock lock(s_AudioClipQueueMutex.Get());
            record.queue.reserve(0x10000);
        }
        // The result is ignored on purpose of the return value's meaning: a download that is
        // opened only when complete has no sound yet, and the method still reports success.
        Reload();
    }
    // Called with null too, which clears an earlier movie and leaves the download just stored
    // alone. A non-null movie deletes that download and takes its place.
    SetMoviePlayback(movie);
    if (movie)
    {
        record.streaming = true;
        Reload();
    }
    return true;
}

void AudioClip::SetMoviePlayback(void* movie)
{
    if (IsAudioDisabled())
        return;
    StreamRecord& record = EnsureStreamRecord();
    record.movie = movie;
    if (!movie)
        return;
    record.streaming = true;
    // Needed because CreateSound looks at the download before the movie, so one left here would be
    // played instead.
    DestroyStreamSource();
    // The queued bytes are read as 22050 Hz mono 16-bit samples, so one second takes 22050 * 2 =
    // 44100 bytes of queue.
    m_Frequency = 22050;
    m_Channels = 1;
    m_BitsPerSample = 16;
    record.audioType = 16;
    record.sampleFormat = FMOD::kFormatPCM16;
    record.loadStatus = 3;
}

void* AudioClip::GetMoviePlayback() const
{
    return IsAudioDisabled() || !m_StreamRecord ? nullptr : m_StreamRecord->movie;
}

// Takes all or nothing: with 3000 bytes queued, a request for 4096 returns false and the 3000 stay
// for the next try. The destination is the address of the caller's buffer pointer; the buffer is
// written and the pointer itself is left unchanged.
bool AudioClip::GetQueuedAudioData(void** destination, unsigned int count)
{
    if (IsAudioDisabled())
        return false;
    if (!m_StreamRecord)
    {
        const core::string text = FormatString("Trying to call %s on non-legacy AudioClip!",
            "bool AudioClip::GetQueuedAudioData(void **, unsigned int)");
        LogMessage(text.c_str(), 0, kAudioClipSourcePath, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    Mutex::AutoLock lock(s_AudioClipQueueMutex.Get());
    dynamic_array<uint8_t>& queue = m_StreamRecord->queue;
    if (queue.size() < count)
        return false;
    std::memcpy(*destination, queue.data(), count);
    // Removed under the same lock as the copy, so no bytes can be delivered twice or appended in
    // between.
    queue.erase(queue.begin(), queue.begin() + count);
    return true;
}

FMOD::Result AudioClip::moviepcmread(FMOD::Sound* sound, void* data, unsigned int dataLength)
{
    AudioClip* clip = CallbackClip(sound, "static FMOD_RESULT AudioClip::moviepcmread(FMOD_SOUND *, void *, unsigned int)");
    if (!clip)
        return FMOD::kErrFileNotFound;
    // Too few bytes are reported as not ready instead of being padded with silence, and nothing is
    // consumed.
    return clip->GetQueuedAudioData(&data, dataLength) ? FMOD::kResultOK : FMOD::kErrNotReady;
}

void AudioClip::QueueAudioData(const void* data, unsigned int count)
{
    if (IsAudioDisabled())
        return;
    // Data may arrive before the clip was set up as a movie or stream, so the record is created on
    // demand. The bytes are copied, and the caller keeps its buffer.
    StreamRecord& record = EnsureStreamRecord();
    Mutex::AutoLock lock(s_AudioClipQueueMutex.Get());
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    record.queue.insert(record.queue.end(), bytes, bytes + count);
}
