/*
 * Shows a player's current frame as the image of a shell view. Each draw asks the player for a
 * frame and, when it is a new one, converts it and hands the picture to the base view, whose
 * content mode does the fitting.
 */
#include "Classes/Video/VideoPlayer.h"

#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/MediaPlayer.h"

VideoPlayerView::VideoPlayerView(const ShellRect& frame) : ShellView(frame)
{
    SetName("video player view");
    SetUserInteractionEnabled(false);
    // Brings the base view's content mode in line with the default name.
    SetVideoGravity(m_Gravity);
}

VideoPlayerView::~VideoPlayerView()
{
    m_Player.reset();
}

void VideoPlayerView::SetPlayer(std::shared_ptr<MediaPlayer> player)
{
    m_Player = std::move(player);
    // Forgetting the last frame makes the next draw convert whatever the new player gives.
    m_ShownFrame.reset();
    SetImage(nullptr);
}

void VideoPlayerView::SetVideoGravity(const std::string& gravity)
{
    m_Gravity = gravity;
    if (gravity == "AVLayerVideoGravityResizeAspectFill")
        SetContentMode(ShellContentMode::kAspectFill);
    else if (gravity == "AVLayerVideoGravityResize")
        SetContentMode(ShellContentMode::kScaleToFill);
    else
        SetContentMode(ShellContentMode::kAspectFit);
}

void VideoPlayerView::WillDraw()
{
    if (m_Player == nullptr)
        return;
    std::shared_ptr<CVPixelBuffer> frame = m_Player->CopyFrameForView();
    // The same buffer means the same frame, so the copy is skipped. Holding the shown buffer also
    // keeps its address from being reused by a later frame, which would then look unchanged.
    if (frame == nullptr || frame == m_ShownFrame)
        return;
    // The decoder's BGRA rows become the view's RGBA picture: the one copy a software decoder
    // cannot avoid.
    auto image = std::make_shared<ShellImage>();
    image->width = int32_t(frame->GetWidth());
    image->height = int32_t(frame->GetHeight());
    image->scale = 1.0;
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    const uint8_t* from = frame->GetBaseAddress();
    uint8_t* to = image->rgba.data();
    for (size_t i = 0; i < image->rgba.size(); i += 4)
    {
        // Swaps blue and red and forces full opacity: bytes 10, 20, 30, 0 become 30, 20, 10, 255.
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
        to[i + 3] = 255;
    }
    m_ShownFrame = std::move(frame);
    ++m_ShownFrames;
    SetImage(std::move(image));
}

bool VideoPlayerView::IsAnimating() const
{
    return m_Player != nullptr && m_Player->GetRate() != 0.0f;
}
