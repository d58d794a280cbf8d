/*
 * Wraps a native video player's entry points and turns its current frame into an engine texture.
 * Play goes through the capability check first; readiness, length and size are asked of the
 * plug-in anew at each call, and only GetFrameTexture keeps state, in frameTexture. A caller
 * starts a movie and then asks for the texture again for each frame it shows, since that call is
 * what moves the texture on to the newest frame.
 */
#include "Game/StockScripts/VideoTexturePlayer.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

using Managed::InternalCall;

namespace
{
// 32-bit BGRA, bilinear, repeating: the plug-in's frames.
constexpr int32_t kFrameFormat = 14;
constexpr int32_t kBilinear = 1;
constexpr int32_t kRepeat = 0;
}

bool VideoTexturePlayer::CanPlayToTexture(System::String* url)
{
    return VideoPlayerCanPlayToTexture(url);
}

void VideoTexturePlayer::Play(System::String* url)
{
    if (CanPlayToTexture(url))
        VideoPlayerPlay(url);
}

bool VideoTexturePlayer::IsReady()
{
    return VideoPlayerIsReady();
}

// The plug-in's single-precision length widened to double, so it carries no more than float
// accuracy.
double VideoTexturePlayer::GetDuration()
{
    return VideoPlayerGetDuration();
}

int32_t VideoTexturePlayer::GetWidth()
{
    // The plug-in reports both sizes in one call; the zeros stand if it writes nothing, and the
    // other size is dropped.
    int32_t width = 0, height = 0;
    VideoPlayerGetVideoSize(width, height);
    return width;
}

int32_t VideoTexturePlayer::GetHeight()
{
    int32_t width = 0, height = 0;
    VideoPlayerGetVideoSize(width, height);
    return height;
}

Managed::Ref<VornaEngine::Texture2D> VideoTexturePlayer::GetFrameTexture()
{
    // The frame is asked for only once the player is ready; not ready and no frame both end as
    // handle 0.
    const intptr_t handle = IsReady() ? VideoPlayerGetFrameTexture() : 0;
    if (handle == 0)
    {
        frameTexture = nullptr;
        return nullptr;
    }
    // Sizes are read after the handle check, so they belong to a ready player. The null test below
    // comes first, so no size is asked of an empty reference. Going from a 1280 by 720 movie to a
    // 640 by 360 one fails the width test and makes a new texture.
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // A texture of another size would show the new movie's frames stretched and cut: make one of
    // the movie's size.
    if (VornaEngine::Object::OperatorEquals(frameTexture.Get(), nullptr) || frameTexture->GetWidth() != width ||
        frameTexture->GetHeight() != height)
    {
        frameTexture = VornaEngine::Texture2D::CreateFromNativeTexture(width, height, kFrameFormat, false, false, reinterpret_cast<void*>(handle));
        frameTexture->SetFilterMode(kBilinear);
        frameTexture->SetWrapMode(kRepeat);
    }
    // Runs for a kept texture too: the handle may differ from the last call's, and without this an
    // old frame would stay on show.
    frameTexture->UpdateExternalTexture(reinterpret_cast<void*>(handle));
    return frameTexture;
}

bool VideoTexturePlayer::VideoPlayerCanPlayToTexture(System::String* url)
{
    // The static is built at the first call and reused; its text names class, method and parameter
    // types and must agree with them.
    static InternalCall<bool(System::String*)> s_Call("VideoTexturePlayer::VideoPlayerCanPlayToTexture(System.String)");
    return s_Call(url);
}

void VideoTexturePlayer::VideoPlayerPlay(System::String* url)
{
    static InternalCall<void(System::String*)> s_Call("VideoTexturePlayer::VideoPlayerPlay(System.String)");
    s_Call(url);
}

bool VideoTexturePlayer::VideoPlayerIsReady()
{
    static InternalCall<bool()> s_Call("VideoTexturePlayer::VideoPlayerIsReady()");
    return s_Call();
}

float VideoTexturePlayer::VideoPlayerGetDuration()
{
    static InternalCall<float()> s_Call("VideoTexturePlayer::VideoPlayerGetDuration()");
    return s_Call();
}

// Both sizes come back through references, hence the Int32& in the signature text.
void VideoTexturePlayer::VideoPlayerGetVideoSize(int32_t& width, int32_t& height)
{
    static InternalCall<void(int32_t&, int32_t&)> s_Call("VideoTexturePlayer::VideoPlayerGetVideoSize(System.Int32&,System.Int32&)");
    s_Call(width, height);
}

intptr_t VideoTexturePlayer::VideoPlayerGetFrameTexture()
{
    static InternalCall<intptr_t()> s_Call("VideoTexturePlayer::VideoPlayerGetFrameTexture()");
    return s_Call();
}

VORNA_CLASS_BEGIN(VideoTexturePlayer, "", "VideoTexturePlayer", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(frameTexture);
    VORNA_METHOD(CanPlayToTexture);
    VORNA_METHOD(Play);
    VORNA_METHOD(IsReady);
    VORNA_METHOD(GetDuration);
    VORNA_METHOD(GetWidth);
    VORNA_METHOD(GetHeight);
    VORNA_METHOD(GetFrameTexture);
    // The plug-in's entries are registered private, though they are public members in C++.
    VORNA_METHOD(VideoPlayerCanPlayToTexture).Private();
    VORNA_METHOD(VideoPlayerPlay).Private();
    VORNA_METHOD(VideoPlayerIsReady).Private();
    VORNA_METHOD(VideoPlayerGetDuration).Private();
    VORNA_METHOD(VideoPlayerGetVideoSize).Private();
    VORNA_METHOD(VideoPlayerGetFrameTexture).Private();
VORNA_CLASS_END
