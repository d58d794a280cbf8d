// Applying a pass on the recording device: programs bound with their states in order, the
// stencil reference, variants the device rejects, the error-shader fallback and the queues.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/Runtime/Shaders/ConsoleCapture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace shadertest;

// Reduces the device's recording to the calls that bind programs or set states, in their original
// order, so that creation calls do not disturb the comparison.
std::vector<std::string> StateCalls(const ShaderTestDevice& device)
{
    std::vector<std::string> calls;
    for (const std::string& call : device.calls)
    {
        // Searching backwards from position 0 can match only at the start of the string, which
        // makes this a prefix test.
        if (call.rfind("Set", 0) == 0 || call == "BindProgramsOnDeviceThread")
            calls.push_back(call);
    }
    return calls;
}

TEST(PassApplication, BindsProgramsThenStatesAndTheStencilReference)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::Pass* pass = MakePass("ForwardBase");
    const int32_t reference = ShaderPropertyName::Find("_PassApplyStencilRef");
    pass->state.stencilReference.property = reference;
    // The state objects are made ahead of time and the recording is cleared below, so what remains
    // is the work of ApplyPass alone.
    pass->state.EnsureDeviceStates(0, nullptr, nullptr);
    ShaderPropertySheet material(kMemShader);
    material.SetFloat(reference, 3.7f);
    ShaderPassContext context(kMemShader);
    scoped.device.ClearCalls();

    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
    // Programs have to be bound before the states, and the stencil reference travels with the
    // stencil state. The material's 3.7 is truncated, which gives the 3 in the last call.
    const VertexInputBindings* inputs = pass->ApplyPass(0, &material, context, nullptr, chosen);
    EXPECT_EQ((std::vector<std::string>{"BindProgramsOnDeviceThread", "SetBlendState", "SetDepthState",
                                        "SetRasterState", "SetStencilState 3"}),
              StateCalls(scoped.device));
    ASSERT_EQ(1u, scoped.device.stencilReferences.size());
    EXPECT_EQ(3, scoped.device.stencilReferences[0]);
    // The output array is indexed by stage: vertex is 1 and fragment is 2. Slot 0 has no program
    // in this pass and must be written as null.
    EXPECT_EQ(pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariant(0), chosen[1]);
    EXPECT_EQ(pass->state.GetProgram(Lumisyn::kProgramStageFragment)->GetVariant(0), chosen[2]);
    EXPECT_EQ(nullptr, chosen[0]);
    // The result points at the inputs stored in the chosen vertex variant, so it is valid only as
    // long as that variant is.
    EXPECT_EQ(&chosen[1]->GetVertexInputs(), inputs);

    // Without the context's stencil flag only the reference reaches the device.
    context.stencilFromContext = false;
    material.SetFloat(reference, 5.2f);
    scoped.device.ClearCalls();
    // The output array is optional; null is passed when the caller does not need the chosen
    // variants.
    pass->ApplyPass(0, &material, context, nullptr, nullptr);
    EXPECT_EQ(5, scoped.device.GetStencilReferenceBits());
    EXPECT_EQ(1u, scoped.device.stencilReferences.size());
    pass->Release();

    // A use pass or a grab pass has no programs to bind, so applying one returns null.
    for (int32_t kind : {int32_t(Lumisyn::kPassUsePass), int32_t(Lumisyn::kPassGrab)})
    {
        Lumisyn::Pass* other = VORNA_NEW(Lumisyn::Pass, kMemShader)(kind);
        Lumisyn::SubProgram* outputs[Lumisyn::kProgramStageCount];
        // The slots start with a value that is not null, so finding null afterwards proves that
        // ApplyPass wrote every one of them even though it had nothing to bind.
        std::fill(outputs, outputs + Lumisyn::kProgramStageCount, reinterpret_cast<Lumisyn::SubProgram*>(1));
        EXPECT_EQ(nullptr, other->ApplyPass(0, nullptr, context, nullptr, outputs));
        for (Lumisyn::SubProgram* output : outputs)
            EXPECT_EQ(nullptr, output);
        other->Release();
    }
}

TEST(PassApplication, PerApplyStatesAreMadeAtEveryApplication)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::Pass* pass = MakePass(nullptr);
    pass->state.values[Lumisyn::kStateCull].property = ShaderPropertyName::Find("_PassApplyCull");
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // No defaults are given, so the cull property has no known float value. That is what makes the
    // pass build its states at each application.
    pass->state.CollectStateProperties(nullptr, ids);
    ASSERT_TRUE(pass->state.HasPerApplyStates());
    ShaderPassContext context(kMemShader);
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    // Both applications see the same values, yet two raster descriptions reach the device: nothing
    // is reused between them.
    EXPECT_EQ(2u, scoped.device.rasterDescs.size());
    pass->Release();
}

// A shader of one pass whose vertex program has `variants` variants the device rejects.
Shader* MakeRejectingShader(int32_t variants)
{
    // The variants are rejected only when a draw first needs them. Loading creates no GPU program,
    // so the shader still counts as supported when it is returned.
    Shader* shader = NewShader();
    Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
    std::vector<ShaderKeywordSet> sets;
    // Each variant gets a keyword of its own (60, 61 and so on), so the sets are all different and
    // a retry after a rejection has another variant to go on to.
    for (int32_t i = 0; i < variants; ++i)
        sets.push_back(Keywords({60 + i}));
    Lumisyn::Program* vertex = MakeProgram(Lumisyn::kProgramStageVertex, sets, "unsupported", &pass->drawTimePropertyIds);
    pass->state.AddProgram(Lumisyn::kProgramStageVertex, vertex);
    // The pass state keeps its own reference to the program, so the one held here is given up. The
    // fragment program is handled the same way.
    vertex->Release(kMemShader);
    Lumisyn::Program* fragment = MakeProgram(Lumisyn::kProgramStageFragment, {ShaderKeywordSet()});
    pass->state.AddProgram(Lumisyn::kProgramStageFragment, fragment);
    fragment->Release(kMemShader);
    Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    runtime->AddSubShader(MakeSubShader({pass}));
    // The shader takes over the runtime shader, which is why the tests destroy only the shader.
    shader->AdoptParsedRuntimeShader(runtime);
    shader->PostLoad();
    return shader;
}

TEST(PassApplication, TenFailedRetriesUseTheErrorShadersPrograms)
{
    ScopedShaderTestDevice scoped;
    ScopedErrorShader error;
    // Twelve variants are more than the ten attempts allowed, so the limit is reached while two
    // are still untried. With ten or fewer, the test could not tell the limit from running out of
    // variants.
    Shader* shader = MakeRejectingShader(12);
    Lumisyn::Pass* pass = shader->GetRuntimeShader()->GetActiveSubShader().GetPass(0);
    ShaderPassContext context(kMemShader);
    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
    pass->ApplyPass(0, nullptr, context, shader, chosen);
    const Lumisyn::PassState& errorState = error.shader->GetRuntimeShader()->GetActiveSubShader().GetPass(0)->state;
    EXPECT_EQ(errorState.GetProgram(Lumisyn::kProgramStageVertex)->GetVariant(0), chosen[1]);
    EXPECT_EQ(errorState.GetProgram(Lumisyn::kProgramStageFragment)->GetVariant(0), chosen[2]);
    // One bind for the whole application: the rejected variants never reach the device as bound
    // programs.
    ASSERT_EQ(1u, scoped.device.boundPrograms.size());
    // The device's array starts at the vertex stage, so its slot 0 matches chosen[1] and its slot
    // 1 matches chosen[2].
    EXPECT_EQ(chosen[1]->GetGpuProgram(), scoped.device.boundPrograms[0].programs[0]);
    EXPECT_EQ(chosen[2]->GetGpuProgram(), scoped.device.boundPrograms[0].programs[1]);
    // Ten rejected variants were created, then the error shader's two programs.
    EXPECT_EQ(12u, scoped.device.createdPrograms.size());
    EXPECT_EQ(10, std::count(scoped.device.createdPrograms.begin(), scoped.device.createdPrograms.end(), "unsupported"));
    // The queue is shared by all shaders, so it is worked off while this shader still exists;
    // otherwise an entry could outlast the test.
    Shader::ProcessPendingUnsupportedShaders();
    DestroySingleObject(shader);
}

TEST(PassApplication, ExhaustedVariantsAreRemovedAndTheShaderSwitchesToTheDefault)
{
    ScopedShaderTestDevice scoped;
    ScopedErrorShader error;
    // Three variants are fewer than the ten attempts, so this time the variants run out before the
    // limit is reached.
    Shader* shader = MakeRejectingShader(3);
    ASSERT_TRUE(shader->IsSupported());
    // This pass belongs to the runtime shader that is replaced when the queue is processed, so
    // everything checked on it comes before that call.
    Lumisyn::Pass* pass = shader->GetRuntimeShader()->GetActiveSubShader().GetPass(0);
    ShaderPassContext context(kMemShader);
    pass->ApplyPass(0, nullptr, context, shader, nullptr);
    EXPECT_EQ(0, pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariantCount());
    EXPECT_TRUE(pass->state.HasUnusableStage());
    // The requested set is listed on every stage program, so the fragment variant made for it goes too.
    EXPECT_EQ(4, std::count(scoped.device.calls.begin(), scoped.device.calls.end(), "DestroySubProgram"));
    // Queued for re-validation: the pass is now unusable, so the shader takes the default.
    ConsoleCapture console;
    // The change to the default shader is made here and not inside ApplyPass, which leaves the
    // runtime shader in place for the draw in progress.
    Shader::ProcessPendingUnsupportedShaders();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), shader->GetRuntimeShader());
    DestroySingleObject(shader);
}

TEST(PassApplication, UnsupportedVariantsStayWhileRenderingRunsOnJobs)
{
    ScopedShaderTestDevice scoped;
    // There is deliberately no error shader in this test, so no replacement programs are available
    // once the variants have failed.
    Shader* shader = MakeRejectingShader(3);
    Lumisyn::Pass* pass = shader->GetRuntimeShader()->GetActiveSubShader().GetPass(0);
    ShaderPassContext context(kMemShader);
    // Marks the context as rendering on jobs. Variants must not be removed then, so the same three
    // rejections that empty the program in the test above leave all three in place.
    context.renderLoopFlag = true;
    LogCapture log;
    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
    pass->ApplyPass(0, nullptr, context, shader, chosen);
    EXPECT_EQ(3, pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariantCount());
    // Three variants were rejected, but the message is logged only once for the application.
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("ShaderProgram is unsupported, but because jobified rendering is enabled the ShaderProgram can not be "
              "removed.",
              log.messages[0]);
    // Without an error shader nothing is bound, and the shader is still queued.
    for (Lumisyn::SubProgram* program : chosen)
        EXPECT_EQ(nullptr, program);
    // The bind call is still made, with null in both slots, so the programs of an earlier draw do
    // not stay bound.
    ASSERT_EQ(1u, scoped.device.boundPrograms.size());
    EXPECT_EQ(nullptr, scoped.device.boundPrograms[0].programs[0]);
    EXPECT_EQ(nullptr, scoped.device.boundPrograms[0].programs[1]);
    Shader::ProcessPendingUnsupportedShaders();
    DestroySingleObject(shader);
}

TEST(PassApplication, ReflectedParametersReplaceTheStoredOnesAndFeedTheParameterHash)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
    const int32_t stored = ShaderPropertyName::Find("_StoredOnly");
    // The device reports parameters of its own for the code "reflect" and none for "plain", so the
    // two stages show the two outcomes side by side.
    Lumisyn::Program* vertex = MakeProgram(Lumisyn::kProgramStageVertex, {ShaderKeywordSet()}, "reflect",
                                           &pass->drawTimePropertyIds);
    Lumisyn::Program* fragment = MakeProgram(Lumisyn::kProgramStageFragment, {ShaderKeywordSet()}, "plain",
                                             &pass->drawTimePropertyIds);
    // What the stored program data said: kept where the device reflects nothing.
    vertex->GetVariant(0)->GetParameters().AddValueParam("_StoredOnly", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    // Both stages start with the same stored parameter, so any difference between them after the
    // draw comes from reflection alone.
    fragment->GetVariant(0)->GetParameters().AddValueParam("_StoredOnly", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    pass->state.AddProgram(Lumisyn::kProgramStageVertex, vertex);
    pass->state.AddProgram(Lumisyn::kProgramStageFragment, fragment);
    vertex->Release(kMemShader);
    fragment->Release(kMemShader);
    pass->state.EnsureDeviceStates(0, nullptr, nullptr);

    ShaderPassContext context(kMemShader);
    ShaderPropertySheet material(kMemShader);
    const int32_t color = ShaderPropertyName::Find("_ReflectedColor");
    material.SetVector(color, Vector4f(1, 0, 0, 1));
    // Reflection happens when the GPU programs are created, which is during this first
    // application. The parameter sets are therefore read only after it.
    pass->ApplyPass(0, &material, context, nullptr, nullptr);
    const ProgramParameterSet& reflected = pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariant(0)->GetParameters();
    // One parameter and not two: the reflected list replaces the stored one and is not added to
    // it.
    ASSERT_EQ(1u, reflected.GetGlobals().params.size());
    EXPECT_EQ(color, reflected.GetGlobals().params[0].nameId);
    const ProgramParameterSet& kept = pass->state.GetProgram(Lumisyn::kProgramStageFragment)->GetVariant(0)->GetParameters();
    ASSERT_EQ(1u, kept.GetGlobals().params.size());
    EXPECT_EQ(stored, kept.GetGlobals().params[0].nameId);
    // Both programs' ids are merged into the pass's sorted draw-time list.
    std::vector<int32_t> expected = {std::min(color, stored), std::max(color, stored)};
    // Property ids depend on the order in which names were first looked up, so the expected list
    // is built with min and max and does not assume which id is lower.
    EXPECT_EQ(expected, std::vector<int32_t>(pass->drawTimePropertyIds.begin(), pass->drawTimePropertyIds.end()));

    // The hash is taken after the draw because only then does the pass know that _ReflectedColor
    // is read.
    const uint32_t red = pass->ComputeParameterHash(context.keywords, &material, context);
    // A value no program reads leaves the hash; one they read changes it.
    material.SetFloat(ShaderPropertyName::Find("_ReadByNobody"), 3.0f);
    EXPECT_EQ(red, pass->ComputeParameterHash(context.keywords, &material, context));
    material.SetVector(color, Vector4f(0, 1, 0, 1));
    EXPECT_NE(red, pass->ComputeParameterHash(context.keywords, &material, context));
    pass->Release();
}

TEST(PassApplication, TheDeviceGetsEveryStagesWholeParameterBufferSmallOrLarge)
{
    struct Case
    {
        const char* code;
        const char* firstValue;
        // The size of the first value: 16 bytes for a vector of four floats, 64 for a matrix of
        // sixteen.
        size_t firstValueBytes;
    };
    // One vector (a few bytes) and forty matrices (more than a draw's buffer keeps on the stack).
    for (const Case& each : {Case{"reflect", "_ReflectedColor", 16}, Case{"matrices", "_ManyMatrices", 64}})
    {
        ScopedShaderTestDevice scoped;
        Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
        AddStagePrograms(*pass, each.code);
        pass->state.EnsureDeviceStates(0, nullptr, nullptr);
        ShaderPropertySheet material(kMemShader);
        const Vector4f color(1, 2, 3, 4);
        // Both properties are set in both cases, although the programs of each case read only the
        // one they reflect.
        material.SetVector(ShaderPropertyName::Find("_ReflectedColor"), color);
        Matrix4x4f matrix;
        // The elements run from 1 to 16, all different, so a shifted or transposed copy would not
        // compare equal.
        for (int32_t i = 0; i < 16; ++i)
            matrix.m_Data[i] = float(i + 1);
        material.SetMatrix(ShaderPropertyName::Find("_ManyMatrices"), matrix);
        ShaderPassContext context(kMemShader);
        Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
        pass->ApplyPass(0, &material, context, nullptr, chosen);

        ASSERT_EQ(1u, scoped.device.boundValues.size()) << each.code;
        const ShaderPropertySheetReader local(material);
        const ShaderPropertySheetReader global(context.properties);
        for (int32_t stage : {int32_t(Lumisyn::kProgramStageVertex), int32_t(Lumisyn::kProgramStageFragment)})
        {
            ASSERT_NE(nullptr, chosen[stage]) << each.code;
            dynamic_array<uint8_t> expected(kMemTempAlloc);
            // The expected bytes come from the same routine for the same parameters, which shows
            // that the device received the whole buffer for each stage, whatever its size.
            GpuProgram::ApplyParameters(chosen[stage]->GetParameters(), &local, &global, expected, 0, nullptr, nullptr);
            const std::vector<uint8_t>& bound = scoped.device.boundValues[0][size_t(stage - Lumisyn::kProgramStageVertex)];
            EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), bound) << each.code << " stage " << stage;
            // The first value follows its header word.
            ASSERT_GT(bound.size(), 4 + each.firstValueBytes) << each.code;
            // The comparison above would miss a mistake made equally on both sides, so the first
            // value is also checked against the raw floats that were set. They start at byte 4,
            // after the header word.
            const float* first = each.firstValueBytes == 16 ? &color.x : matrix.m_Data;
            EXPECT_EQ(0, std::memcmp(bound.data() + 4, first, each.firstValueBytes)) << each.code;
        }
        pass->Release();
    }
}

TEST(PassApplication, WithoutAMaterialOrWithAnEmptyOneTheValuesComeFromTheContextsSheet)
{
    // No material at all and a material that holds nothing must give the same result.
    for (const bool withMaterial : {false, true})
    {
        ScopedShaderTestDevice scoped;
        Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
        AddStagePrograms(*pass, "reflect");
        pass->state.EnsureDeviceStates(0, nullptr, nullptr);
        ShaderPassContext context(kMemShader);
        const Vector4f color(5, 6, 7, 8);
        // The colour is set only on the context's sheet; the material below is never filled. Any
        // correct value in the buffer must therefore have come from the context.
        context.properties.SetVector(ShaderPropertyName::Find("_ReflectedColor"), color);
        ShaderPropertySheet material(kMemShader);
        Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
        pass->ApplyPass(0, withMaterial ? &material : nullptr, context, nullptr, chosen);

        ASSERT_EQ(1u, scoped.device.boundValues.size()) << withMaterial;
        // An empty sheet stands for the local values in both cases, so the expected bytes do not
        // depend on whether a material was passed.
        const ShaderPropertySheet empty(kMemShader);
        const ShaderPropertySheetReader local(empty);
        const ShaderPropertySheetReader global(context.properties);
        for (int32_t stage : {int32_t(Lumisyn::kProgramStageVertex), int32_t(Lumisyn::kProgramStageFragment)})
        {
            ASSERT_NE(nullptr, chosen[stage]) << withMaterial;
            dynamic_array<uint8_t> expected(kMemTempAlloc);
            GpuProgram::ApplyParameters(chosen[stage]->GetParameters(), &local, &global, expected, 0, nullptr, nullptr);
            const std::vector<uint8_t>& bound = scoped.device.boundValues[0][size_t(stage - Lumisyn::kProgramStageVertex)];
            EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), bound) << withMaterial << " stage " << stage;
            // Makes sure the buffer holds the header word and the four floats before they are
            // compared.
            ASSERT_GT(bound.size(), 4 + sizeof(color)) << withMaterial;
            EXPECT_EQ(0, std::memcmp(bound.data() + 4, &color.x, sizeof(color))) << withMaterial << " stage " << stage;
        }
        pass->Release();
    }
}
}
