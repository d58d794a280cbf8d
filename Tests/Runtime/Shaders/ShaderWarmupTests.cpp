// Shader warm-up's walk (which pass each variant warms), the collection's once-only warm-up, and
// gathering a pass's parameter values into one prepared buffer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramStageValues.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Runtime/Shaders/ShaderWarmup.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace shadertest;

// Drives shader warm-up over shaders assembled by hand from passes. In the fixture, Add collects
// sub-shaders in m_Runtime, Adopt hands them to the shader, and Walk runs WarmupShaders with
// RecordWarmup as callback, so the chosen passes land in the list returned here. That list is
// static and outlives a test, so SetUp clears it, and a test that walks twice clears it in
// between. The collection test uses the real warm-up callback and counts the binds the test device
// recorded, while the last test compares parameter bytes directly.
std::vector<std::pair<int32_t, const Lumisyn::Pass*>>& Warmed()
{
    static std::vector<std::pair<int32_t, const Lumisyn::Pass*>> s_Warmed;
    return s_Warmed;
}

// Stands in for the real warm-up step and draws nothing. It keeps the pass by address, so
// expectations identify the very pass object and not just an equal one.
void RecordWarmup(Shader&, int32_t subShader, Lumisyn::Pass& pass, const ShaderVariant&, DynamicVBO&,
                  const DynamicVBOChunkHandle&, ShaderPassContext&)
{
    Warmed().emplace_back(subShader, &pass);
}

Lumisyn::Pass* LightModePass(const char* lightMode, int32_t kind = Lumisyn::kPassNormal)
{
    Lumisyn::Pass* pass = MakePass(lightMode, kind == Lumisyn::kPassNormal);
    pass->kind = kind;
    // Comes after the kind is set, so the light mode is resolved on the pass in its final form.
    pass->ResolveLightMode();
    return pass;
}

class ShaderWarmupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Shader = NewShader();
        m_Runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
        Warmed().clear();
        // The LOD limit is global to all shaders. TearDown puts this value back; otherwise the 250
        // set by one test would hide sub-shaders from later ones.
        m_SavedLOD = Shader::GetGlobalMaximumLOD();
    }
    void TearDown() override
    {
        Shader::SetGlobalMaximumLOD(m_SavedLOD);
        DestroySingleObject(m_Shader);
    }
    // Returns the first pass of the list, so the list must not be empty. A test that wants a later
    // pass keeps its own pointer before calling.
    Lumisyn::Pass* Add(std::initializer_list<Lumisyn::Pass*> passes, int32_t lod)
    {
        m_Runtime->AddSubShader(MakeSubShader(passes, lod));
        return *passes.begin();
    }
    void Adopt() { m_Shader->AdoptParsedRuntimeShader(m_Runtime); }
    void Walk(std::initializer_list<uint32_t> passTypes)
    {
        // Each pass type becomes one variant with an empty keyword set, kept in the given order
        // under the single shader's instance id.
        ShaderVariantMap contents;
        for (uint32_t type : passTypes)
            contents[PPtr<Shader>(m_Shader->GetInstanceID())].push_back(ShaderVariant{ShaderKeywordSet(), type});
        ScopedShaderTestDevice scoped;
        DynamicVBOChunkHandle chunk;
        WarmupShaders(contents, &RecordWarmup, scoped.device.GetDynamicVBO(), chunk);
    }

    Shader* m_Shader = nullptr;
    Lumisyn::RuntimeShader* m_Runtime = nullptr;
    int32_t m_SavedLOD = 0;
};

TEST_F(ShaderWarmupTest, AShadowCasterVariantWarmsTheFirstShadowCasterPassWithinTheLODLimit)
{
    Add({LightModePass("ForwardBase")}, 100);
    Lumisyn::Pass* first = LightModePass("ShadowCaster");
    Add({LightModePass("ForwardBase"), first}, 300);
    Lumisyn::Pass* second = Add({LightModePass("ShadowCaster")}, 200);
    Adopt();
    // Sub-shader 0 has no shadow caster, so the search moves on to sub-shader 1 and records {1,
    // first}. The variant of type 13 adds no entry.
    Walk({Lumisyn::kLightModeShadowCaster, 13});
    EXPECT_EQ((std::vector<std::pair<int32_t, const Lumisyn::Pass*>>{{1, first}}), Warmed());
    Warmed().clear();
    // The limit of 250 rules out sub-shader 1 with its LOD of 300, so the walk reaches sub-shader
    // 2 at 200.
    Shader::SetGlobalMaximumLOD(250);
    Walk({Lumisyn::kLightModeShadowCaster});
    EXPECT_EQ((std::vector<std::pair<int32_t, const Lumisyn::Pass*>>{{2, second}}), Warmed());
}

// The search ends at the first pass with the wanted light mode, and only then does its kind
// matter. The grab pass in sub-shader 0 is that match, so the normal pass in sub-shader 1 is not
// considered.
TEST_F(ShaderWarmupTest, AGrabPassFoundFirstWarmsNothingEvenWithALaterNormalPass)
{
    Add({LightModePass("ShadowCaster", Lumisyn::kPassGrab)}, 100);
    Add({LightModePass("ShadowCaster")}, 100);
    Adopt();
    Walk({Lumisyn::kLightModeShadowCaster});
    EXPECT_TRUE(Warmed().empty());
}

TEST_F(ShaderWarmupTest, ACollectionWarmsUpOnceApplyingEachVariantsPass)
{
    Add({LightModePass("ForwardBase")}, 100);
    Adopt();
    ShaderVariantCollection collection;
    collection.contents[PPtr<Shader>(m_Shader->GetInstanceID())].push_back(
        ShaderVariant{ShaderKeywordSet(), Lumisyn::kLightModeForwardBase});
    ScopedShaderTestDevice scoped;
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_TRUE(collection.warmedUp);
    EXPECT_EQ(1u, scoped.device.boundPrograms.size());
    // Whatever frame the warm-up opens must be closed again when it returns.
    EXPECT_FALSE(scoped.device.IsInsideFrame());
    ShaderVariantCollection::WarmUp(collection);
    // The count stays at 1 because a collection already marked warmedUp binds nothing again.
    EXPECT_EQ(1u, scoped.device.boundPrograms.size());
}

TEST(PreparedProgramValues, StagesWithoutProgramsGiveNullAndTheSecondStageStartsWhereTheFirstEnds)
{
    BringUpShaderClasses();
    ScopedShaderTestDevice scoped;
    Lumisyn::Pass* pass = MakePass("ForwardBase", false);
    // The word "reflect" makes the test device report a vector parameter for the program, so the
    // stages have values to gather.
    AddStagePrograms(*pass, "reflect");
    ShaderPassContext context(kMemShader);
    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
    pass->state.SelectSubPrograms(context, nullptr, chosen);
    ShaderPropertySheet sheet(kMemShader);
    const ShaderPropertySheetReader reader(sheet);
    const Lumisyn::SubProgram* vertex = chosen[Lumisyn::kProgramStageVertex];
    const Lumisyn::SubProgram* fragment = chosen[Lumisyn::kProgramStageFragment];

    dynamic_array<uint8_t> first(kMemTempAlloc);
    // Applies the vertex stage alone to an empty buffer, which gives the reference bytes and size
    // for the checks below.
    GpuProgram::ApplyParameters(vertex->GetParameters(), &reader, &reader, first, 0, nullptr, nullptr);
    // Only the first two entries of each array are given; the rest are null and stand for stages
    // without a program.
    GpuProgramStageParameters stages = {{vertex->GetGpuProgram(), fragment->GetGpuProgram()},
                                        {&vertex->GetParameters(), &fragment->GetParameters()},
                                        &reader,
                                        &reader};
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    GpuProgramStageBindings prepared;
    PrepareGpuProgramStageValues(stages, scoped.device.GetBuiltinParamValues(), buffer, prepared);
    for (int32_t stage : {2, 3, 4})
    {
        EXPECT_EQ(nullptr, prepared.programs[stage]) << stage;
        EXPECT_EQ(nullptr, prepared.parameterBuffers[stage]) << stage;
    }
    EXPECT_EQ(vertex->GetGpuProgram(), prepared.programs[0]);
    EXPECT_EQ(buffer.data(), prepared.parameterBuffers[0]);
    EXPECT_EQ(buffer.data() + first.size(), prepared.parameterBuffers[1]);
    // Both stages were built from the same code and read the same parameter, so the total is
    // exactly twice the vertex stage's size.
    EXPECT_EQ(first.size() * 2, buffer.size());
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()),
              std::vector<uint8_t>(prepared.parameterBuffers[0], prepared.parameterBuffers[0] + prepared.parameterSizes[0]));
    // Released while the test device is still installed, since scoped is destroyed only at the end
    // of the test.
    pass->Release();
}
} // namespace
