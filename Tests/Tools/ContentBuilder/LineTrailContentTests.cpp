// The start scene's line and trail as the player loads them: the four-point guide line with its
// widths and colours on the trail material, and the trail on the turning lip, whose points trace
// an arc around the lip as frames run through the player loop.
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>

#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"

namespace
{
using LineTrailContentTest = BuiltContentTest;

const char* ShaderNameOf(const Renderer& renderer)
{
    if (renderer.GetMaterials().size() != 1)
        return "";
    const Material* material = renderer.GetMaterials()[0];
    return material != nullptr && material->GetShader() != nullptr ? material->GetShader()->GetName() : "";
}
}

TEST_F(LineTrailContentTest, TheGuideLineLoadsAndTheLipTrailTracesAnArc)
{
    PlayerLoadFirstScene(false);
    Transform* lineObject = FindGameObjectByPath(kGuideLinePath);
    Transform* trailObject = FindGameObjectByPath(kLipTrailPath);
    ASSERT_NE(nullptr, lineObject);
    ASSERT_NE(nullptr, trailObject);
    auto* line = lineObject->GetGameObject().QueryComponent<LineRenderer>();
    auto* trail = trailObject->GetGameObject().QueryComponent<TrailRenderer>();
    ASSERT_NE(nullptr, line);
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(4, line->GetPositionCount());
    EXPECT_FALSE(line->GetUseWorldSpace());
    EXPECT_FLOAT_EQ(0.1f, line->GetParameters().startWidth);
    EXPECT_FLOAT_EQ(0.3f, line->GetParameters().endWidth);
    EXPECT_NE(line->GetParameters().m_StartColor, line->GetParameters().m_EndColor);
    EXPECT_TRUE(line->GetHasContent());
    EXPECT_STREQ("Vorna/Trail", ShaderNameOf(*line));
    EXPECT_STREQ("Vorna/Trail", ShaderNameOf(*trail));
    EXPECT_EQ(0, trail->GetColors().keys[4].a);

    const Vector3f pivot = trailObject->GetParent()->GetPosition();
    for (int frame = 0; frame < 40; ++frame)
    {
        PlayerLoop(false);
        const struct timespec pause = {0, 5000000};
        nanosleep(&pause, nullptr);
    }
    ASSERT_GT(trail->GetLivePointCount(), 2);
    float minX = 1e9f, maxX = -1e9f;
    for (int32_t k = 0; k < trail->GetLivePointCount(); ++k)
    {
        const Vector3f p = trail->GetLivePoint(k).position;
        // On the circle the child's offset draws around the lip's pivot.
        EXPECT_NEAR(1.5f, Magnitude(p - pivot), 1e-3f) << k;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 0.02f);
}
