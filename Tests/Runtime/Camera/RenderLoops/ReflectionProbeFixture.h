// Reflection-probe records on game objects made in code, added to the engine's probe manager and
// taken out again with their objects.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/ReflectionProbes.h"

class GameObject;

namespace probetest
{
class ReflectionProbeTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A cube probe at the position with a box of that size, enabled.
    ReflectionProbe& AddProbe(const Vector3f& position, const Vector3f& boxSize, int32_t importance = 1);

    ReflectionProbes& m_Manager = *GetReflectionProbes();
    std::vector<std::unique_ptr<ReflectionProbe>> m_Probes;
    std::vector<GameObject*> m_Objects;
};
} // namespace probetest
