// Pass state: the clamps of the device-state descriptions, the stencil groups, state keys and
// the blend-capability test.
#include <gtest/gtest.h>

#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderModelBuilders.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace Lumisyn;

TEST(PassState, ValuesAreTruncatedAndClamped)
{
    ScopedShaderTestDevice scoped;
    ShaderPropertySheet sheet(kMemShader);
    const int32_t mask = ShaderPropertyName::Find("_PassStateMask");
    // The mask comes from a property and the other values are constants, so both sources go
    // through the same limits. 20 is above the largest mask and is cut to 15.
    sheet.SetFloat(mask, 20.0f);
    PassState state;
    // The constant depth bias is an integer and loses its fraction, so 1.9 becomes 1. The slope
    // bias stays a float and keeps -0.75.
    state.values[kStateDepthBias].value = 1.9f;
    state.values[kStateSlopeDepthBias].value = -0.75f;
    state.values[kStateColorMask].property = mask;
    // Values outside their range are pulled to the nearest end: source factor 14 becomes 10, blend
    // operation -2 becomes 0, and cull mode 7 becomes Back.
    state.values[kStateSrcBlend].value = 14.0f;
    state.values[kStateBlendOp].value = -2.0f;
    state.values[kStateCull].value = 7.0f;
    state.values[kStateDepthTest].value = 4.0f;
    // Depth writing is a switch and is not truncated like the others: 0.5 would become 0, but the
    // result is 1.
    state.values[kStateDepthWrite].value = 0.5f;
    // The stencil masks are bytes, so 300 wraps to 44 and is not limited to 255. Changing only a
    // mask does not turn the stencil test on.
    state.values[kStateStencilReadMask].value = 300.0f;
    DeviceStateDescs d = state.MakeDeviceStateDescs(&sheet, nullptr);
    EXPECT_EQ(1, d.raster.depthBias);
    EXPECT_EQ(-0.75f, d.raster.slopeScaledDepthBias);
    EXPECT_EQ(GfxCullMode::Back, d.raster.cullMode);
    EXPECT_EQ(15u, d.blend.writeMask);
    EXPECT_EQ(10, d.blend.srcColor);
    EXPECT_EQ(0, d.blend.colorOp);
    EXPECT_EQ(4, d.depth.depthFunc);
    EXPECT_EQ(1, d.depth.depthWrite);
    EXPECT_EQ(300 & 0xFF, d.stencil.readMask);
    EXPECT_EQ(0, d.stencil.enabled);
    sheet.SetFloat(mask, -3.0f);
    d = state.MakeDeviceStateDescs(&sheet, nullptr);
    EXPECT_EQ(0u, d.blend.writeMask);

    // The first call makes the states for key 0 and the second finds them, so each kind of
    // description reaches the device once.
    EXPECT_TRUE(state.EnsureDeviceStates(0, &sheet, nullptr));
    EXPECT_FALSE(state.EnsureDeviceStates(0, &sheet, nullptr));
    EXPECT_EQ(1u, scoped.device.blendDescs.size());
    EXPECT_EQ(1u, scoped.device.stencilDescs.size());
    // A key without a set of its own gets the first set and not null.
    EXPECT_EQ(&state.GetDeviceStateSets()[0], state.FindDeviceStates(12345));

    // The stencil reference is evaluated like any value: 3.7 through a property truncates to 3.
    const int32_t reference = ShaderPropertyName::Find("_PassStateRef");
    sheet.SetFloat(reference, 3.7f);
    state.stencilReference.property = reference;
    EXPECT_EQ(3, int32_t(state.EvaluateStateValue(state.stencilReference, &sheet, nullptr)));
}

TEST(PassState, StencilGroupsFollowTheCullMode)
{
    struct Case
    {
        int32_t cull;
        uint8_t frontCompare;
        uint8_t backCompare;
    };
    // General group compare 3 (Equal), front group 5, back group 6.
    const Case cases[] = {{kCullOff, 3, 3}, {kCullFront, 5, 3}, {kCullBack, 3, 6}};
    // With a general group that is not the default, a visible side uses the general group and a
    // culled side uses its own. Culling front faces therefore gives 5 for the front and 3 for the
    // back, and with culling off both sides get 3.
    for (const Case& c : cases)
    {
        PassState state;
        state.values[kStateCull].value = float(c.cull);
        state.values[kStateStencilGeneral].value = 3.0f;
        state.values[kStateStencilGeneral + 1].value = 2.0f;
        state.values[kStateStencilFront].value = 5.0f;
        state.values[kStateStencilBack].value = 6.0f;
        // The last slot of the back group is its depth-fail operation. 12 is past the end of the
        // range and must come out as 7.
        state.values[kStateStencilBack + 3].value = 12.0f;
        const DeviceStateDescs d = state.MakeDeviceStateDescs(nullptr, nullptr);
        EXPECT_EQ(1, d.stencil.enabled) << c.cull;
        EXPECT_EQ(c.frontCompare, d.stencil.frontCompare) << c.cull;
        EXPECT_EQ(c.backCompare, d.stencil.backCompare) << c.cull;
        // Only with back faces culled is the back group used, so only then can its limited
        // operation be seen.
        if (c.cull == kCullBack)
        {
            EXPECT_EQ(7, d.stencil.backZFail);
        }
    }
    // A default general group: front and back groups as declared; default groups stay off.
    PassState split;
    // Only the front comparison differs from the defaults, and that alone is enough to enable the
    // stencil test.
    split.values[kStateStencilFront].value = 2.0f;
    DeviceStateDescs d = split.MakeDeviceStateDescs(nullptr, nullptr);
    EXPECT_EQ(1, d.stencil.enabled);
    EXPECT_EQ(2, d.stencil.frontCompare);
    EXPECT_EQ(kCompareAlways, d.stencil.backCompare);
}

TEST(PassState, BlendCapabilities)
{
    ScopedShaderTestDevice scoped;
    DeviceCapabilities& caps = scoped.device.MutableCaps();
    struct Case
    {
        // The requested blend state: factors for colour and alpha, then the two operations.
        int32_t src, dst, srcAlpha, dstAlpha, op, opAlpha;
        // The device capabilities for the case. A case that must fail has just the one it needs
        // switched off, except the last, which fails with everything available.
        bool srcDstColor, separateAlpha, subtract, minMax, logic, advanced;
        bool supported;
    };
    // The first two rows differ only in one capability, which shows that the colour factor depends
    // on it. In the third, operations 0 and 1 differ between colour and alpha, so separate alpha
    // blending is needed although the factors are equal.
    const Case cases[] = {
        {kBlendSrcColor, 0, kBlendSrcColor, 0, 0, 0, false, true, true, true, true, true, false},
        {kBlendSrcColor, 0, kBlendSrcColor, 0, 0, 0, true, true, true, true, true, true, true},
        {1, 0, 1, 0, 0, 1, true, false, true, true, true, true, false},
        {1, 0, 1, 0, 1, 1, true, true, false, true, true, true, false},
        {1, 0, 1, 0, 4, 4, true, true, true, false, true, true, false},
        {1, 0, 1, 0, 7, 7, true, true, true, true, false, true, false},
        {1, 0, 1, 0, 22, 22, true, true, true, true, true, true, true},
        {1, 0, 1, 0, 22, 22, true, true, true, true, true, false, false},
        // An advanced equation with different colour and alpha operations never runs.
        {1, 0, 1, 0, 22, 0, true, true, true, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        // The device is shared by all cases, so every capability is written again each time; one
        // left out would carry over from the case before.
        caps.blendSrcDstColorFactors = c.srcDstColor;
        caps.supportsSeparateAlphaBlend = c.separateAlpha;
        caps.supportsBlendSubtract = c.subtract;
        caps.supportsBlendMinMax = c.minMax;
        caps.supportsBlendLogicOps = c.logic;
        caps.supportsAdvancedBlendOps = c.advanced;
        PassState state;
        state.values[kStateSrcBlend].value = float(c.src);
        state.values[kStateDstBlend].value = float(c.dst);
        state.values[kStateSrcBlendAlpha].value = float(c.srcAlpha);
        state.values[kStateDstBlendAlpha].value = float(c.dstAlpha);
        state.values[kStateBlendOp].value = float(c.op);
        state.values[kStateBlendOpAlpha].value = float(c.opAlpha);
        EXPECT_EQ(c.supported, state.IsRenderStateSupported()) << c.src << " " << c.op << "/" << c.opAlpha;
    }
}

TEST(PassState, StatePropertiesAndStateKeys)
{
    ShaderPropertySheet defaults(kMemShader);
    const int32_t cull = ShaderPropertyName::Find("_PassStateCull");
    const int32_t zTest = ShaderPropertyName::Find("_PassStateZTest");
    defaults.SetFloat(cull, 2.0f);
    PassState state;
    // The same property drives two states here, and it must still be listed only once.
    state.values[kStateCull].property = cull;
    state.values[kStateDepthTest].property = zTest;
    state.values[kStateColorMask].property = cull;
    dynamic_array<int32_t> shaderIds(kMemTempAlloc);
    // This list already holds one of the two ids. Collecting must add only the missing one, at the
    // end, without a duplicate.
    shaderIds.push_back(zTest);
    state.CollectStateProperties(&defaults, shaderIds);
    EXPECT_EQ((std::vector<int32_t>{cull, zTest}),
              std::vector<int32_t>(state.GetStatePropertyIds().begin(), state.GetStatePropertyIds().end()));
    EXPECT_EQ((std::vector<int32_t>{zTest, cull}), std::vector<int32_t>(shaderIds.begin(), shaderIds.end()));
    // _PassStateZTest is no float of the defaults: states are made at every application.
    EXPECT_TRUE(state.HasPerApplyStates());

    // With no state properties there is nothing to tell materials apart, so the key is 0 whatever
    // the sheet contains.
    EXPECT_EQ(0u, ComputeStateKey(dynamic_array<int32_t>(kMemTempAlloc), &defaults, nullptr));
    ShaderPropertySheet material(kMemShader);
    material.SetFloat(cull, 1.0f);
    // The material's value takes precedence over the default of 2, so setting it to 1 has to give
    // a different key.
    const uint32_t front = ComputeStateKey(state.GetStatePropertyIds(), &material, &defaults);
    material.SetFloat(cull, 2.0f);
    const uint32_t back = ComputeStateKey(state.GetStatePropertyIds(), &material, &defaults);
    EXPECT_NE(front, back);
    // The key depends on the values and not on the sheet they come from: 2 in the material and 2
    // in the defaults give the same key, so such materials can share one set of states.
    EXPECT_EQ(back, ComputeStateKey(state.GetStatePropertyIds(), &defaults, nullptr));
}
}
