// Reflection-probe records on game objects made in code, added to the engine's probe manager and
// taken out again with their objects and the manager's free capture textures; and a GLES fixture
// with the built-in textures (the black cube and black 2D fallbacks) and quality settings.
#pragma once

#include <memory>
#include <vector>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

class GameObject;

namespace probetest
{
class ProbeRecordsForTests
{
public:
    ProbeRecordsForTests() = default;
    ~ProbeRecordsForTests();
    ProbeRecordsForTests(const ProbeRecordsForTests&) = delete;
    ProbeRecordsForTests& operator=(const ProbeRecordsForTests&) = delete;

    // A cube probe named "Probe" at the position with a box of that size, enabled.
    ReflectionProbe& Add(const Vector3f& position, const Vector3f& boxSize, int32_t importance = 1);

private:
    std::vector<std::unique_ptr<ReflectionProbe>> m_Probes;
    std::vector<GameObject*> m_Objects;
};

class ProbeGLESTest : public forwardlooptest::ForwardLightsGLESTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    ReflectionProbes& m_Manager = *GetReflectionProbes();
    std::unique_ptr<ProbeRecordsForTests> m_Records;
};
} // namespace probetest
