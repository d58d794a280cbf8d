/*
 * Turns float pixel rectangles into integer viewports, and sets the orthographic projections and
 * world clip planes on the device. SetScreenPixelOrtho chains the pieces: it takes the screen
 * rectangle, rounds it into a viewport, then sets a projection over the unrounded rectangle. Some
 * helpers read the bound color surface, the viewport or the matrices back from the device, so
 * those have to be set before the call.
 */
#include "Runtime/Camera/Cameras/CameraUtility.h"

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/FrustumGeometry.h"

namespace
{
// A cast truncates toward zero, so a negative sum is first lowered by almost 1: edge -1.2 gives
// -0.7, then about -1.7, then -1. Edge 2.6 gives 3.1, then 3.
int32_t RoundRectLeft(float edge)
{
    const float v = edge + 0.5f;
    return v < 0.0f ? static_cast<int32_t>(v - 0.99999994f) : static_cast<int32_t>(v);
}

int32_t RoundRectRight(float edge)
{
    const float v = edge + 0.5f;
    return v < 0.0f ? 0 : static_cast<int32_t>(static_cast<uint32_t>(v));
}

bool BoundColorIsBackBuffer(const GfxDevice& device)
{
    // Having no bound color surface counts as drawing to the back buffer.
    const RenderSurfaceBase* color = device.GetBoundColorSurface(0);
    return color == nullptr || color->isBackBuffer != 0;
}
}

RectInt RoundRectToInt(const Rectf& rect)
{
    RectInt out;
    out.x = RoundRectLeft(rect.x);
    out.y = RoundRectLeft(rect.y);
    out.width = RoundRectRight(rect.x + rect.width) - out.x;
    out.height = RoundRectRight(rect.y + rect.height) - out.y;
    return out;
}

Rectf GetCameraOrScreenPixelRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetTargetPixelRect();
    ScreenManager* screen = GetScreenManagerInstance();
    if (screen == nullptr)
        return Rectf();
    return Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight()));
}

void SetOrthoMatrixFromRect(const Rectf& rect, Matrix4x4f& out)
{
    out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, bool backBuffer, Matrix4x4f& matrix)
{
    if (!device.GetCapabilities().usesHalfTexelOffset)
        return;
    float s = backBuffer ? -0.5f : 0.5f;
    if (flip)
        s = -s;
    // In an ortho matrix element (0, 0) is 2 / width, and clip space is 2 wide, so half of the
    // element is half a pixel: width 200 gives 0.01 and a shift of 0.005.
    matrix.Get(0, 3) -= 0.5f * matrix.Get(0, 0);
    matrix.Get(1, 3) -= s * matrix.Get(1, 1);
}

void SetDeviceOrthoForRect(const Rectf& rect, GfxDevice& device, bool identityView, bool flip)
{
    Matrix4x4f projection;
    SetOrthoMatrixFromRect(rect, projection);
    ApplyHalfTexelOffset(device, flip, BoundColorIsBackBuffer(device), projection);
    device.SetProjectionMatrix(projection);
    if (identityView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadFullScreenOrthoMatrix(bool flip, GfxDevice& device, float nearPlane, float farPlane)
{
    float d = 0.0f;
    float e = 0.0f;
    if (device.GetCapabilities().usesHalfTexelOffset && !flip)
    {
        const GfxRectInt viewport = device.GetViewport();
        // An empty viewport keeps the shift at 0 and avoids dividing by zero. A 100 x 50 viewport
        // gives d = 0.005 and e = 0.01.
        if (viewport.width > 0 && viewport.height > 0)
        {
            d = 0.5f / float(viewport.width);
            e = 0.5f / float(viewport.height);
            if (BoundColorIsBackBuffer(device))
                e = -e;
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(d, d + 1.0f, e, e + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void SetScreenPixelOrtho(GfxDevice& device)
{
    const Rectf screen = GetCameraOrScreenPixelRect(nullptr);
    SetDeviceViewport(device, screen);
    SetDeviceOrthoForRect(screen, device, true, false);
}

void SetDeviceViewport(GfxDevice& device, const Rectf& rect)
{
    const RectInt r = RoundRectToInt(rect);
    device.SetViewport(GfxRectInt{r.x, r.y, r.width, r.height});
}

void SetupDeviceViewProjection(GfxDevice& device)
{
    const int32_t firstPlane = BuiltinShaderParams::FindByName("vorna_CameraWorldClipPlanes0");
    if (firstPlane < 0)
        return;
    // Projection times view takes world space to clip space, so the extracted planes are in world
    // space.
    Matrix4x4f viewProjection = device.GetProjectionMatrix();
    viewProjection.Multiply(device.GetViewMatrix());
    Plane planes[kFrustumPlaneCount];
    ExtractFrustumPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Only the first plane's name is looked up, so the six vectors must have consecutive indices.
    for (int i = 0; i < kFrustumPlaneCount; ++i)
        values.vectors[firstPlane + i] = BuiltinVector4{planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance};
}
