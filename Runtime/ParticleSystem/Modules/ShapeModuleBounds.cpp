// How far a shape's particles can reach: the box the shape emits from, widened along the
// directions it emits in by the distances the particles travel.
#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

// Builds an axis-aligned box in two steps. The first switch finds the box the particles start in,
// and the second finds the lowest and highest direction component they can leave with on each
// axis. The final loop combines the two with d0 and d1. Mesh codes take their start box from
// m_MeshState.bounds, so ResolveMesh has to run first for them; without a mesh that box is a point
// at the origin.
void ShapeModule::CalculateBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& shapeScale, float d0, float d1) const
{
    const float r = m_Radius;
    const float angle = m_Angle * 3.14159265f / 180.0f;
    const float sine = std::sin(angle);
    Vector3f lo(-r, -r, -r);
    Vector3f hi(r, r, r);
    switch (m_Type)
    {
        case kParticleShapeHemiSphere:
        case kParticleShapeHemiSphereShell: lo.z = 0.0f; break;
        case kParticleShapeCone:
        // The particles start on the flat base, so the box has no depth here; the cone's height
        // comes from the direction range below.
        case kParticleShapeConeShell: lo.z = hi.z = 0.0f; break;
        case kParticleShapeBox:
            hi = Vector3f(0.5f * m_BoxX, 0.5f * m_BoxY, 0.5f * m_BoxZ);
            lo = Vector3f(-hi.x, -hi.y, -hi.z);
            break;
        case kParticleShapeConeVolume:
        case kParticleShapeConeVolumeShell:
        {
            // The far end is wider than the base by the sideways part of the length. Radius 1,
            // length 5 and angle 30 degrees give a reach of 1 + 5 * 0.5 = 3.5 and a depth of about
            // 4.33.
            const float reach = r + m_Length * sine;
            lo = Vector3f(-reach, -reach, 0.0f);
            hi = Vector3f(reach, reach, m_Length * std::cos(angle));
            break;
        }
        case kParticleShapeCircle:
        // The circle is flat, so z gets a small thickness of 0.1 to each side. It is set before
        // scaling and therefore scales too.
        case kParticleShapeCircleEdge: lo.z = -0.1f, hi.z = 0.1f; break;
        case kParticleShapeSingleSidedEdge:
            lo.y = lo.z = -0.1f;
            hi.y = hi.z = 0.1f;
            break;
        case kParticleShapeMesh:
        case kParticleShapeMeshRenderer:
        case kParticleShapeSkinnedMeshRenderer:
        {
            const AABB& bounds = m_MeshState.bounds;
            lo = bounds.m_Center - bounds.m_Extent;
            hi = bounds.m_Center + bounds.m_Extent;
            break;
        }
        default: break;
    }
    // Scaling comes before the travel is added, so d0 and d1 count in unscaled units.
    lo = Vector3f(lo.x * shapeScale.x, lo.y * shapeScale.y, lo.z * shapeScale.z);
    hi = Vector3f(hi.x * shapeScale.x, hi.y * shapeScale.y, hi.z * shapeScale.z);

    // The directions the shape emits in.
    Vector3f dirLo(-1.0f, -1.0f, -1.0f);
    Vector3f dirHi(1.0f, 1.0f, 1.0f);
    const bool cone = m_Type == kParticleShapeCone || m_Type == kParticleShapeConeShell;
    if (m_RandomDirection)
    {
        if (cone)
        {
            dirLo = Vector3f(-sine, -sine, 0.0f);
            dirHi = Vector3f(sine, sine, 1.0f);
        }
        else
        {
            // When every direction is possible, the sign of a distance no longer matters: -3
            // reaches as far as 3.
            d0 = std::fabs(d0);
            d1 = std::fabs(d1);
        }
    }
    else
    {
        switch (m_Type)
        {
            case kParticleShapeHemiSphere:
            case kParticleShapeHemiSphereShell: dirLo.z = 0.0f; break;
            case kParticleShapeCone:
            case kParticleShapeConeShell:
            case kParticleShapeConeVolume:
            case kParticleShapeConeVolumeShell:
                dirLo = Vector3f(-sine, -sine, 0.0f);
                dirHi = Vector3f(sine, sine, 1.0f);
                break;
            case kParticleShapeBox:
                dirLo = Vector3f(0.0f, 0.0f, 0.0f);
                dirHi = Vector3f(0.0f, 0.0f, 1.0f);
                break;
            case kParticleShapeSingleSidedEdge:
                dirLo = Vector3f(0.0f, 0.0f, 0.0f);
                dirHi = Vector3f(0.0f, 1.0f, 0.0f);
                break;
            default: break;
        }
    }
    // The result replaces the box passed in: it already holds the travel along the directions.
    for (int axis = 0; axis < 3; ++axis)
    {
        // The bare lo and hi stay among the candidates so that the start box is covered even when
        // travel adds nothing. A box 1 deep with d0 = 0 and d1 = 5 runs from -0.5 to 0.5 + 5 = 5.5
        // in z.
        boxMin[axis] = std::min({lo[axis], lo[axis] + dirLo[axis] * d1, dirLo[axis] * d0, dirHi[axis] * d0});
        boxMax[axis] = std::max({hi[axis], hi[axis] + dirHi[axis] * d1, dirLo[axis] * d0, dirHi[axis] * d0});
    }
}
