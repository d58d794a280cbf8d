#include "Classes/FrameScreenshots.h"

#include "Classes/Displays/DisplaySurfaceGLES.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

bool ParseScreenshotFrames(const char* text, std::vector<uint64_t>& frames)
{
    frames.clear();
    const char* at = text != nullptr ? text : "";
    while (*at != '\0')
    {
        if (*at < '0' || *at > '9')
            break;
        char* end = nullptr;
        const unsigned long long frame = std::strtoull(at, &end, 10);
        frames.push_back(frame);
        at = end;
        if (*at == ',' && at[1] != '\0')
            ++at;
        else if (*at != '\0')
            break;
    }
    if (frames.empty() || *at != '\0')
    {
        frames.clear();
        return false;
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return true;
}

core::string ScreenshotFrameFileName(uint64_t frame)
{
    return FormatString("frame-%05llu.png", (unsigned long long)frame);
}

void FrameScreenshots::ReadCommandLine()
{
    m_Frames.clear();
    m_DrawnBefore = -1;
    if (HasCommandLineArgument("draw-only-screenshots"))
    {
        const core::string lead = GetCommandLineArgumentValue("draw-only-screenshots");
        char* end = nullptr;
        const long long frames = std::strtoll(lead.c_str(), &end, 10);
        if (lead.empty() || *end != '\0' || frames < 0)
            ErrorStringMsg("-draw-only-screenshots expects the count of frames drawn before each picture, got \"%s\"",
                           lead.c_str());
        else
            m_DrawnBefore = frames;
    }
    // Frames asked for as the run goes (AddFrame) go to the folder read now.
    if (!HasCommandLineArgument("screenshot-frames"))
    {
        if (HasCommandLineArgument("screenshot-dir"))
            MakeFolder();
        return;
    }
    const core::string list = GetCommandLineArgumentValue("screenshot-frames");
    if (!ParseScreenshotFrames(list.c_str(), m_Frames))
    {
        ErrorStringMsg("-screenshot-frames expects frame numbers separated by commas (120,900), got \"%s\"", list.c_str());
        return;
    }
    if (!MakeFolder())
        m_Frames.clear();
}

bool FrameScreenshots::MakeFolder()
{
    m_Folder = GetCommandLineArgumentValue("screenshot-dir");
    m_HiddenLayer = GetCommandLineArgumentValue("screenshot-hide-layer");
    if (m_Folder.empty())
        m_Folder = ".";
    // Read before the engine's file system exists, so made through the standard library. Taken
    // absolute against the working folder now: the engine's file system resolves a relative path
    // against the data folder it makes its current folder later, where the pictures would not go.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(m_Folder.c_str(), error);
    if (!error)
        std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
    {
        ErrorStringMsg("-screenshot-dir: the folder \"%s\" could not be made", m_Folder.c_str());
        m_Folder.clear();
        return false;
    }
    m_Folder = folder.string().c_str();
    return true;
}

bool FrameScreenshots::AddFrame(uint64_t tick)
{
    if (m_Folder.empty() && !MakeFolder())
        return false;
    const auto at = std::lower_bound(m_Frames.begin(), m_Frames.end(), tick);
    if (at == m_Frames.end() || *at != tick)
        m_Frames.insert(at, tick);
    return true;
}

void FrameScreenshots::HideLayer()
{
    const TagManager* tags = GetTagManager();
    const int32_t layer = tags != nullptr ? tags->LayerNameToIndex(m_HiddenLayer) : -1;
    if (layer < 0)
    {
        ErrorStringMsg("-screenshot-hide-layer: the build has no layer named \"%s\"", m_HiddenLayer.c_str());
        m_HiddenLayer.clear();
        return;
    }
    RenderManager* cameras = TryGetRenderManager();
    if (cameras == nullptr)
        return;
    for (int32_t id : cameras->GetOnscreenCameras())
        if (auto* camera = dynamic_cast<Camera*>(Object::IDToPointer(id)))
            camera->SetCullingMask(camera->GetCullingMask() & ~(1u << uint32_t(layer)));
}

bool IsFrameDrawnForPictures(const std::vector<uint64_t>& pictures, int64_t drawnBefore, uint64_t tick)
{
    if (drawnBefore < 0)
        return true;
    // The first picture at or after the tick.
    const auto next = std::lower_bound(pictures.begin(), pictures.end(), tick);
    return next != pictures.end() && *next - tick <= uint64_t(drawnBefore);
}

void FrameScreenshots::OnTick(uint64_t tick)
{
    // Set on every frame: a main display made again (a new context) starts drawn.
    if (m_DrawnBefore >= 0)
        DiscardMainDisplayRasterizationGLES(!IsFrameDrawnForPictures(m_Frames, m_DrawnBefore, tick));
    if (!std::binary_search(m_Frames.begin(), m_Frames.end(), tick))
        return;
    // Cameras a scene load brings after the first chosen frame are caught at the next one.
    if (!m_HiddenLayer.empty())
        HideLayer();
    RequestScreenshotAtPath(JoinPath(m_Folder, ScreenshotFrameFileName(tick)), 0);
}
