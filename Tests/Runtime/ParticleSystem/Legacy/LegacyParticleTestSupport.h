// Shared fixtures of the legacy particle tests: the engine with the transform and legacy particle
// classes, active objects with an ellipsoid emitter (and an animator), and generator set-up.
#pragma once

#include "Runtime/Core/GameObject.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

// An active object with a Transform and an EllipsoidParticleEmitter, linked for the frame update;
// withAnimator adds a ParticleAnimator.
EllipsoidParticleEmitter& MakeLegacyEmitter(const char* name, bool withAnimator = false);
ParticleAnimator* AnimatorOf(ParticleEmitter& emitter);
void DestroyLegacyObject(ParticleEmitter& emitter);
// The three module generators back at their seeds, as after a scene load.
void ReseedLegacyGenerators();
