// A renderer in a cross-fading LOD group gets its side of the fade in "vorna_LODFade" (magnitude,
// then the sixteenth step) with the cross-fade keyword on, through culling, the node queue and the
// forward loop on the GLES device; a renderer in no group draws its plain variant.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"

namespace forwardlooptest
{
namespace
{
// Blue without the keyword; with it the fade vector's two values in red and green.
const char kNoFadeSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0, 0.0, 1.0, 1.0); }\n#endif\n";
const char kFadeVectorSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 vorna_LODFade;\nout vec4 color;\n"
    "void main() { color = vec4(vorna_LODFade.x, vorna_LODFade.y, 0.0, 1.0); }\n#endif\n";

uint32_t FadeBandWord(float width)
{
    uint32_t word = 0;
    std::memcpy(&word, &width, sizeof(word));
    return word;
}

int32_t FadeByte(float value)
{
    return int32_t(std::lround(value * 255.0f));
}

bool NearFadeColour(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

TEST_F(ForwardLoopGLESTest, ARendererInAFadingGroupGetsItsSideOfTheFadeInTheShader)
{
    LODGroupManager* lods = GetLODGroupManager();
    ASSERT_NE(nullptr, lods);
    // The orthographic camera of size 1 measures 2: a band of 2 below level 0's limit 2.5 puts
    // it a quarter into the cross-fade, both levels shown.
    LODGroupRecord record;
    record.levelCount = 2;
    record.limits[0] = 2.5f;
    record.limits[1] = 10.0f;
    record.cullLimit = 10.0f;
    record.fadeWords[0] = FadeBandWord(2.0f);
    const uint32_t group = lods->AddGroup(record);
    ASSERT_NE(0u, group);

    Shader& shader = NewShader({{kNoFadeSource, Lumisyn::kLightModeAlways, false, kFadeVectorSource, "LOD_FADE_CROSSFADE"}});
    struct Column
    {
        const char* what;
        float x0, x1;
        int32_t lodMask;
        int32_t pixelX;
    } const columns[] = {
        {"level 0: the finer side", -1.0f, -0.34f, 0x1, 10},
        {"level 1: the coarser side", -0.33f, 0.33f, 0x2, 32},
        {"in no group", 0.34f, 1.0f, 0x0, 54},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Column& c : columns)
        renderers.push_back(&NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), c.x0, -1.0f, c.x1, 1.0f, 5.0f));
    // No component makes groups: the renderers' scene nodes are pointed at it by hand.
    RendererScene::ForEachDirty(true);
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        RendererSceneNode& node = GetRendererScene().GetNode(renderers[i]->GetSceneHandle());
        node.lodManager = 0;
        node.lodGroupIndex = uint16_t(columns[i].lodMask != 0 ? group : 0);
        node.lodMask = columns[i].lodMask;
    }
    RenderCamera(NewCamera());
    const std::vector<Pixel> pixels = ReadBackFrame("lod-fade");
    const Pixel finer = At(pixels, columns[0].pixelX, 32);
    const Pixel coarser = At(pixels, columns[1].pixelX, 32);
    const Pixel alone = At(pixels, columns[2].pixelX, 32);
    EXPECT_TRUE(NearFadeColour(finer, FadeByte(0.25f), FadeByte(0.25f), 0)) << Describe(finer);
    EXPECT_TRUE(NearFadeColour(coarser, FadeByte(0.75f), FadeByte(0.75f), 0)) << Describe(coarser);
    EXPECT_TRUE(NearFadeColour(alone, 0, 0, 255)) << Describe(alone);
    EXPECT_TRUE(lods->RemoveGroup(group));
}

// Both levels of one fading group drawn with one shared material: each draw still gets its own
// side of the fade, whichever level is drawn first.
TEST_F(ForwardLoopGLESTest, TheLevelsOfAFadingGroupSharingAMaterialEachGetTheirSideOfTheFade)
{
    LODGroupManager* lods = GetLODGroupManager();
    ASSERT_NE(nullptr, lods);
    Shader& shader = NewShader({{kNoFadeSource, Lumisyn::kLightModeAlways, false, kFadeVectorSource, "LOD_FADE_CROSSFADE"}});
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    for (const bool finerNearer : {true, false})
    {
        SCOPED_TRACE(finerNearer ? "the finer level drawn first" : "the coarser level drawn first");
        // As above: a quarter into the cross-fade.
        LODGroupRecord record;
        record.levelCount = 2;
        record.limits[0] = 2.5f;
        record.limits[1] = 10.0f;
        record.cullLimit = 10.0f;
        record.fadeWords[0] = FadeBandWord(2.0f);
        const uint32_t group = lods->AddGroup(record);
        ASSERT_NE(0u, group);
        MeshRenderer& finer = NewQuad(material, -1.0f, -1.0f, 0.0f, 1.0f, finerNearer ? 4.0f : 6.0f);
        MeshRenderer& coarser = NewQuad(material, 0.0f, -1.0f, 1.0f, 1.0f, finerNearer ? 6.0f : 4.0f);
        RendererScene::ForEachDirty(true);
        const std::pair<MeshRenderer*, int32_t> levels[] = {{&finer, 0x1}, {&coarser, 0x2}};
        for (const auto& [renderer, mask] : levels)
        {
            RendererSceneNode& node = GetRendererScene().GetNode(renderer->GetSceneHandle());
            node.lodManager = 0;
            node.lodGroupIndex = uint16_t(group);
            node.lodMask = mask;
        }
        RenderCamera(NewCamera());
        const std::vector<Pixel> pixels = ReadBackFrame(finerNearer ? "lod-fade-shared-finer-first" : "lod-fade-shared-coarser-first");
        EXPECT_TRUE(NearFadeColour(At(pixels, 16, 32), FadeByte(0.25f), FadeByte(0.25f), 0)) << Describe(At(pixels, 16, 32));
        EXPECT_TRUE(NearFadeColour(At(pixels, 48, 32), FadeByte(0.75f), FadeByte(0.75f), 0)) << Describe(At(pixels, 48, 32));
        // The next round draws quads of its own.
        finer.SetEnabled(false);
        coarser.SetEnabled(false);
        EXPECT_TRUE(lods->RemoveGroup(group));
    }
}
} // namespace
} // namespace forwardlooptest
