// The screen quad of the passes that light or reconstruct whole pixels from the depth buffer:
// each corner carries, as its normal, the camera-space point at the given distance through it,
// so the shader rebuilds the view ray of every pixel from the interpolated normal.
#pragma once

#include "Runtime/Math/Rect.h"

class Camera;
class GfxDevice;
struct VertexInputBindings;

// The rectangle in viewport units (0..1), drawn at z 0 under the caller's projection with the
// pass the caller applied.
void DrawLightQuad(GfxDevice& device, const Camera& camera, const VertexInputBindings* pass, const Rectf& rect, float distance);
