/*
 * Turns a script's path into a URL and drives one shared movie player from C entries, which the
 * internal calls reach directly or through thin wrappers. A play request resolves the path and
 * starts a load; the player's ready notice then comes back through the delegate and starts texture
 * playback, after which a script can fetch the current frame's texture. Before the first play
 * there is no player, and the entries that query it answer false or zero.
 */
#include "Classes/Video/VideoPlayerScripting.h"

#include <string>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace videoplayerscripting
{
std::unique_ptr<VideoPlayerScripting> s_Instance;

// A bare name may not leave the bundle's folder.
bool IsSafeBundleName(const std::string& name)
{
    // A null path has become empty text by now, so it is refused here too.
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // Walks the segments between slashes: "a/../b" is refused at its second segment, while "a..b"
    // passes as a single segment that is not "..". Capping the end at the text's length keeps a
    // failed find from wrapping the next start round to 0, so the loop ends.
    while (start <= name.size())
    {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}
}

VideoPlayerScripting& VideoPlayerScripting::Instance()
{
    if (!videoplayerscripting::s_Instance)
        videoplayerscripting::s_Instance = std::make_unique<VideoPlayerScripting>();
    return *videoplayerscripting::s_Instance;
}

void VideoPlayerScripting::ResetForTests()
{
    videoplayerscripting::s_Instance.reset();
}

void VideoPlayerScripting::PlayVideo(const MediaURL& url)
{
    // The delegate is set before the first load, so a notice raised during that load is heard.
    // Later plays load into the same player.
    if (!m_Player)
    {
        m_Player = VideoPlayer::Create();
        m_Player->SetDelegate(this);
    }
    m_Player->LoadVideo(url);
}

// m_Player needs no check: this object becomes a delegate only in PlayVideo, once the player
// exists.
void VideoPlayerScripting::OnPlayerReady()
{
    m_Player->PlayToTexture();
    m_Player->SetAudioVolume(1.0f);
}

// With a bundle folder of "/app", "intro.mp4" becomes the file URL of "/app/intro.mp4".
MediaURL ResolveVideoPlayerPath(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    if (text.find("://") != std::string::npos)
        return MediaURL::Parse(text);
    if (!videoplayerscripting::IsSafeBundleName(text))
    {
        ErrorStringMsg("VideoPlayer: \"%s\" is not a file of the application bundle", text.c_str());
        return MediaURL();
    }
    return MediaURL::FileURL(GetBundlePath() + "/" + text);
}

extern "C"
{
bool VideoPlayerCanPlayToTexture(const char* path)
{
    return VideoPlayer::CanPlayToTexture(ResolveVideoPlayerPath(path));
}

bool VideoPlayerIsReady()
{
    // Asking creates the scripting object if need be but not a player, so a query before the first
    // play starts nothing.
    const std::shared_ptr<VideoPlayer>& player = VideoPlayerScripting::Instance().GetPlayer();
    return player && player->ReadyToPlay();
}

float VideoPlayerGetDuration()
{
    const std::shared_ptr<VideoPlayer>& player = VideoPlayerScripting::Instance().GetPlayer();
    return player ? player->DurationSeconds() : 0.0f;
}

void VideoPlayerGetVideoSize(int32_t* width, int32_t* height)
{
    const std::shared_ptr<VideoPlayer>& player = VideoPlayerScripting::Instance().GetPlayer();
    const MediaSize size = player ? player->VideoSize() : MediaSize();
    // Either pointer may be null when the caller wants one side only; the cast drops any fraction.
    if (width != nullptr)
        *width = int32_t(size.width);
    if (height != nullptr)
        *height = int32_t(size.height);
}

intptr_t VideoPlayerGetFrameTexture()
{
    const std::shared_ptr<VideoPlayer>& player = VideoPlayerScripting::Instance().GetPlayer();
    return player ? intptr_t(player->CurFrameTexture()) : 0;
}

void VideoPlayerPlay(const char* path)
{
    const MediaURL url = ResolveVideoPlayerPath(path);
    // A refused path stops here, so a movie already loaded is left alone.
    if (!url.IsEmpty())
        VideoPlayerScripting::Instance().PlayVideo(url);
}
}

namespace videoplayerscripting
{
// Managed text as a UTF-8 C string for the length of the call.
bool CanPlayToTexture(ScriptingStringPtr path)
{
    return VideoPlayerCanPlayToTexture(ICallString::ToUTF8(path).c_str());
}

void Play(ScriptingStringPtr path)
{
    VideoPlayerPlay(ICallString::ToUTF8(path).c_str());
}

void GetVideoSize(int32_t& width, int32_t& height)
{
    VideoPlayerGetVideoSize(&width, &height);
}
}

void RegisterVideoTexturePlayerCalls()
{
    using namespace videoplayerscripting;
    // The cast drops the function's type, so the compiler cannot check it against the script's
    // declaration; a changed signature must be changed on both sides.
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerCanPlayToTexture", reinterpret_cast<const void*>(&CanPlayToTexture));
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerPlay", reinterpret_cast<const void*>(&Play));
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerIsReady", reinterpret_cast<const void*>(&VideoPlayerIsReady));
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerGetDuration", reinterpret_cast<const void*>(&VideoPlayerGetDuration));
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerGetVideoSize", reinterpret_cast<const void*>(&GetVideoSize));
    RegisterInternalCall("VideoTexturePlayer::VideoPlayerGetFrameTexture", reinterpret_cast<const void*>(&VideoPlayerGetFrameTexture));
}
