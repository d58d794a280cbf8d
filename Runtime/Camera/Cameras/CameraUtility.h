// Rectangle rounding and the device helpers that set viewports and orthographic projections for
// cameras, full-screen passes and screen-space drawing.
#pragma once

#include "Runtime/Camera/Cameras/Camera.h"

class GfxDevice;

// left = x + 0.5 rounded down; right = x + width + 0.5 truncated (negative to 0); the same in y.
RectInt RoundRectToInt(const Rectf& rect);
// The camera's pixel rectangle, or the whole screen without a camera.
Rectf GetCameraOrScreenPixelRect(const Camera* camera);

// Ortho over the rectangle, depth -1..100.
void SetOrthoMatrixFromRect(const Rectf& rect, Matrix4x4f& out);
// Only on devices that ask for half-texel offsets; the back-buffer flag picks the y sign, flip negates it.
void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, bool backBuffer, Matrix4x4f& matrix);
void SetDeviceOrthoForRect(const Rectf& rect, GfxDevice& device, bool identityView, bool flip);
// Ortho over the unit square (half-texel shifted where the device asks for it), identity view.
void LoadFullScreenOrthoMatrix(bool flip, GfxDevice& device, float nearPlane, float farPlane);
// Viewport and ortho over the whole screen, identity view.
void SetScreenPixelOrtho(GfxDevice& device);
void SetDeviceViewport(GfxDevice& device, const Rectf& rect);
// The six world clip planes of the device's view and projection, as the built-in vectors
// "vorna_CameraWorldClipPlanes0" ... "5".
void SetupDeviceViewProjection(GfxDevice& device);
