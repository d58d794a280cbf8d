// A timed action seen by a shader on llvmpipe: a quad's combiner carries intensity and colour
// records; an intensity ramp from 0 to 1 over a second, read back after half a second through a
// program showing intensity × colour from the renderer's block, matches the ramp worked on the CPU.
#include <cmath>

#include "Game/EffectObjects/BatchScope.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameNames.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/ShaderlessMaterial.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/Mesh/opengles/FullTargetQuadGLESTest.h"

namespace
{
using Managed::Ref;
namespace EffectNames = GameNames::EffectObjects;

// Draws with the block that BatchScope leaves on a combiner's renderer, so a ramp is checked in
// the pixels a program produces. The managed objects made by MakeLitQuad stay in the Ref members
// until TearDown destroys them.
class BatchScopeGLESTest : public meshglestest::FullTargetQuadGLESTest
{
protected:
    void SetUp() override
    {
        meshglestest::FullTargetQuadGLESTest::SetUp();
        // The group is static and outlives a test. A Begin while a group is current changes
        // nothing, so each case has to start from -1.
        BatchScope::s_CurrentGroup = -1;
    }
    void TearDown() override
    {
        BatchScope::s_CurrentGroup = -1;
        // The null checks cover a case that ended before MakeLitQuad made its objects. The object
        // goes before the mesh and material that its components refer to.
        if (m_Object != nullptr)
            VornaEngine::Object::DestroyImmediateDefault(m_Object.Get());
        if (m_Mesh != nullptr)
            VornaEngine::Object::DestroyImmediateDefault(m_Mesh.Get());
        if (m_Material != nullptr)
            VornaEngine::Object::DestroyImmediateDefault(m_Material.Get());
        meshglestest::FullTargetQuadGLESTest::TearDown();
    }
    // A quad drawn with a material carrying the intensity and colour records, its combiner set up.
    MeshGroupCombiner& MakeLitQuad(const VornaEngine::Vector4& colour)
    {
        // The intensity starts at 0 in the material, so a program reading the material instead of
        // the block would show black.
        m_Material = MakeShaderlessMaterial();
        m_Material->SetFloatByName(System::String::New(EffectNames::kFloatProperties[0]).Get(), 0.0f);
        m_Material->SetVectorByName(System::String::New(EffectNames::kVectorProperties[1]).Get(), colour);
        m_Mesh = VornaEngine::Mesh::Create();
        // Element 0 keeps the zero value, giving the corners (0,0,0), (1,0,0) and (0,1,0).
        // DrawBlock draws its own full-target quad, so this shape never shows in the result.
        Ref<System::Array> vertices = System::Array::NewOf<VornaEngine::Vector3>(3);
        vertices->At<VornaEngine::Vector3>(1) = VornaEngine::Vector3{1.0f, 0.0f, 0.0f};
        vertices->At<VornaEngine::Vector3>(2) = VornaEngine::Vector3{0.0f, 1.0f, 0.0f};
        m_Mesh->SetVertices(vertices.Get());
        m_Object = Managed::New<VornaEngine::GameObject>();
        m_Object->ConstructNamed(System::String::New("Lit quad").Get());
        m_Object->SetActive(false);
        m_Object->AddComponentOfType<VornaEngine::MeshFilter>()->SetSharedMesh(m_Mesh.Get());
        m_Object->AddComponentOfType<VornaEngine::MeshRenderer>()->SetSharedMaterial(m_Material.Get());
        MeshGroupCombiner& combiner = *m_Object->AddComponentOfType<MeshGroupCombiner>();
        // ASSERT_TRUE would not compile here, because it returns void from a function that returns
        // a reference.
        EXPECT_TRUE(combiner.Initialize(m_Object.Get(), false, false, true, true));
        return combiner;
    }
    // A full-target quad whose program shows intensity × colour, its uniforms from the block.
    glestest::Texel DrawBlock(MeshGroupCombiner& combiner)
    {
        // The uniforms take their names from the same constants as the material's records, so the
        // block's values find them. The alpha is fixed at 1, and the colour's own alpha plays no
        // part.
        const std::string source = std::string(GLES_TEST_PROGRAM_UP_TO_FRAGMENT(GLES_TEST_POSITION_VERTEX) "uniform float ") +
                                   EffectNames::kFloatProperties[0] + ";\nuniform vec4 " + EffectNames::kVectorProperties[1] +
                                   ";\nout vec4 color;\nvoid main() { color = vec4(" + EffectNames::kFloatProperties[0] + " * " +
                                   EffectNames::kVectorProperties[1] + ".rgb, 1.0); }\n#endif\n";
        // targetRenderer is the managed wrapper; its cached pointer leads to the engine's
        // renderer, which holds the block.
        const ShaderPropertySheet* block = static_cast<::Renderer*>(combiner.targetRenderer->GetCachedPtr())->GetPropertySheet();
        EXPECT_NE(nullptr, block);
        const ShaderPropertySheetReader local(*block);
        return DrawFullTargetQuad(UseProgram(source.c_str(), &local));
    }

    Ref<VornaEngine::GameObject> m_Object;
    Ref<VornaEngine::Mesh> m_Mesh;
    Ref<VornaEngine::Material> m_Material;
};
}

TEST_F(BatchScopeGLESTest, AnIntensityRampHalfwayShowsHalfTheColour)
{
    const VornaEngine::Vector4 colour{1.0f, 0.6f, 0.2f, 1.0f};
    MeshGroupCombiner& combiner = MakeLitQuad(colour);
    // Frames of 0.02 s: twenty-five passes are half a second.
    WorldTest::RunFrames(1);
    // The half second below rests on this step: 25 × 0.02 = 0.5.
    ASSERT_NEAR(0.02f, VornaEngine::Time::GetDeltaTime(), 1e-6f);
    BatchScope::Begin(1, false);
    ASSERT_NE(nullptr, BatchScope::Intensity(&combiner, 0.0f, 1.0f, 1.0f));
    // Each End is one pass of the scope. No frame runs in between, so each pass uses the same
    // delta time.
    for (int32_t pass = 0; pass < 25; ++pass)
        BatchScope::End();

    const glestest::Texel texel = DrawBlock(combiner);
    // Halfway the channels work out at about 127.5, 76.5 and 25.5 of 255. They lie on the edge
    // between two integers, so either neighbour is accepted by the tolerance of 1.
    const float intensity = 0.0f + (1.0f - 0.0f) * 0.5f;
    for (int32_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(texel[channel], std::lround(intensity * (&colour.x)[channel] * 255.0f), 1) << channel;
    EXPECT_EQ(255, texel[3]);
}
