// The riding-scene UI fixture: one scene whose object carries the script that builds the riding
// scene's UI at start (BmxSamples::RidingUIFixture), over the default font. It is its own build
// ("vorna-content-builder -fixture ridingui"), so the player and its tests can run it alone.
#pragma once

#include <cstddef>

class SceneContent;
struct BuildScene;

constexpr const char* kRidingUIFixtureObjectName = "Riding UI Fixture";

bool AddRidingUIFixture(SceneContent& scene);
const BuildScene* GetRidingUIFixtureScenes(size_t& outCount);
