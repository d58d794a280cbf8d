// The video-to-texture plug-in the stock video-texture script calls: one process-wide player,
// made on the first play, that plays to a texture once ready (at full volume), and six C entries.
// A path with "://" is a URL (only file and https ones open); any other is a file in the
// application bundle's folder, refused when absolute or holding a ".." segment.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Video/VideoPlayer.h"

class VideoPlayerScripting final : public VideoPlayerDelegate
{
public:
    // Made on first use.
    static VideoPlayerScripting& Instance();
    // Tests: the player dropped, as before the first play.
    static void ResetForTests();

    // Null before the first play.
    const std::shared_ptr<VideoPlayer>& GetPlayer() const { return m_Player; }
    void PlayVideo(const MediaURL& url);

    void OnPlayerReady() override;
    void OnPlayerDidFinishPlayingVideo() override {}
    // The player stays not ready; the error was printed.
    void OnPlayerError(const MediaError*) override {}

private:
    std::shared_ptr<VideoPlayer> m_Player;
};

// The six entries as the internal calls of the game's VideoTexturePlayer.
void RegisterVideoTexturePlayerCalls();

// The URL of a script's path; empty (an error logged) for a refused one.
MediaURL ResolveVideoPlayerPath(const char* path);

extern "C"
{
bool VideoPlayerCanPlayToTexture(const char* path);
bool VideoPlayerIsReady();
float VideoPlayerGetDuration();
void VideoPlayerGetVideoSize(int32_t* width, int32_t* height);
intptr_t VideoPlayerGetFrameTexture();
void VideoPlayerPlay(const char* path);
}
