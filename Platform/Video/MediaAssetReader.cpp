/*
 * Decodes a movie's video on a worker thread and hands the frames to the caller through a small
 * bounded queue. The order of calls is Create on a loaded asset, SetTimeRange, AddOutput,
 * StartReading, then repeated CopyNextSampleBuffer on the output. Decode fills the queue and Next
 * drains it; both sleep on one condition variable, which Stop also signals. The queue, the status
 * and the two flags are shared between the threads under the mutex.
 */
#include "Platform/Video/MediaAssetReader.h"

extern "C"
{
#include <libavutil/frame.h>
}

#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/MediaDemuxer.h"

std::shared_ptr<MediaSampleBuffer> MediaAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // The link is null before AddOutput and again once the reader is destroyed.
    return m_Reader != nullptr ? m_Reader->Next() : nullptr;
}

std::unique_ptr<MediaAssetReader> MediaAssetReader::Create(const std::shared_ptr<MediaAsset>& asset, MediaError& error)
{
    if (!asset || asset->StatusOfValue("tracks", &error) != MediaKeyStatus::Loaded)
    {
        // StatusOfValue fills the error only for a failed key, so a null asset or a load not yet
        // finished gets its text here.
        if (error.description.empty())
            error.description = "The movie's tracks are not loaded";
        return nullptr;
    }
    std::unique_ptr<MediaAssetReader> reader(new MediaAssetReader());
    reader->m_Asset = asset;
    return reader;
}

MediaAssetReader::~MediaAssetReader()
{
    // The worker uses this object's members, so it must be joined before they are destroyed.
    Stop();
    // The output belongs to the caller and must outlive the reader. Clearing its link lets it
    // return null instead of reaching a destroyed reader.
    if (m_Output != nullptr)
        m_Output->m_Reader = nullptr;
}

void MediaAssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    // Decode reads the range once as it begins, without the lock, so it has to be set before
    // StartReading.
    m_Start = start;
    m_Duration = duration;
}

bool MediaAssetReader::CanAddOutput(const MediaAssetReaderTrackOutput& output) const
{
    if (m_Output != nullptr || m_Status != MediaReaderStatus::Unknown || !output.GetTrack().isVideo || output.m_Reader != nullptr)
        return false;
    for (const MediaTrack& track : m_Asset->GetTracks(true))
        if (track.trackID == output.GetTrack().trackID)
            return true;
    return false;
}

void MediaAssetReader::AddOutput(MediaAssetReaderTrackOutput& output)
{
    if (!CanAddOutput(output))
        return;
    m_Output = &output;
    output.m_Reader = this;
}

bool MediaAssetReader::StartReading()
{
    if (m_Status != MediaReaderStatus::Unknown)
        return m_Status == MediaReaderStatus::Reading;
    if (m_Output == nullptr)
    {
        m_Error = {"The reader has no output", ""};
        m_Status = MediaReaderStatus::Failed;
        return false;
    }
    m_Status = MediaReaderStatus::Reading;
    // Set before the thread exists; otherwise the wait below could see no decoding in progress and
    // return before the worker had begun.
    m_Decoding = true;
    m_Thread = std::thread(&MediaAssetReader::Decode, this);
    // A movie that cannot be decoded fails before the first frame.
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Ends at the first queued frame or when the worker finishes. A range that holds no frames
    // still counts as a successful start.
    m_Changed.wait(lock, [&] { return !m_Frames.empty() || !m_Decoding; });
    return m_Status != MediaReaderStatus::Failed;
}

MediaReaderStatus MediaAssetReader::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

void MediaAssetReader::CancelReading()
{
    // Stop joins the worker, which needs the mutex to finish, so the lock is taken only
    // afterwards. A status of Completed or Failed is kept.
    Stop();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Frames.clear();
    if (m_Status == MediaReaderStatus::Reading || m_Status == MediaReaderStatus::Unknown)
        m_Status = MediaReaderStatus::Cancelled;
}

void MediaAssetReader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Changed under the mutex so that a thread between testing its condition and going to
        // sleep cannot miss the wake-up.
        m_Stop = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

std::shared_ptr<MediaSampleBuffer> MediaAssetReader::Next()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [&] { return !m_Frames.empty() || !m_Decoding || m_Stop; });
    // Frames queued before a failure or the end are still handed out. Only an empty queue turns
    // Reading into Completed; Failed and Cancelled stay.
    if (m_Frames.empty())
    {
        if (m_Status == MediaReaderStatus::Reading)
            m_Status = MediaReaderStatus::Completed;
        return nullptr;
    }
    std::shared_ptr<MediaSampleBuffer> frame = std::move(m_Frames.front());
    m_Frames.pop_front();
    m_Changed.notify_all();
    return frame;
}

void MediaAssetReader::Decode()
{
    MediaError error;
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::Open(m_Asset->GetURL(), error);
    std::unique_ptr<MediaDecoder> decoder = demuxer ? MediaDecoder::Create(*demuxer, demuxer->GetVideoStream(), error) : nullptr;
    const double start = m_Start.Seconds();
    // The range includes its start but not its end: start 2 with duration 3 yields frames from 2
    // up to, but not at, 5 seconds. The value -1 means no end.
    const double end = m_Duration.IsValid() ? start + m_Duration.Seconds() : -1.0;
    if (decoder && start > 0.0)
        demuxer->Seek(demuxer->GetVideoStream(), start);
    const uint32_t compatibility = 0;
    bool failed = !decoder;
    while (decoder)
    {
        AVFrame* frame = nullptr;
        if (!decoder->NextFrame(*demuxer, frame))
            break;
        const MediaTime time = decoder->FrameTime(*demuxer, *frame);
        const double seconds = time.Seconds();
        // A frame without a time cannot be placed on the player's clock.
        if (!time.IsValid() || seconds < start)
            continue;
        if (end >= 0.0 && seconds >= end)
            break;
        std::shared_ptr<MediaSampleBuffer> sample = std::make_shared<MediaSampleBuffer>();
        sample->presentationTime = time;
        sample->imageBuffer = decoder->ConvertToBGRA(*frame, compatibility);
        if (!sample->imageBuffer)
        {
            error = {"A frame of the movie could not be converted", ""};
            failed = true;
            break;
        }
        // Locked only after the conversion, so the caller can take queued frames during the slow
        // work. The worker then waits here while two frames are queued.
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Frames.size() < kFramesAhead || m_Stop; });
        if (m_Stop)
            break;
        m_Frames.push_back(std::move(sample));
        m_Changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Decoding = false;
    if (failed && m_Status == MediaReaderStatus::Reading)
    {
        m_Error = error;
        m_Status = MediaReaderStatus::Failed;
    }
    // Wakes callers waiting in StartReading or Next, since no further frame will come.
    m_Changed.notify_all();
}
