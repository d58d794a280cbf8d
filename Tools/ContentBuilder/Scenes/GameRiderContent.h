// The game's rider. In the riding scenes: the bike body of the rider rig (its sliding box, rigid
// body, sensors, probe and pose objects and rider controller, its wheel objects facing along the
// run) with every script that rides it (controls, scoring, challenges, tricks, animator, bike
// physics, level flow, body physics, angular drag, contact effects, audio, rigid-body preset), the
// rider-and-bike model with its meshes, bones, body rig and clips (GameRiderModel.h,
// GameRiderCrash.h), the trails, dusts, area particles, sounds and the run menu's two entrant
// sensors, and beside it the start marker, the bike replica and the rider ragdoll. For the title: the same model as the garage preview and the menu demo's rig.
#pragma once

#include "Runtime/Math/Vector3.h"

class GameObject;
class SceneContent;

// The title's garage preview and menu demo rider: a root (GameRider::kGarageRider) under the
// parent (or at the scene's root) at the local position, holding the model at the skeleton's rest
// pose with the bike's appearance, and the demo recordings' tracking (RunRecordTarget and
// RecordingStore on the root). It is not placed yet: the caller adds what drives it (the run
// player, the character selector, the touch drag) and places it with its hierarchy. Null after
// a logged error.
GameObject* AddGarageRider(SceneContent& scene, GameObject* parent, const Vector3f& position);

// What a build adds to the rider before it is placed (a fixture's checks); false stops the build.
using GameRiderExtras = bool (*)(SceneContent& scene, GameObject& rider);

// The riding scenes' rider with the body's centre at the start, placed in the level with its
// start marker, replica and ragdoll; null after a logged error.
GameObject* AddGameRider(SceneContent& scene, const Vector3f& start, GameRiderExtras extras = nullptr);
