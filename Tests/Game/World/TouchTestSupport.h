// The touch controls tests' fingers (on the world tests' 800×600 screen), with their pressure, and the
// tilt tests' accelerometer: a touch list the engine's Input reads, set finger by finger as the shell's touch
// table would report them each frame.
// Kept apart from the game's headers (the engine's touch record shares the game record's name).
#pragma once

#include <cstdint>
#include <vector>

struct ScriptedFinger
{
    int32_t finger;
    float x;
    float y;
    int32_t phase;
    float pressure = 1.0f;
    // The move since the last frame, as the table reports it.
    float dx = 0.0f;
    float dy = 0.0f;
};

// Installs and removes the touch list as the engine's touch source.
void InstallTouchScreen();
void RemoveTouchScreen();
// This frame's touches, in the order the table lists them.
void SetScriptedFingers(const std::vector<ScriptedFinger>& fingers);
// Whether the table reports touch pressure.
void SetScriptedPressureSupport(bool supported);
// The device's acceleration the table reports.
void SetScriptedAcceleration(float x, float y, float z);
// Tags the engine game object behind a managed one (its cached pointer) as the main camera's.
void TagAsMainCamera(void* nativeGameObject);
// The multiple-touch switch the manager last set.
bool ScriptedMultiTouch();
