/*
 * Turns halo entries into strip vertices in two steps. CollectHaloBatches filters entries by depth
 * and layer and copies the survivors, with the camera position and colour space, into fixed-size
 * batches. GenerateHaloVertices then needs nothing but a batch: it fades the colour by depth and
 * builds a camera-facing fan around each halo.
 */
#include "Runtime/Camera/Lighting/HaloVertices.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Shaders/ShaderColorSpace.h"

namespace
{
uint8_t SRGBToLinearByte(uint8_t value)
{
    return uint8_t(std::lround(ShaderGammaToLinear(value / 255.0f) * 255.0f));
}

struct FanPoint
{
    // Multiples of s*r and s*u from the halo's position; the centre is marked by rim = false.
    bool rim;
    float right, up, u, v;
};

// The centre alternates with the rim, so each rim, centre, rim run is one triangle and each
// centre, rim, centre run has no area. The rim starts and ends at (-1, 0) to close the loop, and
// the doubled centres at both ends keep the joins to neighbouring halos empty.
const FanPoint kHaloFan[kHaloVerticesPerHalo] = {
    {false, 0, 0, 0.5f, 0.5f}, {false, 0, 0, 0.5f, 0.5f}, {true, -1, 0, 0.0f, 0.5f}, {false, 0, 0, 0.5f, 0.5f},
    {true, -1, -1, 0.0f, 0.0f}, {false, 0, 0, 0.5f, 0.5f}, {true, 0, -1, 0.5f, 0.0f}, {false, 0, 0, 0.5f, 0.5f},
    {true, 1, -1, 1.0f, 0.0f},  {false, 0, 0, 0.5f, 0.5f}, {true, 1, 0, 1.0f, 0.5f},  {false, 0, 0, 0.5f, 0.5f},
    {true, 1, 1, 1.0f, 1.0f},   {false, 0, 0, 0.5f, 0.5f}, {true, 0, 1, 0.5f, 1.0f},  {false, 0, 0, 0.5f, 0.5f},
    {true, -1, 1, 0.0f, 1.0f},  {false, 0, 0, 0.5f, 0.5f}, {true, -1, 0, 0.0f, 0.5f}, {false, 0, 0, 0.5f, 0.5f},
    {false, 0, 0, 0.5f, 0.5f},
};
} // namespace

void CollectHaloBatches(const dynamic_array<HaloEntry>& halos, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                        bool linearColorSpace, dynamic_array<HaloBatch>& batches)
{
    Matrix4x4f cameraToWorld;
    worldToCamera.InvertAffine(cameraToWorld);
    const Vector3f cameraPosition = cameraToWorld.GetPosition();
    for (const HaloEntry& halo : halos)
    {
        const Vector3f& p = halo.position;
        const float depth = worldToCamera.Get(2, 0) * p.x + worldToCamera.Get(2, 1) * p.y + worldToCamera.Get(2, 2) * p.z +
                            worldToCamera.Get(2, 3);
        // Depth is negative in front: a halo of size 2 is skipped at -1.5 and kept at -2.
        // HaloVertexColor relies on this limit for a fade factor that isn't negative.
        if (depth > -halo.size || (halo.layerMask & cullingMask) == 0)
            continue;
        // 130 visible halos fill batches of 64, 64 and 2. A partly filled batch already in the
        // array is continued under its own camera position and colour space, so each camera needs
        // its own array.
        if (batches.empty() || batches.back().count == kHaloBatchSize)
        {
            batches.emplace_back();
            batches.back().cameraPosition = cameraPosition;
            batches.back().linearColorSpace = linearColorSpace;
        }
        HaloBatch& batch = batches.back();
        batch.halos[batch.count++] = HaloBatch::Halo{halo.position, halo.color, halo.size, depth};
    }
}

ColorRGBA32 HaloVertexColor(ColorRGBA32 color, float depth, float size, bool linearColorSpace)
{
    if (depth > -2.0f * size)
    {
        // The factor runs from 1 at depth -size to 256 at -2 * size, where the shift by 8 returns
        // the colour unchanged. At -1.5 * size it is 129, turning a channel of 200 into 100.
        const uint32_t k = uint32_t(std::floor(depth * -255.0f / size - 255.0f + 0.5f)) + 1u;
        color = ColorRGBA32(uint8_t(color.r * k >> 8), uint8_t(color.g * k >> 8), uint8_t(color.b * k >> 8), uint8_t(color.a * k >> 8));
    }
    // The fade works on the stored bytes, so it has to come before this nonlinear conversion;
    // alpha is not converted.
    if (linearColorSpace)
        color = ColorRGBA32(SRGBToLinearByte(color.r), SRGBToLinearByte(color.g), SRGBToLinearByte(color.b), color.a);
    return color;
}

void GenerateHaloVertices(const HaloBatch& batch, HaloVertex* out)
{
    for (uint32_t h = 0; h < batch.count; ++h)
    {
        const HaloBatch::Halo& halo = batch.halos[h];
        const ColorRGBA32 color = HaloVertexColor(halo.color, halo.depth, halo.size, batch.linearColorSpace);
        const Vector3f forward = Normalize(batch.cameraPosition - halo.position);
        Matrix3x3f basis;
        // World up yields no sideways axis when the halo is straight above or below the camera, so
        // a failed basis is retried with world X.
        if (!LookRotationToMatrix(forward, Vector3f(0.0f, 1.0f, 0.0f), &basis))
            LookRotationToMatrix(forward, Vector3f(1.0f, 0.0f, 0.0f), &basis);
        const Vector3f right = basis.GetColumn(0) * halo.size;
        const Vector3f up = basis.GetColumn(1) * halo.size;
        // Forward points from the halo to the camera, so subtracting it sets the centre behind the
        // rim, by about 1 unit for size 3.
        const Vector3f centre = halo.position - forward * (0.333f * halo.size);
        for (const FanPoint& point : kHaloFan)
        {
            const Vector3f position = point.rim ? halo.position + right * point.right + up * point.up : centre;
            *out++ = HaloVertex{position, color, point.u, point.v};
        }
    }
}
