// A movie at a URL whose facts load on a thread of its own: "tracks" (the first video track's
// size, every audio track's identifier), "playable" and the duration. Loading completes on the
// loader's thread; the asset stays usable from any thread afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Video/MediaTypes.h"

struct MediaTrack
{
    int32_t trackID = 0;
    bool isVideo = false;
    // Video tracks: the display size.
    MediaSize naturalSize;
};

enum class MediaKeyStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

class MediaAsset : public std::enable_shared_from_this<MediaAsset>
{
public:
    // Null for an empty URL.
    static std::shared_ptr<MediaAsset> Create(const MediaURL& url);
    // Waits for a load in progress.
    ~MediaAsset();

    const MediaURL& GetURL() const { return m_URL; }
    // Loads the keys ("tracks", "playable"; others are unknown keys and fail) on the loader
    // thread, then calls done there.
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> done);
    MediaKeyStatus StatusOfValue(const std::string& key, MediaError* error) const;
    bool IsPlayable() const;
    std::vector<MediaTrack> GetTracks(bool video) const;
    MediaTime GetDuration() const;

private:
    explicit MediaAsset(const MediaURL& url) : m_URL(url) {}
    void Load();

    const MediaURL m_URL;
    mutable std::mutex m_Mutex;
    std::thread m_Loader;
    bool m_Loaded = false;
    bool m_Opened = false;
    MediaError m_Error;
    std::vector<MediaTrack> m_Tracks;
    MediaTime m_Duration;
    std::vector<std::string> m_Keys;
};
