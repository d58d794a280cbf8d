// Our screen recorder, shaped like the platform's: a recording captures every frame the shell
// presents (handed over as RGBA rows) into opaque PNG files "frame_00000.png"… of a new folder under the
// caches folder, written by a thread of its own whose queue holds 8 frames (frames it cannot
// take are dropped and counted, the presenting thread never waits). With the microphone, the
// default capture device records "audio.wav" beside them when one opens. Start, stop and discard
// answer through handlers run on the writer thread, as the platform's are. Files go only into
// the recorder's own folders, which a discard, the next clip or (for a process that has ended)
// the next process's first recording removes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The recorder's error codes.
constexpr int32_t kScreenRecorderUnavailable = -1;
constexpr int32_t kScreenRecorderAlreadyRecording = -5830;
constexpr int32_t kScreenRecorderNotRecording = -5831;
constexpr int32_t kScreenRecorderFolderNotWritable = -5832;
constexpr int32_t kScreenRecorderLowDiskSpace = -5833;
// Free space a recording needs, in MiB.
constexpr int32_t kScreenRecorderMinimumFreeMegabytes = 64;

// What a stopped recording left: its folder, its frames in order and their rate.
struct ScreenRecording
{
    std::string folder;
    std::vector<std::string> frames;
    double framesPerSecond = 60.0;
    std::string audio;
    uint32_t droppedFrames = 0;
};

class ShellScreenRecorder
{
public:
    using StartHandler = std::function<void(int32_t error)>;
    using StopHandler = std::function<void(std::shared_ptr<const ScreenRecording> recording, int32_t error)>;
    using DiscardHandler = std::function<void()>;
    static constexpr size_t kQueueCapacity = 8;

    ShellScreenRecorder();
    ~ShellScreenRecorder();

    static ShellScreenRecorder& Shared();

    // The host can read its frames back and the switch allows it.
    bool IsAvailable() const { return m_Readback.load() && m_AvailableSwitch.load(); }
    void SetReadbackAvailable(bool available) { m_Readback.store(available); }
    void SetAvailableForTests(bool available) { m_AvailableSwitch.store(available); }
    bool IsRecording() const { return m_Recording.load(); }

    void StartRecording(bool microphone, StartHandler handler);
    // The stopped recording replaces the one kept before (whose folder is removed).
    void StopRecording(StopHandler handler);
    // The last stopped recording's folder is removed.
    void DiscardRecording(DiscardHandler handler);

    // One presented frame, top row first (any thread; never waits): false when not recording or
    // the queue was full (the frame counts as dropped).
    bool SubmitFrame(int32_t width, int32_t height, std::vector<uint8_t> rgba);
    // The presenting side's rate (frames per second) of the clip.
    void SetFrameRate(double framesPerSecond) { m_FrameRate.store(framesPerSecond); }
    uint32_t GetDroppedFrames() const { return m_Dropped.load(); }
    // Waits (bounded) until the thread has run every handler asked for so far.
    bool WaitForHandlers(double seconds);
    // Waits (bounded) until it has also written every frame handed over so far.
    bool WaitUntilWritten(double seconds);
    // Tests: the folder recordings go under (the caches folder unless set).
    void SetRootFolderForTests(const std::string& folder);
    std::string GetRootFolder();

private:
    struct Job
    {
        enum Kind
        {
            kStart,
            kFrame,
            kStop,
            kDiscard
        } kind;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> rgba;
        bool microphone = false;
        StartHandler start;
        StopHandler stop;
        DiscardHandler discard;
    };
    void Post(Job job);
    void Run();
    void DoStart(Job& job);
    void DoFrame(Job& job);
    void DoStop(Job& job);
    void DoDiscard(Job& job);
    void RemoveLastRecording();
    void RemoveRecordingsOfEndedProcesses(const std::string& root);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Job> m_Jobs;
    size_t m_QueuedFrames = 0;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
    std::atomic<bool> m_Recording {false};
    std::atomic<bool> m_Readback {true};
    std::atomic<bool> m_AvailableSwitch {true};
    std::atomic<uint32_t> m_Dropped {0};
    std::atomic<double> m_FrameRate {60.0};
    std::string m_RootForTests;
    // The writer thread's own.
    std::shared_ptr<ScreenRecording> m_Current;
    std::shared_ptr<const ScreenRecording> m_Last;
    uint32_t m_RecordingsMade = 0;
    bool m_LowSpace = false;
    struct Microphone;
    std::unique_ptr<Microphone> m_Microphone;
};
