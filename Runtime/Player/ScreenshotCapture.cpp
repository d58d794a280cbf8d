#include "Runtime/Player/ScreenshotCapture.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace screenshotcapture
{
struct WriterJob
{
    core::string path;
    Image image;
};

// One writer for the process's life; a new job starts only after the previous one was joined.
Thread& Writer()
{
    static Thread s_Writer;
    return s_Writer;
}

void* WriteJob(void* data)
{
    WriterJob* job = static_cast<WriterJob*>(data);
    // The stored picture has no alpha channel.
    job->image.ReinitIfChanged(job->image.GetWidth(), job->image.GetHeight(), kTexFormatRGB24, kImageBlitConvert);
    dynamic_array<uint8_t> bytes;
    if (!EncodeImageToPNG(job->image, bytes) || !WriteBytesToFile(bytes.data(), bytes.size(), job->path.c_str()))
        ErrorString("Failed to store screen shot");
    VORNA_DELETE(job, kMemDefault);
    return nullptr;
}

bool ReadFrame(GfxDevice& device, int32_t width, int32_t height, ImageView& image)
{
    return device.CaptureScreenshot(0, 0, width, height, image.GetImageData());
}

struct RememberedTexture
{
    int32_t instanceID;
    float mipBias;
};

struct RememberedCamera
{
    int32_t instanceID;
    Rectf viewport;
};

// The camera's own projection moved by a fraction of a pixel: tile (i, h) of n x n samples.
void ShiftProjectionForTile(Camera& camera, int32_t i, int32_t h, int32_t n)
{
    camera.ResetProjectionMatrix();
    const Rectf pixels = camera.GetTargetPixelRect();
    float dx = 0.0f, dy = 0.0f;
    GetScreenshotTileOffset(i, h, n, pixels.width, pixels.height, dx, dy);
    Matrix4x4f projection = camera.GetProjectionMatrix();
    if (camera.GetOrthographic())
    {
        projection.Get(0, 3) -= dx;
        projection.Get(1, 3) -= dy;
    }
    else
    {
        projection.Get(0, 2) += dx;
        projection.Get(1, 2) += dy;
    }
    camera.SetProjectionMatrix(projection);
}

// The super-sized capture: n x n renders, each shifted by a sub-pixel and read into the tile,
// interleaved into the large image. Sharper mips and full anisotropy while it runs.
bool CaptureSuperSized(GfxDevice& device, int32_t width, int32_t height, int32_t n, Image& large)
{
    large = Image(width * n, height * n, kTexFormatRGBA32);
    Image tile(width, height, kTexFormatRGBA32);
    const bool srgb = device.GetSRGBWrite();

    RenderManager* renderManager = TryGetRenderManager();
    dynamic_array<RememberedCamera> cameras;
    if (renderManager != nullptr)
        for (int32_t instanceID : renderManager->GetOnscreenCameras())
            if (Camera* camera = static_cast<Camera*>(Object::IDToPointer(instanceID)))
                cameras.push_back(RememberedCamera{instanceID, camera->GetNormalizedViewportRect()});

    dynamic_array<Object*> textures;
    Object::FindObjectsOfType(Texture::kClassID, textures, false);
    dynamic_array<RememberedTexture> remembered;
    const float bias = 1.0f + std::log2((float)n);
    for (Object* object : textures)
    {
        Texture* texture = static_cast<Texture*>(object);
        remembered.push_back(RememberedTexture{texture->GetInstanceID(), texture->GetSettings().m_MipBias});
        if (texture->HasMipChain() && texture->GetDimension() == kTexDim2D)
            texture->GetSettings().m_MipBias -= bias;
        texture->PushSamplingSettings();
    }
    int32_t anisoMin = 0, anisoMax = 0;
    Texture::GetGlobalAnisoLimits(anisoMin, anisoMax);
    Texture::SetGlobalAnisoLimits(16, 16);

    for (int32_t h = 0; h < n; ++h)
        for (int32_t i = 0; i < n; ++i)
        {
            for (const RememberedCamera& entry : cameras)
                if (Camera* camera = static_cast<Camera*>(Object::IDToPointer(entry.instanceID)))
                    ShiftProjectionForTile(*camera, i, h, n);
            InvokeCanvasBatchingHooks();
            InvokeCanvasCameraHooks();
            if (renderManager != nullptr)
                renderManager->RenderCameras(0);
            device.SetSRGBWrite(false);
            InvokeIMGUIRenderHook(0);
            device.SetSRGBWrite(srgb);
            InvokeCanvasOverlayHook(0);
            ReadFrame(device, width, height, tile);
            InterleaveScreenshotTile(tile, i, h, n, large);
        }

    Texture::SetGlobalAnisoLimits(anisoMin, anisoMax);
    for (const RememberedTexture& entry : remembered)
        if (Texture* texture = static_cast<Texture*>(Object::IDToPointer(entry.instanceID)))
        {
            texture->GetSettings().m_MipBias = entry.mipBias;
            texture->PushSamplingSettings();
        }
    for (const RememberedCamera& entry : cameras)
        if (Camera* camera = static_cast<Camera*>(Object::IDToPointer(entry.instanceID)))
        {
            camera->SetNormalizedViewportRect(entry.viewport);
            camera->ResetProjectionMatrix();
        }
    device.SetSRGBWrite(srgb);
    return true;
}
}

void GetScreenshotTileOffset(int32_t i, int32_t h, int32_t n, float width, float height, float& dx, float& dy)
{
    dx = ((float)i / (float)n - 0.5f) / (width * 0.5f);
    dy = ((float)h / (float)n - 0.5f) / (height * 0.5f);
}

void InterleaveScreenshotTile(const ImageView& tile, int32_t i, int32_t h, int32_t n, ImageView& large)
{
    for (int32_t r = 0; r < tile.GetHeight(); ++r)
    {
        const uint8_t* from = tile.GetRowPtr(r);
        uint8_t* to = large.GetRowPtr(r * n + h) + (size_t)i * 4;
        for (int32_t k = 0; k < tile.GetWidth(); ++k)
            std::memcpy(to + (size_t)k * n * 4, from + (size_t)k * 4, 4);
    }
}

void CaptureScreenshotIfRequested()
{
    PendingScreenshotRequest& request = GetPendingScreenshotRequest();
    if (request.path == nullptr)
        return;
    const ScreenManager* screen = GetScreenManagerInstance();
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    const int32_t width = screen != nullptr ? screen->GetWidth() : 0;
    const int32_t height = screen != nullptr ? screen->GetHeight() : 0;
    const int32_t n = request.superSize;
    Image image;
    bool captured = false;
    if (device != nullptr && width > 0 && height > 0)
    {
        if (n < 2)
        {
            image = Image(width, height, kTexFormatRGBA32);
            captured = screenshotcapture::ReadFrame(*device, width, height, image);
        }
        else
            captured = screenshotcapture::CaptureSuperSized(*device, width, height, n, image);
    }
    if (captured)
    {
        screenshotcapture::WriterJob* job = VORNA_NEW(screenshotcapture::WriterJob, kMemDefault)();
        job->path = request.path;
        job->image = std::move(image);
        Thread& writer = screenshotcapture::Writer();
        writer.WaitForExit(false);
        writer.Run(&screenshotcapture::WriteJob, job);
    }
    else
        ErrorString("Failed to capture screen shot");
    ClearScreenshotRequest();
}

void WaitForScreenshotWriter()
{
    screenshotcapture::Writer().WaitForExit(true);
}
