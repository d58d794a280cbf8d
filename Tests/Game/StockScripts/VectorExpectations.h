// The stock scripts' tests compare vectors component by component within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "ScriptingAPI/Math/Vector3.h"

namespace stockscripttest
{
inline void ExpectNear(const VornaEngine::Vector3& actual, const VornaEngine::Vector3& expected, const char* what = "", float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}
}
