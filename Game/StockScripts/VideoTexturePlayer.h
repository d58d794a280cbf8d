// The script side of the video-to-texture plug-in: whether a movie can play to a texture, starting
// it, its readiness, length and size, and its current frame as an external texture. The plug-in
// has one player for the whole process, so every instance sees the same movie; an instance keeps
// its texture across frames, re-pointed at each frame, and makes a new one when the player is not
// ready or the movie's size changes.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace System
{
class String;
}

class VideoTexturePlayer : public System::Object
{
    VORNA_CLASS(VideoTexturePlayer, System::Object)
public:
    static bool CanPlayToTexture(System::String* url);
    // Nothing when the plug-in cannot play the url to a texture.
    static void Play(System::String* url);
    static bool IsReady();
    static double GetDuration();
    static int32_t GetWidth();
    static int32_t GetHeight();
    // Null while the player has no frame (the kept texture is dropped, not destroyed).
    Managed::Ref<VornaEngine::Texture2D> GetFrameTexture();

    // The plug-in's entries.
    static bool VideoPlayerCanPlayToTexture(System::String* url);
    static void VideoPlayerPlay(System::String* url);
    static bool VideoPlayerIsReady();
    static float VideoPlayerGetDuration();
    static void VideoPlayerGetVideoSize(int32_t& width, int32_t& height);
    static intptr_t VideoPlayerGetFrameTexture();

    Managed::Ref<VornaEngine::Texture2D> frameTexture;
};
