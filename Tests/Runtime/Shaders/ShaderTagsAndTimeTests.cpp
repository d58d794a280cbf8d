// Tag ids (case-insensitive, built-ins first) and the built-in time and colour-space values.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Shaders/ShaderTimeParameters.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
// Checks the tag table by looking names up to ids and ids back to names, then the time values
// along two paths. The first path writes into a local BuiltinShaderParamValues; the second goes
// through SetShaderTimeParameters and reads the values back from an installed ShaderTestDevice.
// Vectors are addressed by bare index, and both paths rely on the same layout, with time at 70 and
// the deltas at 74.
TEST(ShaderTagMap, BuiltinsComeFirstAndCaseIsIgnored)
{
    EXPECT_EQ(kShaderTagLightMode, ShaderTagMap::GetTagId("lightmode"));
    EXPECT_EQ(kShaderTagQueue, ShaderTagMap::GetTagId("Queue"));
    EXPECT_EQ(kShaderTagPassFlags, ShaderTagMap::GetTagId("PASSFLAGS"));
    EXPECT_STREQ("VertexLM", ShaderTagMap::GetTagName(kShaderTagVertexLM));
    const int32_t id = ShaderTagMap::GetTagId("RenderTypeForTagTest");
    EXPECT_GE(id, kShaderTagBuiltinCount);
    // The other spelling must return the id just handed out instead of registering a second tag.
    EXPECT_EQ(id, ShaderTagMap::GetTagId("rendertypefortagtest"));
    EXPECT_STREQ("<unknown tag>", ShaderTagMap::GetTagName(1 << 20));
    EXPECT_STREQ("<unknown tag>", ShaderTagMap::GetTagName(-1));
}

TEST(ShaderTimeParameters, TimeDeltaAndColourSpaceVectors)
{
    BuiltinShaderParamValues values;
    WriteShaderTimeParameters(values, 10.0f, 0.0f, 1.0f, false);
    const BuiltinVector4& time = values.vectors[70];
    // The four parts are the time scaled by 1/20, 1, 2 and 3: 10 gives 0.5, 10, 20 and 30.
    EXPECT_EQ(0.5f, time.x);
    EXPECT_EQ(10.0f, time.y);
    EXPECT_EQ(20.0f, time.z);
    EXPECT_EQ(30.0f, time.w);
    EXPECT_EQ(std::fmod(10.0f, 3.1415927f), values.vectors[73].x);
    EXPECT_EQ(std::sin(10.0f), values.vectors[71].w);
    const BuiltinVector4& delta = values.vectors[74];
    // The deltas are clamped before their reciprocals are taken: 0 becomes 0.005 with 1/0.005 =
    // 200, and 1 becomes 0.2 with 1/0.2 = 5. A zero delta therefore causes no division by zero.
    EXPECT_EQ(0.005f, delta.x);
    EXPECT_FLOAT_EQ(200.0f, delta.y);
    EXPECT_EQ(0.2f, delta.z);
    EXPECT_FLOAT_EQ(5.0f, delta.w);
    EXPECT_EQ(0.5f, values.vectors[84].x);
    EXPECT_EQ(0.0f, values.vectors[86].w);
    // Rewrites the same object, so every value checked below must be replaced, not left over from
    // the first call.
    WriteShaderTimeParameters(values, 10.0f, 0.02f, 0.02f, true);
    EXPECT_EQ(0.21404114f, values.vectors[84].x);
    EXPECT_EQ(4.594794f, values.vectors[85].x);
    EXPECT_EQ(1.0f, values.vectors[86].w);
    EXPECT_EQ(1.0f - 0.039999984f, values.vectors[97].w);
    // 0.02 lies inside the clamp range and passes unchanged.
    EXPECT_EQ(0.02f, values.vectors[74].x);
}

TEST(ShaderTimeParameters, WrittenIntoTheCurrentDevice)
{
    ScopedShaderTestDevice scoped;
    SetShaderTimeParameters(10.0f);
    EXPECT_EQ(10.0f, scoped.device.GetBuiltinParamValues().vectors[70].y);
    // Without a time manager the level time is 0 and both deltas clamp to 0.005.
    SetShaderTimeParameters(-1.0f);
    EXPECT_EQ(0.0f, scoped.device.GetBuiltinParamValues().vectors[70].y);
    EXPECT_EQ(0.005f, scoped.device.GetBuiltinParamValues().vectors[74].x);
}
}
