// The widget tests run on the started engine with cameras, on a screen whose size a test may
// change, under a frame counter the tests advance themselves (the engine's frame count reads it).
#pragma once

#include <cstdint>

namespace UIToolkitUITest
{
inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 600;
// Restore the default size at the end of a test that changes it.
void SetScreenSize(int32_t width, int32_t height);
int32_t GetFrame();
void NextFrame();
// While set, the engine's frame count is the time manager's again (tests of the player loop).
void UseEngineFrameCount(bool use);
// The colour space the scripts see (gamma by default); a test that sets linear restores gamma.
void SetLinearColorSpace(bool linear);
// The scripts' scaled time, unscaled time, unscaled frame time and scaled frame time, and a
// playing application, until ClearTestClock (the scene's tear-down clears it).
void SetTestClock(float time, float unscaledTime, float unscaledDelta, float delta = 0.0f);
void ClearTestClock();
// While set, the application answers that it is not playing (the editor's branches run).
void SetEditorMode(bool editor);
}
