// Which lights the forward loop renders shadows for, from the light blocks of the receivers it
// meets: the first shadowed main light is the main shadow light, another node's different main
// light gets a record of its own, shadowed additional lights get one when local shadows are
// allowed and the sub-shader's additive pass has shadow variants, and a local light whose view
// depth minus its range lies beyond the shadow distance gets none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"

namespace
{
// A block header with its additional lights behind it, as the loop's byte array holds them.
struct Block
{
    ForwardLightsBlock header{};
    const ActiveLight* addLights[4] = {};
};

class ForwardShadowReceiversTest : public testing::Test
{
protected:
    // A shadowed light (shadow type 0 unshadowed) at the view depth z, inside the shadow range.
    const ActiveLight& AddLight(int32_t type, float z, float range, int32_t shadowType = 1)
    {
        SharedLightData* light = VORNA_NEW(SharedLightData, kMemLightData)();
        light->Reset();
        light->m_Type = type;
        light->m_Range = range;
        light->m_Shadows.m_Type = shadowType;
        light->lightToWorld.SetTranslate(Vector3f(0.0f, 0.0f, z));
        light->Precalc();
        ActiveLight entry;
        entry.light = light;
        entry.lightType = type;
        entry.insideShadowRange = true;
        m_Active.lights.push_back(entry);
        return m_Active.lights.back();
    }
    Block MakeBlock(const ActiveLight* main, const std::vector<const ActiveLight*>& adds)
    {
        Block block;
        block.header.mainLight = main;
        block.header.addLightCount = int32_t(adds.size());
        for (size_t i = 0; i < adds.size(); ++i)
            block.addLights[i] = adds[i];
        return block;
    }
    // A receiving node around (0, 0, z), or one that does not receive.
    static RenderNode Node(float z, bool receives = true)
    {
        RenderNode node;
        node.worldAABB = AABB(Vector3f(0.0f, 0.0f, z), Vector3f(0.5f, 0.5f, 0.5f));
        node.SetFlags(receives ? kRendererReceiveShadows : 0u);
        return node;
    }
    // Shadow distance 5 from the origin looking along +z; receivers count up to z 100.
    static void Begin(ForwardShadows& shadows, bool localShadows)
    {
        shadows.considered = true;
        shadows.localShadowsAllowed = localShadows;
        shadows.shadowDistance = 5.0f;
        shadows.cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
        shadows.cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
        shadows.range.useSphere = false;
        shadows.range.rangePlane.normal = Vector3f(0.0f, 0.0f, -1.0f);
        shadows.range.rangePlane.distance = 100.0f;
    }

    ActiveLights m_Active;
};

TEST_F(ForwardShadowReceiversTest, MainAndAdditionalLightsGetRecordsInTheOrderTheyAreMet)
{
    m_Active.lights.reserve(8);
    const ActiveLight& sun = AddLight(kLightDirectional, 0.0f, 10.0f);
    const ActiveLight& otherSun = AddLight(kLightDirectional, 0.0f, 10.0f);
    const ActiveLight& farPoint = AddLight(kLightPoint, 20.0f, 10.0f);
    const ActiveLight& nearPoint = AddLight(kLightPoint, 12.0f, 10.0f);
    const ActiveLight& unshadowed = AddLight(kLightPoint, 1.0f, 10.0f, 0);
    const ActiveLight& farSpot = AddLight(kLightSpot, 16.0f, 10.0f);
    Lumisyn::SubShader sub;
    sub.forwardAddShadows = 1;
    ForwardShadows shadows;
    Begin(shadows, true);
    struct Step
    {
        RenderNode node;
        Block block;
    };
    const Step steps[] = {{Node(0.0f), MakeBlock(&sun, {&farPoint, &nearPoint, &unshadowed})},
                          {Node(1.0f), MakeBlock(&otherSun, {&nearPoint})},
                          {Node(2.0f, false), MakeBlock(&otherSun, {&nearPoint})},
                          {Node(300.0f), MakeBlock(&sun, {})},
                          {Node(3.0f), MakeBlock(nullptr, {&farSpot})}};
    for (const Step& step : steps)
        shadows.CollectReceivers(step.node, step.block.header, sub);

    EXPECT_EQ(&sun, shadows.mainShadowLight);
    EXPECT_EQ(&sun, shadows.mainShadow.light);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), shadows.mainShadow.receiverBounds.max) << "only the first node";
    ASSERT_EQ(2u, shadows.shadowedLights.size());
    EXPECT_EQ(&nearPoint, shadows.shadowedLights[0].light) << "12 - 10 lies within 5; 20 - 10 and 16 - 10 do not";
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 1.5f), shadows.shadowedLights[0].receiverBounds.max) << "both receiving nodes";
    EXPECT_EQ(&otherSun, shadows.shadowedLights[1].light);
    EXPECT_EQ(Vector3f(-0.5f, -0.5f, 0.5f), shadows.shadowedLights[1].receiverBounds.min);
}

// Additional lights need local shadows and an additive pass with shadow variants.
TEST_F(ForwardShadowReceiversTest, AdditionalLightsNeedLocalShadowsAndShadowedAdditivePasses)
{
    const ActiveLight& point = AddLight(kLightPoint, 2.0f, 10.0f);
    struct Case
    {
        bool localShadows;
        uint8_t forwardAddShadows;
        bool recorded;
    };
    for (const Case& c : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 0, false}})
    {
        Lumisyn::SubShader sub;
        sub.forwardAddShadows = c.forwardAddShadows;
        ForwardShadows shadows;
        Begin(shadows, c.localShadows);
        const Block block = MakeBlock(nullptr, {&point});
        shadows.CollectReceivers(Node(0.0f), block.header, sub);
        EXPECT_EQ(c.recorded, !shadows.shadowedLights.empty()) << c.localShadows << " " << int(c.forwardAddShadows);
        EXPECT_EQ(nullptr, shadows.mainShadowLight);
    }
}
} // namespace
