// A particle system's stored playback settings and its run-time playback state; every module
// operation receives both.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/ParticleCollisionRecords.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"

enum ParticleScalingMode : int32_t
{
    kParticleScalingHierarchy = 0,
    kParticleScalingLocal = 1,
    kParticleScalingShape = 2,
};

struct PlaybackSettings
{
    // Constant 0; drawn at time 0 with the random number of salt 0.
    MinMaxCurve startDelay;
    float lengthInSec = 5.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool autoRandomSeed = true;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;
    int32_t scalingMode = kParticleScalingLocal;

    PlaybackSettings() { startDelay.SetScalar(0.0f); }

    // Clamps the loop length and speed, keeps the start delay non-negative, and drops prewarm
    // without looping and the start delay with prewarm.
    void CheckConsistency();
};

// One wind zone as the update job reads it, sampled on the main thread before the job.
struct WindSample
{
    Vector3f zonePosition;
    Vector3f zoneDirection;
    int32_t zoneMode;
    float zoneRadius;
    float zoneStrength;
    float spare;
};

// What one step of a closed-form fast-forward emitted, kept instead of its particles.
struct DeferredEmission
{
    // Emitter time at the end of the step that emitted.
    float emitterTime;
    // Time simulated since then.
    float elapsed;
    // The emission state's fraction when queued.
    float fraction;
    // Time between two rate-emitted particles.
    float spacing;
    // Particles emitted by the step, bursts included.
    int32_t count;
    // The part of count emitted by the rate.
    uint64_t rateCount;
};

// Never stored.
struct PlaybackState
{
    float timeAccumulator = 0.0f;
    float startDelayRemaining = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopped = false;
    int64_t collisionQueryBudget = 0;
    uint64_t collisionQueryStart = 0;
    bool isSubEmitter = false;
    bool proceduralAllowed = true;
    bool settingsDirty = false;
    bool notifyScaleChange = false;
    bool culled = false;
    bool firstUpdate = true;
    double cullTime = 0.0;
    double stopTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f previousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    float emitterTime = 0.0f;
    EmissionState emissionState;
    // From the external forces' preparation to the end of the update (temporary-job memory).
    WindSample* windSamples = nullptr;
    size_t windSampleCount = 0;
    float windTime = 0.0f;
    // From the gathering before the job to the end of the update.
    SubEmitterFrame subEmitterFrame;
    // From the preparation before the job to the end of the update; fixed for the frame's steps.
    dynamic_array<CollisionPlane> collisionPlanes;
    // Filled only by a closed-form fast-forward; emptied by Clear.
    dynamic_array<DeferredEmission> deferredEmissions;
};
