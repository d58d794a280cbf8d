/*
 * Sends one immediate-mode quad whose corners each carry their own view ray.
 */
#include "Runtime/Camera/RenderLoops/DrawLightQuad.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void DrawLightQuad(GfxDevice& device, const Camera& camera, const VertexInputBindings* pass, const Rectf& rect, float distance)
{
    device.ImmediateStart(GfxPrimitiveType::Quads, pass);
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // The corners run around the rectangle's edge, as a quad primitive needs; a row-by-row order
    // would cross over itself.
    const float corners[4][2] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    for (const float(&corner)[2] : corners)
    {
        const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], distance));
        // The normal has to precede the vertex it belongs to.
        device.ImmediateSetNormal(ray.x, ray.y, ray.z);
        device.ImmediateAddVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateFinish();
}
