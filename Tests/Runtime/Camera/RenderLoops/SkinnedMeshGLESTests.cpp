// A skinned bar drawn by a camera through the forward loop on llvmpipe: turning its upper bone
// by 90 degrees moves the upper arm's pixels onto the turned arm, and a blend-shape weight at
// the shape's full weight moves the bar's edge by the shape's delta.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/SkinnedBarForTests.h"

#include <cmath>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace forwardlooptest
{
namespace
{
// One colour, positions only.
const char kSkinnedBarSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nout vec4 color;\nvoid main() { color = _Color; }\n"
    "#endif\n";

const Pixel kBarGreen = {0, 255, 0, 255};
const Pixel kBarBackground = {0, 0, 0, 255};

class SkinnedMeshGLESTest : public ForwardLoopGLESTest
{
protected:
    // The bar in green.
    SkinnedMeshRenderer& NewBar()
    {
        Shader& shader = NewShader({{kSkinnedBarSource, Lumisyn::kLightModeAlways, false}});
        return NewSkinnedBar(NewMaterial(shader, nullptr, Vector4f(0, 1, 0, 1)), m_Objects, m_Assets);
    }

    // Pixel column or row of a world coordinate over the camera's -1 .. 1.
    static int32_t ToPixel(float world) { return int32_t(std::floor((world + 1.0f) * 32.0f)); }
};

TEST_F(SkinnedMeshGLESTest, TurningTheUpperBoneMovesTheUpperArm)
{
    SkinnedMeshRenderer& bar = NewBar();
    Camera& camera = NewCamera();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(0.5f))) << "the upper arm in its bind pose";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "left of the joint";

    // A quarter turn about z carries the upper arm from +y to -x.
    bar.GetBones()[1].Get()->SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, 1.57079633f)));
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBack();
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0), ToPixel(0.5f))) << "where the upper arm was";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "the turned arm";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.75f), ToPixel(0))) << "the turned arm's end";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm stays";
}

TEST_F(SkinnedMeshGLESTest, AFullShapeWeightMovesTheEdgeByTheDelta)
{
    SkinnedMeshRenderer& bar = NewBar();
    Camera& camera = NewCamera();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    const int32_t row = ToPixel(-0.5f);
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.05f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row));

    bar.SetBlendShapeWeight(0, 100.0f);
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.2f), row)) << "inside the moved edge";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.33f), row)) << "just inside 0.35";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row)) << "beyond the moved edge";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), ToPixel(0.5f))) << "the upper arm has no shape";
}
} // namespace
} // namespace forwardlooptest
