// The level-building tests' engine: meshes, renderers and physics classes started, the managed
// runtime with the game's assembly, and a physics manager so colliders can be made. The fixture
// makes game objects carrying game components and destroys them after each case.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

class ProceduralMeshBuilder;

class WorldTest : public testing::Test
{
protected:
    void TearDown() override;

    // A new game object (destroyed after the case).
    VornaEngine::GameObject& MakeObject(const char* name);
    // A builder on a new game object, its outline the points.
    ProceduralMeshBuilder& MakeBuilder(std::initializer_list<VornaEngine::Vector2> points);
    static Managed::Ref<System::Collections::Generic::List<VornaEngine::Vector2>> PointsOf(std::initializer_list<VornaEngine::Vector2> points);

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};
