// Realtime shadows drawn by the forward loop on the GLES device: a cube that only casts hangs
// between the light and a plane that receives; the loop renders the light's map, binds it with
// its matrix and the shadow keywords, and the plane's shadowed variant compares against it. The
// plain variant draws white, so a keyword left off shows as a plane without a shadow.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include "Tests/PngFilesForTests.h"

namespace forwardlooptest
{
namespace
{
// The receiver's unshadowed variants: white when lit, black in the base pass under an additive light.
const char kUnshadowedSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(1.0); }\n#endif\n";
const char kUnlitSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(0.0, 0.0, 0.0, 1.0); }\n#endif\n";

class ForwardShadowsGLESTest : public ShadowSettingsGLESTest
{
protected:
    // A receiving plane at z 5 over the view behind the caster cube.
    // A directional light shades in the base pass; a spot light in the additive one over black.
    void BuildScene(bool additive)
    {
        std::vector<PassDescription> passes;
        if (additive)
        {
            passes.push_back({kUnlitSource, Lumisyn::kLightModeForwardBase, false});
            PassDescription add{kUnshadowedSource, Lumisyn::kLightModeForwardAdd, false, kShadowSamplingSource, "SHADOWS_DEPTH"};
            add.additive = true;
            passes.push_back(add);
        }
        else
            passes.push_back({kUnshadowedSource, Lumisyn::kLightModeForwardBase, false, kShadowSamplingSource, "SHADOWS_SCREEN"});
        Shader& receiver = NewShader(passes);
        MeshRenderer& plane = NewQuad(NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        plane.SetShadowCastingMode(0);
        AddCasterCube();
    }

    std::vector<Pixel> RenderFrame(Camera& camera, const char* frameName)
    {
        RendererScene::ForEachDirty(true);
        EXPECT_TRUE(camera.Cull());
        EXPECT_TRUE(camera.Render());
        std::vector<Pixel> pixels = ReadBack();
        std::vector<uint8_t> bytes;
        for (const Pixel& pixel : pixels)
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        WriteFramePNG(frameName, m_Width, m_Height, bytes);
        return pixels;
    }
};

// A parallel light keeps the caster's size.
TEST_F(ForwardShadowsGLESTest, AMainDirectionalLightShadowsThePlaneInTheBasePass)
{
    BuildScene(false);
    AddShadowedLight(kLightDirectional);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsDirectional"), 0.3f, "directional");
}

// From the spot's apex the cube's near face (z 2.7) casts the shadow.
TEST_F(ForwardShadowsGLESTest, ASpotLightShadowsThePlaneInTheAdditivePass)
{
    BuildScene(true);
    AddShadowedLight(kLightSpot);
    SetPixelLightCount(4);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsSpot"), 0.3f * 5.0f / 2.7f, "spot");
}
} // namespace
} // namespace forwardlooptest
