// The scripting API's tests run on the started managed runtime with the engine side of the
// internal calls registered, and a fixed frame delta time in place of the time API's.
#pragma once

#include <limits>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/ManagedExceptionTestSupport.h"

inline constexpr float kTestNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kTestInfinity = std::numeric_limits<float>::infinity();

// The frame delta time "VornaEngine.Time::get_deltaTime" answers in these tests.
inline constexpr float kTestFrameDeltaTime = 0.02f;

