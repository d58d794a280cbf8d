// The mesh effect objects' fixture on the world tests' engine: drawn quads with combiners, the
// meshes they make destroyed at the end of each case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace effectobjectstest
{
// The test program's own assembly, for the helper classes its cases call through the runtime.
VORNA_DECLARE_ASSEMBLY(GetEffectObjectsTestAssembly)

using Managed::Ref;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
using stockscripttest::ExpectNear;
namespace EffectNames = GameNames::EffectObjects;

inline void ExpectNear4(const Vector4& actual, const Vector4& expected, const char* what = "")
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-5f) << what;
}

inline Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

class MeshGroupCombinerTest : public WorldTest
{
protected:
    // A unit quad in the xy plane from (-0.5, -0.5) to (0.5, 0.5), its UVs 0 … 1; with a depth its
    // lower edge sits at z = -depth / 2 and its upper edge at +depth / 2.
    Ref<VornaEngine::Mesh> MakeQuad(float depth = 0.0f)
    {
        Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
        m_Meshes.push_back(mesh);
        Ref<System::Array> vertices = System::Array::NewOf<Vector3>(4);
        Ref<System::Array> uv = System::Array::NewOf<Vector2>(4);
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int32_t i = 0; i < 4; ++i)
        {
            vertices->At<Vector3>(i) = Vector3{corners[i][0] - 0.5f, corners[i][1] - 0.5f, depth * (corners[i][1] - 0.5f)};
            uv->At<Vector2>(i) = Vector2{corners[i][0], corners[i][1]};
        }
        mesh->SetVertices(vertices.Get());
        mesh->SetUV(uv.Get());
        Ref<System::Array> triangles = System::Array::NewOf<int32_t>(6);
        const int32_t indices[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i)
            triangles->At<int32_t>(i) = indices[i];
        mesh->SetTriangles(triangles.Get());
        mesh->RecalculateBounds();
        return mesh;
    }
    // An inactive object drawing a quad with `material` (a fresh one when null): its combiner
    // wakes only when a case activates it or initialises it by hand.
    VornaEngine::GameObject& MakeDrawnObject(const char* name, VornaEngine::Material* material = nullptr, float depth = 0.0f)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        object.SetActive(false);
        object.AddComponentOfType<VornaEngine::MeshFilter>()->SetSharedMesh(MakeQuad(depth).Get());
        Ref<VornaEngine::Material> shown = material != nullptr ? Ref<VornaEngine::Material>(material) : MakeMaterial();
        object.AddComponentOfType<VornaEngine::MeshRenderer>()->SetSharedMaterial(shown.Get());
        return object;
    }
    MeshGroupCombiner& AddCombiner(VornaEngine::GameObject& object)
    {
        MeshGroupCombiner& combiner = *object.AddComponentOfType<MeshGroupCombiner>();
        m_Combiners.push_back(&combiner);
        return combiner;
    }
    void Initialize(MeshGroupCombiner& combiner, bool bake = false)
    {
        ASSERT_TRUE(combiner.Initialize(combiner.GetGameObject().Get(), bake, false, true, true));
    }
    static void Parent(VornaEngine::GameObject& child, VornaEngine::GameObject& parent)
    {
        child.GetTransform()->SetParent(parent.GetTransform().Get(), false);
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        for (Ref<MeshGroupCombiner>& combiner : m_Combiners)
            for (VornaEngine::Mesh* mesh : {combiner->mesh.Get(), combiner->overlayMesh.Get()})
                m_Meshes.push_back(mesh);
        for (Ref<VornaEngine::Mesh>& mesh : m_Meshes)
            if (VornaEngine::Object::OperatorBool(mesh.Get()))
                VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
    }

    std::vector<Ref<VornaEngine::Mesh>> m_Meshes;
    std::vector<Ref<MeshGroupCombiner>> m_Combiners;
};

} // namespace effectobjectstest
