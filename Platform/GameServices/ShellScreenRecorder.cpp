#include "Platform/GameServices/ShellScreenRecorder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <png.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/DiskSpace.h"
#include "Runtime/Utilities/Logging.h"

namespace shellscreenrecorder
{
constexpr ALCuint kMicrophoneRate = 22050;
// How often the writer takes the microphone's samples while it has no frame to write.
constexpr std::chrono::milliseconds kMicrophonePoll(50);
// Frames written between two looks at the free space.
constexpr size_t kSpaceCheckFrames = 60;

// An RGB PNG at zlib's fastest level with the Sub filter: the writer has to keep up with the
// screen, and the files are the recording's working copy.
bool WriteFastPNG(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < height; ++y)
            png_write_row(png, rgb + size_t(y) * size_t(width) * 3);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

void PutLE(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xFF));
}
}

// The default capture device while a recording with the microphone runs: mono 16-bit samples
// gathered into memory, written as a WAV file when the recording stops.
struct ShellScreenRecorder::Microphone
{
    ALCdevice* device = nullptr;
    std::vector<int16_t> samples;

    bool Open()
    {
        device = alcCaptureOpenDevice(nullptr, shellscreenrecorder::kMicrophoneRate, AL_FORMAT_MONO16, shellscreenrecorder::kMicrophoneRate);
        if (device == nullptr)
            return false;
        alcCaptureStart(device);
        return true;
    }
    void Take()
    {
        if (device == nullptr)
            return;
        ALCint available = 0;
        alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
        if (available <= 0)
            return;
        const size_t at = samples.size();
        samples.resize(at + size_t(available));
        alcCaptureSamples(device, samples.data() + at, available);
    }
    bool WriteWav(const std::string& path)
    {
        Take();
        alcCaptureStop(device);
        alcCaptureCloseDevice(device);
        device = nullptr;
        std::ofstream out(path, std::ios::binary);
        const uint32_t bytes = uint32_t(samples.size() * sizeof(int16_t));
        out.write("RIFF", 4);
        shellscreenrecorder::PutLE(out, 36 + bytes, 4);
        out.write("WAVEfmt ", 8);
        shellscreenrecorder::PutLE(out, 16, 4);
        shellscreenrecorder::PutLE(out, 1, 2);
        shellscreenrecorder::PutLE(out, 1, 2);
        shellscreenrecorder::PutLE(out, shellscreenrecorder::kMicrophoneRate, 4);
        shellscreenrecorder::PutLE(out, shellscreenrecorder::kMicrophoneRate * 2, 4);
        shellscreenrecorder::PutLE(out, 2, 2);
        shellscreenrecorder::PutLE(out, 16, 2);
        out.write("data", 4);
        shellscreenrecorder::PutLE(out, bytes, 4);
        out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
        return bool(out);
    }
    ~Microphone()
    {
        if (device != nullptr)
        {
            alcCaptureStop(device);
            alcCaptureCloseDevice(device);
        }
    }
};

ShellScreenRecorder::ShellScreenRecorder() = default;

ShellScreenRecorder::~ShellScreenRecorder()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

ShellScreenRecorder& ShellScreenRecorder::Shared()
{
    static ShellScreenRecorder s_Recorder;
    return s_Recorder;
}

void ShellScreenRecorder::SetRootFolderForTests(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RootForTests = folder;
}

std::string ShellScreenRecorder::GetRootFolder()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_RootForTests.empty() ? GetCachesPath() + "/Recordings" : m_RootForTests;
}

void ShellScreenRecorder::Post(Job job)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Thread.joinable())
        m_Thread = std::thread([this]() { Run(); });
    m_Jobs.push_back(std::move(job));
    m_Wake.notify_all();
}

void ShellScreenRecorder::StartRecording(bool microphone, StartHandler handler)
{
    Job job;
    job.kind = Job::kStart;
    job.microphone = microphone;
    job.start = std::move(handler);
    Post(std::move(job));
}

void ShellScreenRecorder::StopRecording(StopHandler handler)
{
    Job job;
    job.kind = Job::kStop;
    job.stop = std::move(handler);
    Post(std::move(job));
}

void ShellScreenRecorder::DiscardRecording(DiscardHandler handler)
{
    Job job;
    job.kind = Job::kDiscard;
    job.discard = std::move(handler);
    Post(std::move(job));
}

bool ShellScreenRecorder::SubmitFrame(int32_t width, int32_t height, std::vector<uint8_t> rgba)
{
    if (!m_Recording.load() || width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_QueuedFrames >= kQueueCapacity)
        {
            ++m_Dropped;
            return false;
        }
        ++m_QueuedFrames;
        Job job;
        job.kind = Job::kFrame;
        job.width = width;
        job.height = height;
        job.rgba = std::move(rgba);
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_all();
    return true;
}

bool ShellScreenRecorder::WaitForHandlers(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, std::chrono::duration<double>(seconds), [this]() {
        for (const Job& job : m_Jobs)
            if (job.kind != Job::kFrame)
                return false;
        return !m_Busy;
    });
}

bool ShellScreenRecorder::WaitUntilWritten(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, std::chrono::duration<double>(seconds), [this]() { return m_Jobs.empty() && !m_Busy; });
}

void ShellScreenRecorder::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (true)
    {
        // While the microphone records, its samples are taken between frames too.
        if (m_Microphone != nullptr)
            m_Wake.wait_for(lock, shellscreenrecorder::kMicrophonePoll, [this]() { return m_Stop || !m_Jobs.empty(); });
        else
            m_Wake.wait(lock, [this]() { return m_Stop || !m_Jobs.empty(); });
        if (m_Stop)
            return;
        if (m_Jobs.empty())
        {
            lock.unlock();
            m_Microphone->Take();
            lock.lock();
            continue;
        }
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        if (job.kind == Job::kFrame)
            --m_QueuedFrames;
        m_Busy = true;
        lock.unlock();
        switch (job.kind)
        {
            case Job::kStart: DoStart(job); break;
            case Job::kFrame: DoFrame(job); break;
            case Job::kStop: DoStop(job); break;
            case Job::kDiscard: DoDiscard(job); break;
        }
        lock.lock();
        m_Busy = false;
        m_Idle.notify_all();
    }
}

// Clips a process kept when it ended (the caches folder is the application's to clean): the
// folders of the recorder's own names whose process is gone.
void ShellScreenRecorder::RemoveRecordingsOfEndedProcesses(const std::string& root)
{
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(root, error); !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        unsigned long pid = 0, count = 0;
        char tail = 0;
        if (!it->is_directory() || std::sscanf(name.c_str(), "recording-%lu-%lu%c", &pid, &count, &tail) != 2 || pid == 0 ||
            pid == (unsigned long)getpid())
            continue;
        if (kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}

void ShellScreenRecorder::DoStart(Job& job)
{
    int32_t error = 0;
    if (!IsAvailable())
        error = kScreenRecorderUnavailable;
    else if (m_Recording.load())
        error = kScreenRecorderAlreadyRecording;
    else
    {
        const int32_t free = GetFreeDiskSpace(false);
        const std::string root = GetRootFolder();
        std::error_code failed;
        std::filesystem::create_directories(root, failed);
        if (m_RecordingsMade == 0)
            RemoveRecordingsOfEndedProcesses(root);
        // A generated name: the process and a count, never anything from outside.
        const std::string folder = root + "/recording-" + std::to_string(getpid()) + "-" + std::to_string(++m_RecordingsMade);
        if (free >= 0 && free < kScreenRecorderMinimumFreeMegabytes)
            error = kScreenRecorderLowDiskSpace;
        else if (failed || !std::filesystem::create_directory(folder, failed) || failed || access(folder.c_str(), W_OK) != 0)
            error = kScreenRecorderFolderNotWritable;
        else
        {
            m_Current = std::make_shared<ScreenRecording>();
            m_Current->folder = folder;
            m_Dropped.store(0);
            m_LowSpace = false;
            if (job.microphone)
            {
                auto microphone = std::make_unique<Microphone>();
                if (microphone->Open())
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Microphone = std::move(microphone);
                }
                else
                    LogString("The screen recording has no microphone: no capture device opened; it goes on silent");
            }
            m_Recording.store(true);
        }
    }
    if (job.start)
        job.start(error);
}

void ShellScreenRecorder::DoFrame(Job& job)
{
    if (m_Current == nullptr)
        return;
    // A long recording must not fill the volume: the free space is looked at again now and then,
    // and frames are dropped once it runs low.
    if (m_Current->frames.size() % shellscreenrecorder::kSpaceCheckFrames == 0)
    {
        const int32_t free = GetFreeDiskSpace(false);
        m_LowSpace = free >= 0 && free < kScreenRecorderMinimumFreeMegabytes;
    }
    if (m_LowSpace)
    {
        ++m_Dropped;
        return;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%05zu.png", m_Current->frames.size());
    const std::string path = m_Current->folder + "/" + name;
    // Opaque, as the screen shows it: a frame buffer's alpha is whatever the last draw left.
    const size_t pixels = size_t(job.width) * size_t(job.height);
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        std::memcpy(&rgb[i * 3], &job.rgba[i * 4], 3);
    if (shellscreenrecorder::WriteFastPNG(path, job.width, job.height, rgb.data()))
        m_Current->frames.push_back(path);
    else
        ++m_Dropped;
}

void ShellScreenRecorder::DoStop(Job& job)
{
    if (!m_Recording.load() || m_Current == nullptr)
    {
        if (job.stop)
            job.stop(nullptr, kScreenRecorderNotRecording);
        return;
    }
    m_Recording.store(false);
    // Frames still queued belong to the recording.
    while (true)
    {
        Job frame;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            auto it = std::find_if(m_Jobs.begin(), m_Jobs.end(), [](const Job& j) { return j.kind == Job::kFrame; });
            if (it == m_Jobs.end())
                break;
            frame = std::move(*it);
            m_Jobs.erase(it);
            --m_QueuedFrames;
        }
        DoFrame(frame);
    }
    std::unique_ptr<Microphone> microphone;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        microphone = std::move(m_Microphone);
    }
    if (microphone != nullptr)
    {
        const std::string wav = m_Current->folder + "/audio.wav";
        if (microphone->WriteWav(wav))
            m_Current->audio = wav;
    }
    m_Current->framesPerSecond = m_FrameRate.load();
    m_Current->droppedFrames = m_Dropped.load();
    // The new clip replaces the one kept before, whose files go.
    RemoveLastRecording();
    m_Last = m_Current;
    m_Current.reset();
    if (job.stop)
        job.stop(m_Last, 0);
}

void ShellScreenRecorder::RemoveLastRecording()
{
    if (m_Last == nullptr)
        return;
    // Only the recorder's own folder, under its root.
    const std::string root = GetRootFolder();
    if (m_Last->folder.compare(0, root.size() + 1, root + "/") == 0)
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Last->folder, ignored);
    }
    m_Last.reset();
}

void ShellScreenRecorder::DoDiscard(Job& job)
{
    RemoveLastRecording();
    if (job.discard)
        job.discard();
}
