// The frame's collision and trigger events delivered as script messages on the main thread,
// after the job that collected them.
#pragma once

#include "Runtime/ParticleSystem/ParticleArrays.h"

class ParticleSystem;

// By the other object's instance ID, ascending; equal IDs in no particular order.
void SortCollisionEvents(dynamic_array<ParticleCollisionEvent>& events);
// "OnParticleCollision" once per other live game object (events sorted): to the system's game
// object with the other as parameter, then to the other with the system's. False when a script
// destroyed the system from a message: nothing of it may be touched then.
bool SendCollisionMessages(const dynamic_array<ParticleCollisionEvent>& events, ParticleSystem& system);
// "OnParticleTrigger" to the system's game object, then the removal of the particles the
// trigger killed, with their death requests. False when a script destroyed the system.
bool SendTriggerMessages(ParticleSystem& system);
void ClearTriggerEventLists(ParticleArrays& particles);
