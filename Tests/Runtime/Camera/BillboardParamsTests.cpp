// Billboard vectors from view matrices (level views, a view straight down that falls back to the
// camera's x axis), the keyword and vectors written into a parameter block, and the scope that
// puts back only what an update changed.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/BillboardParams.h"

namespace
{
// Fills the upper 3x3 part row by row and leaves the rest as identity, so the view has no
// translation. The rows are taken as given, neither normalised nor checked for being
// perpendicular, which lets a case pass an axis of length 2.
Matrix4x4f ViewWithRows(const Vector3f& right, const Vector3f& up, const Vector3f& forward)
{
    Matrix4x4f m;
    m.SetIdentity();
    for (int c = 0; c < 3; ++c)
    {
        m.Get(0, c) = right[c];
        m.Get(1, c) = up[c];
        m.Get(2, c) = forward[c];
    }
    return m;
}

// Compares each component within 1e-5 and names the case and the component on failure.
void ExpectVector(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << what << " component " << i;
}
}

// The expected normal is the forward row flattened to the horizontal plane and normalised: (0,
// 0.707, 0.707) loses its y and becomes (0, 0, 1). For the level and tilted views the tangent is
// (-normal.z, 0, normal.x), and the angle is that of the normal in the xz plane.
TEST(BillboardParamsTest, VectorsAndAngleFollowTheViewsHeading)
{
    // About 0.7071, so that the tilted rows have unit length.
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* what;
        Vector3f right, up, forward;
        Vector3f tangent, normal;
        float angle;
    } const cases[] = {
        {"forward +z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 1}, 1.5707964f},
        {"forward +x", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0f},
        {"forward -z", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, -1}, 4.712389f},
        {"tilted forward", {1, 0, 0}, {0, h, -h}, {0, h, h}, {-1, 0, 0}, {0, 0, 1}, 1.5707964f},
        // Looking straight down: the camera's own x axis, unnormalised, is the tangent.
        {"straight down", {0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        Vector3f tangent, normal;
        const float angle = ComputeBillboardVectors(ViewWithRows(c.right, c.up, c.forward), tangent, normal);
        ExpectVector(c.tangent, tangent, c.what);
        ExpectVector(c.normal, normal, c.what);
        EXPECT_NEAR(c.angle, angle, 1e-5f) << c.what;
        // The angle is wrapped into [0, 2π): forward -z would be -π/2 from a plain arctangent and
        // is expected as 4.712389.
        EXPECT_GE(angle, 0.0f) << c.what;
        EXPECT_LT(angle, 6.2831855f) << c.what;
    }
}

TEST(BillboardParamsTest, UpdateWritesTheKeywordAndTheThreeVectors)
{
    // The keyword is used as an index below, so a negative value has to stop the test here.
    ASSERT_GE(GetBillboardFaceCameraPosKeyword(), 0);
    BuiltinShaderParamValues block;
    ShaderKeywordSet keywords;
    const Matrix4x4f view = ViewWithRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_NEAR(1.5707964f, UpdateBillboardCameraParams(keywords, block, true, view, {1, 2, 3}), 1e-5f);
    EXPECT_TRUE(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
    // The tangent and normal carry 0 in w, while the third vector packs the camera position in xyz
    // and the angle in w.
    const BuiltinVector4 t = block.vectors[kShaderVecBillboardTangent];
    const BuiltinVector4 n = block.vectors[kShaderVecBillboardNormal];
    const BuiltinVector4 p = block.vectors[kShaderVecBillboardCameraParams];
    EXPECT_EQ(-1.0f, t.x);
    EXPECT_EQ(0.0f, t.w);
    EXPECT_EQ(1.0f, n.z);
    EXPECT_EQ(0.0f, n.w);
    EXPECT_EQ(1.0f, p.x);
    EXPECT_EQ(2.0f, p.y);
    EXPECT_EQ(3.0f, p.z);
    EXPECT_NEAR(1.5707964f, p.w, 1e-5f);
    // Updating the same set with false has to clear a keyword that is already on.
    UpdateBillboardCameraParams(keywords, block, false, view, {1, 2, 3});
    EXPECT_FALSE(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
}

TEST(BillboardParamsTest, ScopeRestoresOnlyAfterAnUpdate)
{
    const int32_t keyword = GetBillboardFaceCameraPosKeyword();
    ASSERT_GE(keyword, 0);
    const Matrix4x4f camera = ViewWithRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const Matrix4x4f light = ViewWithRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    // Both starting states are needed, because restoring means switching the keyword off in one
    // and on again in the other.
    for (const bool keywordBefore : {false, true})
    {
        BuiltinShaderParamValues block;
        ShaderKeywordSet keywords;
        UpdateBillboardCameraParams(keywords, block, keywordBefore, camera, {5, 6, 7});
        // A copy, so later writes to the block do not reach it.
        const BuiltinShaderParamValues before = block;
        {
            BillboardParamsScope untouched(keywords, block);
            // Changes made beside a scope that never updated stay.
            block.vectors[kShaderVecBillboardCameraParams].x = 9.0f;
        }
        EXPECT_EQ(9.0f, block.vectors[kShaderVecBillboardCameraParams].x);
        // Puts back the x that the first update wrote from {5, 6, 7}, so that the block equals the
        // saved copy again.
        block.vectors[kShaderVecBillboardCameraParams].x = 5.0f;
        {
            BillboardParamsScope scope(keywords, block);
            scope.Update(!keywordBefore, light, {0, 0, 0});
            EXPECT_EQ(!keywordBefore, keywords.IsEnabled(keyword));
            // The camera's heading gives a tangent x of -1 and the light's gives 0, so this shows
            // the update reached the block.
            EXPECT_EQ(0.0f, block.vectors[kShaderVecBillboardTangent].x);
        }
        EXPECT_EQ(keywordBefore, keywords.IsEnabled(keyword));
        // The scope ended at the brace above. Its update had written position 0 and angle 0, so
        // finding 5, 7 and 1.5707964 in the camera vector again shows that the old values
        // returned.
        for (int32_t v : {int32_t(kShaderVecBillboardTangent), int32_t(kShaderVecBillboardNormal), int32_t(kShaderVecBillboardCameraParams)})
        {
            EXPECT_EQ(before.vectors[v].x, block.vectors[v].x) << v;
            EXPECT_EQ(before.vectors[v].z, block.vectors[v].z) << v;
            EXPECT_EQ(before.vectors[v].w, block.vectors[v].w) << v;
        }
    }
}
