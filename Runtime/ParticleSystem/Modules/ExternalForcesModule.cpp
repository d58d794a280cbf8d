/*
 * Changes particle velocities by the pull or push of wind zones. The calls have a fixed order:
 * PrepareWind allocates the sample buffer, SampleWindZones fills it from the zone list, Update
 * applies it to a range of particles, and ReleaseWind frees it. The buffer, its count and the wind
 * time live in the PlaybackState, which links these steps. Update never looks at the zones
 * themselves.
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/AABB.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/WindZoneList.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Transform/Transform.h"

namespace externalforces
{
// Whether the sphere touches the box (centre, extents).
bool SphereTouchesBox(const Vector3f& center, float radius, const Vector3f& boxCenter, const Vector3f& extents)
{
    // Sums the squared distance from the sphere's centre to the nearest point of the box. An axis
    // on which the centre lies within the extents adds 0. With the centre 5 away on x and an
    // extent of 3, the distance is 2, so a radius of 2 or more touches.
    float distance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = std::max(std::fabs(center[axis] - boxCenter[axis]) - extents[axis], 0.0f);
        distance += d * d;
    }
    return distance <= radius * radius;
}
} // namespace externalforces

void ExternalForcesModule::PrepareWind(const PlaybackSettings&, PlaybackState& state, float windTime)
{
    // Frees samples left from an earlier call, whose pointer would otherwise be overwritten.
    ReleaseWind(state);
    size_t count = 0;
    // The list is circular and its head is no zone, so the walk ends on returning to the head.
    ListElement& zones = GetWindZoneList();
    for (ListElement* element = zones.next; element != &zones; element = element->next)
        ++count;
    state.windTime = windTime;
    // Without zones the buffer stays null and the count 0, and the sampling and update loops run
    // zero times.
    if (count == 0)
        return;
    state.windSamples = static_cast<WindSample*>(VORNA_MALLOC(kMemTempJobAlloc, count * sizeof(WindSample)));
    state.windSampleCount = count;
}

void ExternalForcesModule::SampleWindZones(const PlaybackSettings&, PlaybackState& state)
{
    ListElement& zones = GetWindZoneList();
    size_t i = 0;
    // The second bound keeps writes inside the buffer if the list has grown since it was counted.
    for (ListElement* element = zones.next; element != &zones && i < state.windSampleCount; element = element->next, ++i)
    {
        const WindZone& zone = *static_cast<ListNode<WindZone>*>(element)->owner;
        WindSample& sample = state.windSamples[i];
        const Matrix4x4f matrix = zone.transform != nullptr ? zone.transform->GetLocalToWorldMatrix() : Matrix4x4f();
        sample.zonePosition = matrix.GetPosition();
        sample.zoneDirection = matrix.GetAxisZ();
        sample.zoneMode = zone.mode;
        sample.zoneRadius = zone.radius;
        const float a = state.windTime * 3.1415927f * zone.windPulseFrequency;
        // Three cosines of different speeds make an uneven pulse; 0.333 scales their sum back to
        // about -1 to 1. At time 0, a main strength of 2 and a magnitude of 0.5 give about 2 * 1.5
        // = 3.
        sample.zoneStrength =
            zone.windMain * (1.0f + zone.windPulseMagnitude * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f);
        sample.spare = 0.0f;
    }
}

void ExternalForcesModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from,
                                  size_t to, float dt) const
{
    // The sphere test wants centre and extents, the state holds corners.
    const Vector3f boxCenter = (state.boundsMin + state.boundsMax) * 0.5f;
    const Vector3f extents = (state.boundsMax - state.boundsMin) * 0.5f;
    for (size_t z = 0; z < state.windSampleCount; ++z)
    {
        const WindSample& sample = state.windSamples[z];
        Vector3f position = sample.zonePosition;
        Vector3f direction = sample.zoneDirection;
        // Such a system keeps its particles in local space, so the zone has to be brought there
        // before it is compared with them.
        if (settings.moveWithTransform)
        {
            position = state.worldToLocal.MultiplyPoint3(position);
            direction = state.worldToLocal.MultiplyVector3(direction);
        }
        const float s = sample.zoneStrength * m_Multiplier;
        // Directional wind has no position test and no falloff.
        if (sample.zoneMode == 0)
        {
            for (size_t i = from; i < to; ++i)
            {
                particles.velocity[0][i] += direction.x * s * dt;
                particles.velocity[1][i] += direction.y * s * dt;
                particles.velocity[2][i] += direction.z * s * dt;
            }
        }
        else if (sample.zoneMode == 1 && externalforces::SphereTouchesBox(position, sample.zoneRadius, boxCenter, extents))
        {
            for (size_t i = from; i < to; ++i)
            {
                // Points from the particle to the zone's centre, so a positive strength attracts
                // and a negative one repels.
                const Vector3f d(position.x - particles.position[0][i], position.y - particles.position[1][i],
                                 position.z - particles.position[2][i]);
                const float l = Magnitude(d);
                const float ratio = std::clamp(l / sample.zoneRadius, 0.0f, 1.0f);
                // The falloff is quadratic: with radius 10, a particle 5 away gets 1 - 0.25 = 0.75
                // of the strength, and one at 10 or beyond gets nothing.
                const float f = 1.0f - ratio * ratio;
                // A particle at the centre has no direction to go; the zero vector avoids a
                // division by zero.
                const Vector3f unit = l > 0.00001f ? d / l : Vector3f(0.0f, 0.0f, 0.0f);
                particles.velocity[0][i] += unit.x * s * dt * f;
                particles.velocity[1][i] += unit.y * s * dt * f;
                particles.velocity[2][i] += unit.z * s * dt * f;
            }
        }
    }
}

void ExternalForcesModule::ReleaseWind(PlaybackState& state)
{
    if (state.windSamples != nullptr)
        VORNA_FREE(kMemTempJobAlloc, state.windSamples);
    // Cleared so that a repeated release, or an update after it, finds nothing to use.
    state.windSamples = nullptr;
    state.windSampleCount = 0;
}
