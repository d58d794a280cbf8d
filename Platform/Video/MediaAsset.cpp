/*
 * Gathers a movie's tracks and duration on a background thread and answers questions about them
 * under a mutex. LoadValuesAsynchronously records the requested keys and starts Load, which opens
 * a temporary demuxer, copies its facts and publishes them together. Callers check StatusOfValue
 * before they rely on the other getters, which return empty or default values until then.
 */
#include "Platform/Video/MediaAsset.h"

#include <algorithm>

#include "Platform/Video/MediaDemuxer.h"

std::shared_ptr<MediaAsset> MediaAsset::Create(const MediaURL& url)
{
    if (url.IsEmpty())
        return nullptr;
    return std::shared_ptr<MediaAsset>(new MediaAsset(url));
}

MediaAsset::~MediaAsset()
{
    // A std::thread that is still joinable when destroyed ends the program, so it must be joined
    // or detached first.
    if (m_Loader.joinable())
    {
        // The last reference may be the loader's own.
        if (m_Loader.get_id() == std::this_thread::get_id())
            m_Loader.detach();
        else
            m_Loader.join();
    }
}

void MediaAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> done)
{
    // Loads are asked for from one thread; an earlier one finishes first.
    if (m_Loader.joinable())
        m_Loader.join();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Keys = keys;
    }
    // The thread's own reference keeps the asset alive until Load and done have returned, even if
    // the caller drops it meanwhile.
    std::shared_ptr<MediaAsset> self = shared_from_this();
    m_Loader = std::thread([self, done = std::move(done)] {
        self->Load();
        if (done)
            done();
    });
}

void MediaAsset::Load()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A later request only replaces the keys: the first result stands, even a failed one, and
        // done is still called.
        if (m_Loaded)
            return;
    }
    MediaError error;
    // Opened without the lock, so status queries are not held up while the movie is read.
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::Open(m_URL, error);
    std::vector<MediaTrack> tracks;
    MediaTime duration;
    if (demuxer)
    {
        if (demuxer->GetVideoStream() >= 0)
            tracks.push_back({demuxer->GetTrackID(demuxer->GetVideoStream()), true, demuxer->GetNaturalSize()});
        if (demuxer->GetAudioStream() >= 0)
            tracks.push_back({demuxer->GetTrackID(demuxer->GetAudioStream()), false, {}});
        duration = demuxer->GetDuration();
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Loaded = true;
    m_Opened = demuxer != nullptr;
    m_Error = error;
    m_Tracks = std::move(tracks);
    m_Duration = duration;
}

MediaKeyStatus MediaAsset::StatusOfValue(const std::string& key, MediaError* error) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Only keys of the latest request count: after a request for "tracks" alone, "playable" stays
    // Unknown.
    if (std::find(m_Keys.begin(), m_Keys.end(), key) == m_Keys.end())
        return MediaKeyStatus::Unknown;
    if (!m_Loaded)
        return MediaKeyStatus::Loading;
    // An unsupported key reports Loading until the load ends, and only then Failed.
    if (key != "tracks" && key != "playable")
    {
        if (error != nullptr)
            *error = {"The movie has no value named " + key, ""};
        return MediaKeyStatus::Failed;
    }
    if (!m_Opened)
    {
        if (error != nullptr)
            *error = m_Error;
        return MediaKeyStatus::Failed;
    }
    return MediaKeyStatus::Loaded;
}

bool MediaAsset::IsPlayable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Opened && !m_Tracks.empty();
}

std::vector<MediaTrack> MediaAsset::GetTracks(bool video) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<MediaTrack> tracks;
    for (const MediaTrack& track : m_Tracks)
        if (track.isVideo == video)
            tracks.push_back(track);
    return tracks;
}

MediaTime MediaAsset::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Duration;
}
