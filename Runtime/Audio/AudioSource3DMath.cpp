#include "Runtime/Audio/AudioSource3DMath.h"

#include <algorithm>
#include <cmath>

float AudioSourceCurveAtDistance(const AnimationCurve& curve, float distance, float maxDistance)
{
    if (maxDistance > 0.0f && curve.GetKeyCount() != 1)
        return curve.Evaluate(distance / maxDistance);
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

float AudioSourceSpreadDegrees(float spread)
{
    if (spread < 0.0f)
        return 0.0f;
    if (spread > 1.0f)
        return 360.0f;
    return spread * 360.0f;
}

int32_t AudioSourceReverbLevel(float mix)
{
    if (mix > 1.0f)
        return static_cast<int32_t>((mix - 1.0f) * 10000.0f);
    if (mix > 0.0f)
        return static_cast<int32_t>(2000.0f * std::log10(mix));
    return -10000;
}

float AudioSourceDopplerFactor(const Vector3f& position, const Vector3f& velocity, const Vector3f& listenerPosition,
                               const Vector3f& listenerVelocity, float blend, float dopplerLevel, float dopplerFactor)
{
    constexpr float kSpeedOfSound = 340.0f;
    if (!(blend > 0.0f) || !(dopplerLevel > 0.0f))
        return 1.0f;
    const Vector3f offset = position - listenerPosition;
    const float distance = Magnitude(offset);
    const float speed = distance > 0.0f ? Dot(velocity - listenerVelocity, offset) / distance : 0.0f;
    const float ratio = (kSpeedOfSound - dopplerFactor * dopplerLevel * speed) / kSpeedOfSound;
    return 1.0f - blend + blend * std::max(ratio, 1e-6f);
}
