// The ride fixture: the smallest build in which the bike rides. Its one scene holds a flat strip
// with a wall just ahead of the rider, the game's rider (GameRiderContent.h) with its on-screen
// controls and trick controller switched off, the UI manager, the chase camera's object and the
// game data, and on the rider a sample script that holds the drive input and reports the end of
// the run (BmxSamples::RideCheck). It is its own build ("vorna-content-builder -fixture ride").
#pragma once

#include <cstddef>

#include "Runtime/Math/Vector3.h"

class GameObject;
class SceneContent;
struct BuildScene;

// A box collider of the size on the ground layer, centred at the position, added to the level;
// null after a logged error.
GameObject* AddGroundBlock(SceneContent& scene, const char* name, const Vector3f& centre, const Vector3f& size);

// The fixture build's one scene.
const BuildScene* GetRideFixtureScenes(size_t& outCount);
