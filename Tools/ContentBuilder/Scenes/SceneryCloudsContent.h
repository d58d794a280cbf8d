// The riding scenes' clouds: flat puffs of mist high over the course (one every 40 m along its
// length and past both its ends), each turned to a random
// heading at start and drifting slowly along it (RandomSpinMover), and each moved at start under
// the low-end group (GameNames::World::kLowEndGroup), which this adds, and hidden on old devices
// (LowEndDeviceHider).
#pragma once

class Mesh;
class SceneContent;

bool AddSceneryClouds(SceneContent& scene, Mesh& cube, float courseLength);
