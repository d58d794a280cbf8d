// The device state a render outside the camera loop changes (a camera rendered by a script or into
// a cube's faces, the realtime GI's capture of the sky), saved before and put back after.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class GfxDevice;
struct ShaderPassContext;

struct SavedDeviceState
{
    GfxRectInt viewport;
    GfxRectInt scissor;
    bool scissorEnabled;
    int32_t activeTexture;
    bool sRGBWrite;
    int32_t currentCamera;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
};

void SaveDeviceState(const GfxDevice& device, SavedDeviceState& state);
// The saved camera, when it still exists, becomes current again with its render set-up; then
// the saved target, viewport, scissor and matrices come back.
void RestoreDeviceState(GfxDevice& device, ShaderPassContext& context, const SavedDeviceState& state);
// The world-to-camera matrix at the position looking along cube face 0..5 (+X, -X, +Y, -Y, +Z,
// -Z), its image the way cube faces lie.
Matrix4x4f CubeFaceWorldToCamera(int32_t face, const Vector3f& position);
