// The level-building tests' engine: meshes, materials, renderers, cameras, input and physics
// classes started, the managed runtime with the game's assembly and the tests' own, a physics
// manager so colliders can be made, an 800 x 600 screen, and a clock the frames advance through
// the player loop. The fixture makes game objects carrying game components and destroys them
// after each case.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

class InputManager;
class ProceduralMeshBuilder;
class RiderController;
namespace Managed
{
class Class;
}
namespace VornaEngine
{
class Material;
}

class WorldTest : public testing::Test
{
public:
    // Frames of 0.02 s through the whole player loop, end-of-frame waits included (fixtures of
    // other bases use it to move the clock too).
    static void RunFrames(int count);
    // Moves the engine's clock on without running a frame.
    static void AdvanceClock(double seconds);

protected:
    void TearDown() override;

    // A new game object (destroyed after the case).
    VornaEngine::GameObject& MakeObject(const char* name);
    // A builder on a new game object, its outline the points.
    ProceduralMeshBuilder& MakeBuilder(std::initializer_list<VornaEngine::Vector2> points);
    static Managed::Ref<System::Collections::Generic::List<VornaEngine::Vector2>> PointsOf(std::initializer_list<VornaEngine::Vector2> points);
    // The game data singleton and the rider object whose state a case sets by hand (its own
    // steps, which need the sensor rig, switched off).
    RiderController& MakeStateOnlyRider();
    // A material without a shader, its properties kept (destroyed after the case).
    Managed::Ref<VornaEngine::Material> MakeMaterial();
    // The inspector header on a field of a managed class, or null when it has none.
    static const char* HeaderOf(const Managed::Class& klass, const char* field);
    // An input manager for this case's keys and pointer (removed after it).
    InputManager& UseInputManager();
    // The screen's size for this case (800 × 600 again after it).
    static void SetScreenSize(int32_t width, int32_t height);
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    std::vector<Managed::Ref<VornaEngine::Material>> m_Materials;
    InputManager* m_Input = nullptr;
};
