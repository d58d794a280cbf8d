// The runtime shader model: queue names, light modes, removing unsupported passes, post-load
// selection per rendering path, fallbacks and the error records.
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Shaders/Lumisyn/RenderQueueName.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Tests/Runtime/Shaders/ConsoleCapture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderModelBuilders.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace shadertest;

// A name is a base queue, matched without regard to case, and an optional offset: Transparent is
// 3000, so "Transparent+1" gives 3001.
TEST(RenderQueueName, NamesWithOffsets)
{
    struct Case
    {
        const char* text;
        bool parsed;
        int32_t value;
    };
    // "Background 20x" shows that a space may stand before the number and that text after the
    // digits is ignored, giving 1000 + 20. A sign without digits fails, as does a shortened name.
    // An offset too large for the type stops at INT_MAX instead of wrapping.
    const Case cases[] = {
        {"Transparent+1", true, 3001}, {"Geometry-10", true, 1990}, {"geometry", true, 2000},
        {"Overlay+5", true, 4005},     {"Background 20x", true, 1020}, {"AlphaTest", true, 2450},
        {"Geometry+x", false, 77},     {"Transparent+", false, 77},  {"Geometr", false, 77},
        {"", false, 77},               {"Overlay+99999999999", true, INT_MAX},
    };
    for (const Case& c : cases)
    {
        // A failed parse must leave the caller's value alone, so 77 is also the expected value in
        // the failing cases.
        int32_t value = 77;
        EXPECT_EQ(c.parsed, ParseRenderQueueName(c.text, &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(RuntimeShaderPass, LightModeNamesIgnoreCaseAndUnknownOnesAreErrors)
{
    struct Case
    {
        const char* value;
        int32_t lightMode;
        bool error;
    };
    // "Forward" is no light mode name, though others begin with it: only whole names match, and an
    // unknown one becomes Always with an error.
    const Case cases[] = {
        {"ForwardBase", Lumisyn::kLightModeForwardBase, false},
        {"fOrWaRdBaSe", Lumisyn::kLightModeForwardBase, false},
        {"ShadowCaster", Lumisyn::kLightModeShadowCaster, false},
        {"MotionVectors", Lumisyn::kLightModeMotionVectors, false},
        {"Forward", Lumisyn::kLightModeAlways, true},
    };
    for (const Case& c : cases)
    {
        Lumisyn::Pass* pass = MakePass(c.value, false);
        // A value that no case expects, so the check proves that the mode was written, for the
        // unknown name too.
        pass->state.lightMode = 99;
        // A new capture for each case keeps the message count to what this one call logged.
        LogCapture log;
        pass->ResolveLightMode();
        EXPECT_EQ(c.lightMode, pass->state.lightMode) << c.value;
        if (c.error)
        {
            ASSERT_EQ(1u, log.messages.size());
            EXPECT_EQ(std::string("Invalid lightMode: ") + c.value, log.messages[0]);
        }
        else
            EXPECT_TRUE(log.messages.empty()) << c.value;
        pass->Release();
    }

    // Without a LightMode tag the pass resolves to Always. The same call also reads the other two
    // tags and joins their flags; the option's value is accepted in lower case.
    Lumisyn::Pass* flagged = MakePass(nullptr, false);
    SetTag(flagged->tags, "RequireOptions", "softvegetation");
    SetTag(flagged->tags, "PassFlags", "OnlyDirectional");
    flagged->ResolveLightMode();
    EXPECT_EQ(Lumisyn::kLightModeAlways, flagged->state.lightMode);
    EXPECT_EQ(Lumisyn::kPassFlagSoftVegetation | Lumisyn::kPassFlagOnlyDirectional, flagged->flags);
    flagged->Release();
}

TEST(RuntimeShaderPass, SupportNeedsBothStagesAndTheDeviceForGrabPasses)
{
    ScopedShaderTestDevice scoped;
    // The warnings quote this global name, so it has to be set before the checks and cleared again
    // at the end.
    GetCurrentShaderName() = "Test/Support";
    Lumisyn::Pass* noPrograms = MakePass(nullptr, false, "P0");
    {
        ConsoleCapture console;
        // Both stages are missing here, yet only the vertex one is reported: the check stops at
        // the first missing stage.
        EXPECT_FALSE(noPrograms->IsSupported());
        EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Support' - Pass 'P0' has no vertex shader\n", console.text);
    }
    Lumisyn::Program* vertex = MakeProgram(Lumisyn::kProgramStageVertex, {ShaderKeywordSet()});
    noPrograms->state.AddProgram(Lumisyn::kProgramStageVertex, vertex);
    // The pass holds its own reference after AddProgram, so the test gives up the one it got from
    // MakeProgram. The program lives on, as the next check gets past the vertex stage.
    vertex->Release(kMemShader);
    {
        ConsoleCapture console;
        EXPECT_FALSE(noPrograms->IsSupported());
        EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Support' - Pass 'P0' has no fragment shader\n", console.text);
    }
    noPrograms->Release();

    Lumisyn::Pass* complete = MakePass(nullptr);
    EXPECT_TRUE(complete->IsSupported());
    complete->Release();

    // A pass of this type only refers to another one and is reported as unsupported by itself.
    Lumisyn::Pass* usePass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassUsePass);
    EXPECT_FALSE(usePass->IsSupported());
    usePass->Release();

    Lumisyn::Pass* grab = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassGrab);
    DeviceCapabilities& caps = scoped.device.MutableCaps();
    caps.supportsRenderTextures = true;
    // Render textures are on for both checks, so this value alone turns the answer from false to
    // true. A grab pass has no programs, and the missing stages do not count against it.
    caps.npotRenderTextureSupport = 0;
    EXPECT_FALSE(grab->IsSupported());
    caps.npotRenderTextureSupport = 1;
    EXPECT_TRUE(grab->IsSupported());
    grab->Release();
    GetCurrentShaderName().clear();
}

TEST(RuntimeShaderSubShader, UnsupportedForwardAddTakesItsPathButNotTheShadowCaster)
{
    ScopedShaderTestDevice scoped;
    // Only the pass at index 2, the ForwardAdd without programs, is unsupported. Both ForwardBase
    // passes, at 0 and 3, go with it because they belong to the same path, which leaves the shadow
    // caster and the untagged pass.
    Lumisyn::SubShader* subShader =
        MakeSubShader({MakePass("ForwardBase"), MakePass("ShadowCaster"), MakePass("ForwardAdd", false),
                       MakePass("ForwardBase"), MakePass(nullptr)});
    // Set by hand, as no post-load runs here to find the pass.
    subShader->shadowCasterPass = 1;
    ConsoleCapture console;
    EXPECT_TRUE(subShader->RemoveUnsupportedPasses());
    ASSERT_EQ(2, subShader->GetPassCount());
    EXPECT_EQ(Lumisyn::kLightModeShadowCaster, subShader->GetPass(0)->state.lightMode);
    EXPECT_EQ(Lumisyn::kLightModeAlways, subShader->GetPass(1)->state.lightMode);
    // The shadow caster moved from index 1 to 0 when the pass before it was removed, and the
    // stored index has to follow.
    EXPECT_EQ(0, subShader->shadowCasterPass);
    VORNA_DELETE(subShader, kMemShader);
}

TEST(RuntimeShaderSubShader, UnsupportedVertexLitOrUntaggedPassMakesTheSubShaderUnusable)
{
    ScopedShaderTestDevice scoped;
    // The cast gives every element the type const char*; a bare nullptr would keep the list's type
    // from being deduced. Null stands for a pass without a LightMode tag, and the mixed spellings
    // show again that case does not matter.
    for (const char* lightMode : {"Vertex", "vertexlm", "VertexLMRGBM", static_cast<const char*>(nullptr)})
    {
        Lumisyn::SubShader* subShader = MakeSubShader({MakePass("ForwardBase"), MakePass(lightMode, false)});
        ConsoleCapture console;
        EXPECT_FALSE(subShader->RemoveUnsupportedPasses());
        EXPECT_EQ(std::string::npos, console.text.find("All passes removed"));
        // The sub-shader is given up as a whole, so no pass is taken out and the warning about
        // removed passes does not appear.
        EXPECT_EQ(2, subShader->GetPassCount());
        VORNA_DELETE(subShader, kMemShader);
    }

    GetCurrentShaderName() = "Test/Empty";
    // The other way to fail: a lone ForwardAdd may be removed with its path, but then nothing is
    // left. The result is false here too, this time with the warning and a pass count of zero.
    Lumisyn::SubShader* onlyAdd = MakeSubShader({MakePass("ForwardAdd", false)});
    ConsoleCapture console;
    EXPECT_FALSE(onlyAdd->RemoveUnsupportedPasses());
    // Searched for instead of compared whole, so other warnings in the capture do not matter.
    EXPECT_NE(std::string::npos, console.text.find("WARNING: Shader Unsupported: 'Test/Empty' - All passes removed\n"));
    EXPECT_EQ(0, onlyAdd->GetPassCount());
    VORNA_DELETE(onlyAdd, kMemShader);
    GetCurrentShaderName().clear();
}

// A shader made of the given sub-shaders, validated and post-loaded as the shader asset does.
Lumisyn::RuntimeShader* MakeShader(std::initializer_list<Lumisyn::SubShader*> subShaders)
{
    // Sub-shaders keep the order of the arguments, so the indices in the tests are argument
    // positions. The shader takes them over: a caller deletes the shader and nothing else.
    Lumisyn::RuntimeShader* shader = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    for (Lumisyn::SubShader* subShader : subShaders)
        shader->AddSubShader(subShader);
    dynamic_array<int32_t> list(kMemTempAlloc);
    // Runs before the post-load, which makes the selection from the finished list of sub-shaders.
    shader->ResolveDependencies(list, false);
    shader->PostLoad();
    return shader;
}

TEST(RuntimeShaderPostLoad, LODLimitAndPerPathSelection)
{
    ScopedShaderTestDevice scoped;
    // The limit is global to the process, so it is put back below before other shaders are
    // post-loaded.
    const int32_t savedLOD = GetGlobalMaximumShaderLOD();

    SetGlobalMaximumShaderLOD(200);
    Lumisyn::RuntimeShader* tooDetailed = MakeShader({MakeSubShader({MakePass("ForwardBase")}, 300)});
    // A sub-shader of LOD 300 is over the limit of 200 and no path group may use it, yet the
    // active index still gives 0 and not -1.
    EXPECT_EQ(0, tooDetailed->GetActiveSubShaderIndex());
    for (int32_t group = 0; group < Lumisyn::kRenderingPathGroupCount; ++group)
        EXPECT_EQ(-1, tooDetailed->GetPerPathSubShader(group)) << group;
    // The shader's own maximum takes the place of the global one: 300 is allowed although the
    // global limit is still 200. The selection changes only when the post-load runs again.
    tooDetailed->maximumLOD = 300;
    tooDetailed->PostLoad();
    EXPECT_EQ(0, tooDetailed->GetPerPathSubShader(2));
    VORNA_DELETE(tooDetailed, kMemShader);
    SetGlobalMaximumShaderLOD(savedLOD);

    // Vertex-lit A before forward B: group 2 may not pick B after group 0 took A.
    Lumisyn::RuntimeShader* paths = MakeShader({MakeSubShader({MakePass("Vertex")}),
                                                MakeSubShader({MakePass("ForwardBase"), MakePass("ForwardAdd")})});
    EXPECT_EQ(0, paths->GetActiveSubShaderIndex());
    EXPECT_EQ(0, paths->GetPerPathSubShader(0));
    EXPECT_EQ(-1, paths->GetPerPathSubShader(2));
    // Bit n of the mask stands for path group n, so a vertex-lit sub-shader has 1, which is group
    // 0 alone.
    EXPECT_EQ(1u, paths->GetSubShader(0).renderingPathMask);
    // Filled in for each sub-shader, including this one, which no group selected.
    EXPECT_EQ(1, paths->GetSubShader(1).hasForwardAddPass);
    EXPECT_EQ(1, paths->lit);
    VORNA_DELETE(paths, kMemShader);

    Lumisyn::RuntimeShader* always = MakeShader({MakeSubShader({MakePass(nullptr)})});
    // 5 is 1 + 4, the bits of groups 0 and 2: an untagged pass serves both, and group 3 gets
    // nothing.
    EXPECT_EQ(5u, always->GetSubShader(0).renderingPathMask);
    EXPECT_EQ(0, always->GetPerPathSubShader(0));
    EXPECT_EQ(0, always->GetPerPathSubShader(2));
    EXPECT_EQ(-1, always->GetPerPathSubShader(3));
    VORNA_DELETE(always, kMemShader);
}

TEST(RuntimeShaderPostLoad, ActiveSubShaderTagsGiveQueueProjectorAndBatching)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::SubShader* first = MakeSubShader({MakePass("ForwardBase"), MakePass("ShadowCaster")});
    SetTag(first->tags, "Queue", "Overlay+5");
    SetTag(first->tags, "IgnoreProjector", "TRUE");
    SetTag(first->tags, "DisableBatching", "LodFading");
    // Clears castsShadows but does not hide the pass: the index of the shadow caster is still
    // recorded as 1.
    SetTag(first->tags, "ForceNoShadowCasting", "true");
    Lumisyn::SubShader* second = MakeSubShader({MakePass("ForwardBase")});
    // A sign without digits is no valid queue, so the post-load logs an error and this
    // sub-shader's own queue stays at -1.
    SetTag(second->tags, "Queue", "Transparent+");
    // Must exist before MakeShader, because the error is logged during the post-load in there.
    LogCapture log;
    Lumisyn::RuntimeShader* shader = MakeShader({first, second});
    EXPECT_EQ(4005, shader->renderQueue);
    EXPECT_EQ(4005, shader->GetSubShaderRenderQueue(0));
    // The second sub-shader has no usable queue of its own, so the query answers with the shader's
    // 4005, while the field checked next keeps -1.
    EXPECT_EQ(4005, shader->GetSubShaderRenderQueue(1));
    EXPECT_EQ(-1, shader->GetSubShader(1).renderQueue);
    EXPECT_TRUE(shader->ignoreProjector);
    EXPECT_EQ(Lumisyn::kDisableBatchingWhenLODFading, shader->disableBatching);
    EXPECT_EQ(0, shader->GetSubShader(0).castsShadows);
    EXPECT_EQ(1, shader->GetSubShader(0).shadowCasterPass);
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Undefined Queue: 'Transparent+'", log.messages[0]);
    // Tag ids ignore case, so "QUEUE" finds the tag that was set as "Queue". The tag's value is an
    // id as well, hence the comparison with the id of "Overlay+5".
    const int32_t queueTag = ShaderTagMap::GetTagId("QUEUE");
    EXPECT_EQ(ShaderTagMap::GetTagId("Overlay+5"), shader->GetTagValue(queueTag, 1));
    VORNA_DELETE(shader, kMemShader);
}

// The finder is a plain function without captured state, so the tests steer its answer through
// these two variables.
Lumisyn::RuntimeShader* s_FallbackShader = nullptr;
bool s_FallbackExists = false;
// It can give three answers: not found, found without a runtime shader, and found with one. The
// fallback test goes through them in this order.
Lumisyn::FoundShader FindTestFallback(const core::string& name, dynamic_array<int32_t>&, bool)
{
    Lumisyn::FoundShader found;
    found.found = s_FallbackExists && name == "Test/Fallback";
    found.runtime = found.found ? s_FallbackShader : nullptr;
    return found;
}

TEST(RuntimeShaderFallback, MissingEmptyAndFoundFallbacks)
{
    ScopedShaderTestDevice scoped;
    GetCurrentShaderName() = "Test/Main";
    // The finder is global, so the previous one is kept and put back at the end of the test.
    const Lumisyn::ShaderByNameFinder previousFinder = Lumisyn::SetShaderByNameFinder(FindTestFallback);
    dynamic_array<int32_t> list(kMemTempAlloc);
    Lumisyn::RuntimeShader* shader = MakeShader({MakeSubShader({MakePass("ForwardBase")})});
    // Set after MakeShader, so the fallback is looked up only by the explicit AppendFallback calls
    // below.
    shader->fallbackName = "Test/Fallback";
    shader->dependencies.push_back(Lumisyn::ShaderDependency{"BaseMap", "Test/Missing"});
    {
        s_FallbackExists = false;
        ConsoleCapture console;
        shader->AppendFallback(list, false);
        shader->ResolveDependencies(list, false);
        EXPECT_EQ("Shader 'Test/Main': fallback shader 'Test/Fallback' not found\n"
                  "Shader 'Test/Main': dependency 'BaseMap' shader 'Test/Missing' not found\n",
                  console.text);
        // A missing fallback or dependency is only reported; the shader keeps the sub-shader it
        // had.
        EXPECT_EQ(1, shader->GetSubShaderCount());
    }
    {
        // The name is now found but s_FallbackShader is still null, which gives a different
        // message from a missing shader.
        s_FallbackExists = true;
        ConsoleCapture console;
        shader->AppendFallback(list, false);
        EXPECT_EQ("Shader 'Test/Main': failed to set fallback shader 'Test/Fallback'\n", console.text);
    }
    s_FallbackShader = MakeShader({MakeSubShader({MakePass("Vertex")}), MakeSubShader({MakePass(nullptr)})});
    shader->AppendFallback(list, false);
    // One sub-shader of its own plus the two from the fallback, appended after it in their order.
    ASSERT_EQ(3, shader->GetSubShaderCount());
    // The passes are shared and not copied: both shaders hold the same object, so its count is 2.
    EXPECT_EQ(s_FallbackShader->GetSubShader(0).GetPass(0), shader->GetSubShader(1).GetPass(0));
    EXPECT_EQ(2, shader->GetSubShader(1).GetPass(0)->GetRefCount());
    // The results of the fallback's own post-load are not taken over. Its vertex-lit sub-shader
    // had a mask there, but the appended one starts at 0 until this shader is post-loaded itself.
    EXPECT_EQ(-1, shader->GetSubShader(1).renderQueue);
    EXPECT_EQ(0u, shader->GetSubShader(1).renderingPathMask);
    // The fallback may go first: its reference is dropped and the shared pass stays alive through
    // the remaining one.
    VORNA_DELETE(s_FallbackShader, kMemShader);
    EXPECT_EQ(1, shader->GetSubShader(1).GetPass(0)->GetRefCount());
    VORNA_DELETE(shader, kMemShader);
    s_FallbackShader = nullptr;
    Lumisyn::SetShaderByNameFinder(previousFinder);
    GetCurrentShaderName().clear();
}

TEST(RuntimeShaderErrors, OrderedErrorsFirstAndDuplicatesMerged)
{
    Lumisyn::ShaderErrors errors;
    // The arguments after the message are the line, whether it is a warning, and whether the
    // record is sticky.
    errors.Add("late warning", 1, true, false);
    errors.Add("b", 7, false, true);
    errors.Add("a", 7, false, false);
    errors.Add("a", 7, false, false);
    errors.Add("z", 2, false, false);
    EXPECT_TRUE(errors.HasErrors());
    std::vector<std::string> order;
    for (const Lumisyn::ShaderError& error : errors.GetErrors())
        order.push_back(error.message);
    EXPECT_EQ((std::vector<std::string>{"z", "a", "b", "late warning"}), order);
    // Only "b" was added as sticky, so it alone survives.
    errors.ClearNonSticky();
    ASSERT_EQ(1u, errors.GetErrors().size());
    EXPECT_EQ("b", errors.GetErrors().begin()->message);
    Lumisyn::ShaderErrors warnings;
    warnings.Add("w", 0, true, false);
    EXPECT_FALSE(warnings.HasErrors());
}

// Recorded before the first test: what the start-up pairs of the test program made.
struct ShaderSystemStartState : testing::Environment
{
    void SetUp() override { keywordMapReady = ShaderKeywordMap::IsInitialized(); }
    static bool keywordMapReady;
};
bool ShaderSystemStartState::keywordMapReady = false;
// Registered while the program's globals are initialised, which is before the tests are run, as
// googletest requires. The framework owns the object from then on and deletes it.
testing::Environment* const s_ShaderSystemStartState = testing::AddGlobalTestEnvironment(new ShaderSystemStartState);

TEST(ShaderSystem, StartUpPairRanBeforeTheFirstTest)
{
    EXPECT_TRUE(ShaderSystemStartState::keywordMapReady);
    // INT_MAX means no LOD limit. The check also relies on other tests restoring the limit after
    // they change it.
    EXPECT_EQ(INT_MAX, GetGlobalMaximumShaderLOD());
}
}
