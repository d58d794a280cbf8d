// Both halves of the render parameters: the main thread's (camera, transform, size clamp, sheet
// tiles) and the job's (derived matrices, render modules, quad axes, normals, uniform rotation).
#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSorting.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/Transform/Transform.h"

namespace particleparams
{
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kSmallestNormalFloat = 1.1754944e-38f;

// Catches the infinities and NaN that a division by a zero far distance gives in the size clamp;
// finite values pass unchanged.
float FiniteOr(float value, float replacement)
{
    return std::isfinite(value) ? value : replacement;
}

Vector3f Rotate3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

// A vector no longer than epsilon gives zero instead of a huge or undefined quotient. A NaN length
// fails the comparison and gives zero as well.
Vector3f NormalizeOrZero(const Vector3f& v, float epsilon)
{
    const float length = Magnitude(v);
    return length > epsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The start-rotation curves in use are constants and no rotation module turns the particles.
bool RotationCanBeUniform(const ParticleSharedModules& shared)
{
    if (shared.rotationModule->m_Enabled || shared.rotationBySpeedModule->m_Enabled)
        return false;
    const InitialModule& initial = *shared.initialModule;
    if (!initial.m_Enabled)
        return true;
    // Any mode other than constant counts as varying, even if its values happen to coincide.
    if (initial.m_StartRotation.GetMode() != kMinMaxCurveConstant)
        return false;
    // The X and Y curves matter only with 3D rotation on; otherwise they are ignored, whatever
    // their mode.
    return !initial.m_Rotation3D ||
           (initial.m_StartRotationX.GetMode() == kMinMaxCurveConstant && initial.m_StartRotationY.GetMode() == kMinMaxCurveConstant);
}

// Exact comparison with particle 0, axis by axis, stopping at the first difference. Without 3D
// rotation axis 2 alone is read. Fewer than two particles count as equal, which also keeps index 0
// from being read in empty arrays.
bool AllRotationsEqual(const ParticleArrays& particles)
{
    const size_t count = particles.GetParticleCount();
    if (count < 2)
        return true;
    for (int axis = particles.Has3DRotation() ? 0 : 2; axis < 3; ++axis)
    {
        const float first = particles.rotation[axis][0];
        for (size_t i = 1; i < count; ++i)
            if (particles.rotation[axis][i] != first)
                return false;
    }
    return true;
}
} // namespace particleparams

// Fills one pair and leaves the other at 0. In perspective the limit grows with distance: size
// 0.5, far width 200 and far distance 1000 give a slope of 0.5 * -200 / 1000 = -0.1, which at
// camera-space z = -10 makes 1. The minus sign is there because z is negative in front of the
// camera.
ParticleSizeClamp ComputeParticleSizeClamp(bool orthographic, float farWidth, float farClip, float minSize, float maxSize)
{
    using namespace particleparams;
    ParticleSizeClamp clamp;
    if (orthographic)
    {
        clamp.minOffset = FiniteOr(minSize * farWidth, kLargestFloat);
        clamp.maxOffset = FiniteOr(maxSize * farWidth, kSmallestNormalFloat);
    }
    else
    {
        clamp.minSlope = FiniteOr(minSize * -farWidth / farClip, kLargestFloat);
        clamp.maxSlope = FiniteOr(maxSize * -farWidth / farClip, kSmallestNormalFloat);
    }
    return clamp;
}

void ParticleSystemRenderer::FillRenderParams(ParticleSystem& system, const Camera& camera, const Matrix4x4f& worldToCamera,
                                              ParticleRenderParams& params, float farWidth) const
{
    // Done before the job runs, because it changes which arrays the particles have; the sort swaps
    // the axis arrays only when they are in use.
    if (m_RenderMode == kParticleRenderMesh && !system.GetParticles().HasRotationAxis())
        system.GetParticles().EnableRotationAxis();
    Transform* transform = system.GetGameObject().GetTransform<Transform>();
    Matrix4x4f rotation;
    if (transform != nullptr)
    {
        // Keep this ahead of the reads of localToWorld and emitterScale below. Without a
        // transform, rotation keeps its default-constructed value.
        system.UpdateTransform(*transform);
        QuaternionToMatrix(transform->GetRotation(), rotation);
    }
    const PlaybackState& state = system.GetState();
    params.simulationToWorld = system.GetSettings().moveWithTransform ? state.localToWorld : Matrix4x4f();
    // The depth row is built from the camera's own matrix, while params.worldToCamera takes the
    // caller's argument, so the two need not agree.
    Matrix4x4f depth = camera.GetWorldToCameraMatrix();
    depth.Multiply(params.simulationToWorld);
    for (int column = 0; column < 4; ++column)
        params.depthRow[column] = depth.Get(2, column);
    const ParticleSizeClamp clamp =
        ComputeParticleSizeClamp(camera.GetOrthographic(), farWidth, camera.GetFarClipPlane(), m_MinParticleSize, m_MaxParticleSize);
    params.minSizeSlope = clamp.minSlope;
    params.maxSizeSlope = clamp.maxSlope;
    params.minSizeOffset = clamp.minOffset;
    params.maxSizeOffset = clamp.maxOffset;
    params.worldToCamera = worldToCamera;
    params.emitterRotation = rotation;
    // Still in world space here; PrepareParams turns it into camera space.
    params.cameraVelocity = camera.GetVelocity();
    params.emitterScale = state.emitterScale;
    const auto [tilesX, tilesY] = system.GetNumTextureSheetTiles();
    // Two 14-bit counts share the word: 4 by 2 tiles give 4 | 2 << 14 = 32772. Bits 28 and up stay
    // clear for the channel mask the job adds.
    params.textureSheetInfo = (uint32_t(tilesX) & kParticleSheetTilesMask) | (uint32_t(tilesY) & kParticleSheetTilesMask) << kParticleSheetTilesYShift;
}

// Needs the fields FillRenderParams wrote and must run once per fill, since it rotates
// cameraVelocity in place.
void ParticleGeometryJob::PrepareParams()
{
    using namespace particleparams;
    ParticleRenderParams& p = params;
    p.simulationToCamera = p.worldToCamera;
    p.simulationToCamera.Multiply(p.simulationToWorld);
    // Squaring ignores the determinant's sign, so mirrored cameras pass; a magnitude below about
    // 3e-13 counts as singular. The zero matrix then makes normalBase zero too.
    if (p.worldToCamera.GetDeterminant() * p.worldToCamera.GetDeterminant() < 1e-25 || !p.worldToCamera.InvertAffine(p.cameraToWorld))
        p.cameraToWorld.SetZero();
    p.cameraVelocity = Rotate3x3(p.worldToCamera, p.cameraVelocity);
    Matrix4x4f cameraToSimulation;
    // Sorting comes before the render modules so that the per-particle render data is produced in
    // the final order. If the matrix has no inverse, the particles keep their order.
    if (settings.sortMode != kParticleSortNone && p.simulationToCamera.InvertAffine(cameraToSimulation))
        SortParticles(p.simulationToCamera, cameraToSimulation, *shared.particles, settings.sortMode);
    ApplyParticleRenderModules(shared, *shared.particles, renderData);

    const uint32_t tilesX = p.textureSheetInfo & kParticleSheetTilesMask;
    const uint32_t tilesY = (p.textureSheetInfo >> kParticleSheetTilesYShift) & kParticleSheetTilesMask;
    // For 4 by 2 tiles this gives 8 frames, each 0.25 wide and 0.5 high.
    p.frameCount = float(tilesX * tilesY);
    p.invTilesX = 1.0f / float(tilesX);
    p.invTilesY = 1.0f / float(tilesY);

    // Default axes span the world's horizontal plane; their cross product, (-1, 0, 0) x (0, 0, 1),
    // is (0, 1, 0).
    Vector3f right(-1.0f, 0.0f, 0.0f);
    Vector3f up(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleRenderVertical)
    {
        up = Vector3f(0.0f, 1.0f, 0.0f);
        const Matrix4x4f& w = p.worldToCamera;
        right = NormalizeOrZero(Vector3f(w.Get(2, 2), 0.0f, -w.Get(0, 2)), 1e-5f);
    }
    p.axisRight = Rotate3x3(p.worldToCamera, right);
    p.axisUp = Rotate3x3(p.worldToCamera, up);

    // Keeps both tile counts and drops old channel bits. Without per-particle frames the channel
    // bits stay 0; a mask of 1 sets kParticleSheetChannel0.
    p.textureSheetInfo &= (1u << kParticleSheetChannelShift) - 1u;
    if (renderData.uvFrame != nullptr)
        p.textureSheetInfo |= (uint32_t(shared.uvModule->m_UVChannelMask) & 0xFu) << kParticleSheetChannelShift;

    // Maps 0 to 1 onto 0 to 90 degrees, then splits it between two terms: at 1 the sine keeps the
    // whole base normal and the bend is about 0; at 0 the base vanishes and the bend is full.
    const float a = settings.normalDirection * 90.0f * 0.017453292f;
    Vector3f n(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleRenderHorizontal || settings.renderMode == kParticleRenderVertical)
        n = Rotate3x3(p.worldToCamera, NormalizeOrZero(Cross(p.axisRight, p.axisUp), 1e-5f));
    p.normalBase = Rotate3x3(p.cameraToWorld, n * std::sin(a));
    p.normalBend = std::cos(a) * (settings.renderMode == kParticleRenderBillboard ? 0.70710677f : 1.0f);
    // The settings test comes first and spares the scan over the particles when it fails.
    p.uniformRotation = RotationCanBeUniform(shared) && AllRotationsEqual(*shared.particles);
}
