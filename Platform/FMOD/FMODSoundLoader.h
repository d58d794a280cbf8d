#pragma once

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace FMOD
{
class SoundDecoder;
class SoundReader;

// What an open produced, handed to the sound in one step.
struct SoundContents
{
    int32_t type = kSoundTypeUnknown;
    int32_t format = kFormatPCMFloat;
    int32_t channels = 0;
    int32_t rate = 0;
    uint64_t lengthFrames = 0;
    std::vector<float> frames;
    SoundDecoder* decoder = nullptr; // streams
    // Frames a stream may decode ahead of the mixer (0: the system's stream buffer size).
    uint32_t readAheadFrames = 0;
};

// One open: a block of memory is copied into its reader at once; a file is opened by whoever
// carries out the open.
struct SoundOpenRequest
{
    Sound* sound = nullptr;
    uint32_t mode = 0;
    SoundReader* reader = nullptr;
    std::string fileName;
    // With the sound's own file callbacks the name is theirs to interpret: kept as given.
    const char* userFileName = nullptr;
    uint32_t fileOffset = 0;
    uint32_t fileLength = 0;
    int32_t suggestedType = kSoundTypeUnknown;
    bool hasExInfo = false;
    CreateSoundExInfo exInfo;
};

// Reads, detects and (for samples) decodes; the request's reader passes to the contents' decoder.
Result OpenSoundContents(System* system, SoundOpenRequest& request, SoundContents* contents);

// The loader thread: carries out non-blocking opens in order and keeps the streams' read-ahead
// buffers filled when the mixer asks.
class SoundLoader
{
public:
    explicit SoundLoader(System* system);
    ~SoundLoader();

    void Queue(const SoundOpenRequest& request);
    // The mixer found a stream's buffer running low.
    void WakeForStreams();
    // Drops the sound's queued open and waits while the thread works on it.
    void Forget(Sound* sound);
    // Tests and benchmarks: while held, no queued open starts and no stream is filled.
    void Hold(bool hold);
    // Tests: returns once every queued open has finished (the loader must not be held).
    void WaitUntilIdle();

private:
    static void* Entry(void* self);
    void Run();
    bool TakeRequest(SoundOpenRequest* request);
    void FillStreams();
    void Finish(SoundOpenRequest& request);

    System* m_System;
    Thread m_Thread;
    Semaphore m_Wake;
    std::mutex m_Lock;
    std::deque<SoundOpenRequest> m_Requests;
    Sound* m_Busy = nullptr;
    bool m_Held = false;
    std::atomic<bool> m_Quit{false};
};
} // namespace FMOD
