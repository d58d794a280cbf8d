// Reads an asset's first video track into BGRA pixel buffers in presentation order, over a time
// range: a thread of the reader decodes at most two frames ahead of the caller, who takes them
// one sample buffer at a time. A reader reads once; cancelling stops it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaTypes.h"

class CVPixelBuffer;

// One decoded frame and when it is shown.
struct MediaSampleBuffer
{
    MediaTime presentationTime;
    std::shared_ptr<CVPixelBuffer> imageBuffer;
};

enum class MediaReaderStatus { Unknown = 0, Reading = 1, Completed = 2, Failed = 3, Cancelled = 4 };

class MediaAssetReader;

class MediaAssetReaderTrackOutput
{
public:
    // The frames of the track as 32-bit BGRA pixel buffers.
    explicit MediaAssetReaderTrackOutput(const MediaTrack& track) : m_Track(track) {}
    const MediaTrack& GetTrack() const { return m_Track; }
    // Frames are decoded into buffers of their own either way; kept for the callers that ask.
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopiesSampleData = copies; }
    bool AlwaysCopiesSampleData() const { return m_AlwaysCopiesSampleData; }
    // The next frame, waiting for it to be decoded; null at the end of the range, on a failure,
    // after a cancel and before the reader started.
    std::shared_ptr<MediaSampleBuffer> CopyNextSampleBuffer();

private:
    friend class MediaAssetReader;
    MediaTrack m_Track;
    bool m_AlwaysCopiesSampleData = true;
    MediaAssetReader* m_Reader = nullptr;
};

class MediaAssetReader
{
public:
    enum { kFramesAhead = 2 };

    // Null with the error set when the asset's movie cannot be opened.
    static std::unique_ptr<MediaAssetReader> Create(const std::shared_ptr<MediaAsset>& asset, MediaError& error);
    ~MediaAssetReader();
    MediaAssetReader(const MediaAssetReader&) = delete;
    MediaAssetReader& operator=(const MediaAssetReader&) = delete;

    // Frames shown from start for duration (an invalid duration: to the end).
    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    // One video output of the asset's video track, before reading starts.
    bool CanAddOutput(const MediaAssetReaderTrackOutput& output) const;
    void AddOutput(MediaAssetReaderTrackOutput& output);
    // False (status failed, error set) when the track cannot be decoded or no output was added.
    bool StartReading();
    MediaReaderStatus GetStatus() const;
    const MediaError& GetError() const { return m_Error; }
    void CancelReading();

private:
    friend class MediaAssetReaderTrackOutput;
    MediaAssetReader() = default;
    std::shared_ptr<MediaSampleBuffer> Next();
    void Decode();
    void Stop();

    std::shared_ptr<MediaAsset> m_Asset;
    MediaTime m_Start;
    MediaTime m_Duration;
    MediaAssetReaderTrackOutput* m_Output = nullptr;
    MediaError m_Error;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::shared_ptr<MediaSampleBuffer>> m_Frames;
    MediaReaderStatus m_Status = MediaReaderStatus::Unknown;
    bool m_Decoding = false;
    bool m_Stop = false;
    std::thread m_Thread;
};
