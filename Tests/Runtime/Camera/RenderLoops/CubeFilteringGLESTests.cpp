// Cube filtering and cube rendering on llvmpipe, read back face by face and level by level: two
// uniform cubes blended, a cube's mip chain convolved (a grey cube stays grey, a cube lit from +X
// alone ends brighter on +X than on -X), the convolution's results for its edge cases, and a
// camera rendering a red quad on +X into a cube render texture and a cubemap, and the targets it
// refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace cubefilteringtest
{
using forwardlooptest::PassDescription;
using forwardlooptest::Describe;
using forwardlooptest::Pixel;

// A cube pass: the quad's three-component texture coordinate is the direction sampled.
std::string CubeSource(const char* uniforms, const char* body)
{
    return std::string("#version 300 es\n"
                       "#ifdef VERTEX\n"
                       "in vec4 in_POSITION0;\nin vec3 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nout vec3 dir;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; dir = in_TEXCOORD0; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "precision highp float;\nuniform float _Level;\n") +
           uniforms + "in vec3 dir;\nout vec4 color;\nvoid main() { " + body + " }\n#endif\n";
}

const std::string kCopySource = CubeSource("uniform samplerCube _MainTex;\n", "color = textureLod(_MainTex, dir, _Level);");
// mix returns its first argument at 0 and its second at 1, so _value is the weight of _TexA: 0
// gives B and 1 gives A.
const std::string kBlendSource =
    CubeSource("uniform samplerCube _TexA;\nuniform samplerCube _TexB;\nuniform float _value;\n",
               "color = mix(textureLod(_TexB, dir, _Level), textureLod(_TexA, dir, _Level), _value);");
// A box of taps across the face around the direction, _Texel * _Scale apart, _Radius to each side.
const std::string kBlurSource = CubeSource(
    "uniform samplerCube _MainTex;\nuniform float _Texel;\nuniform float _Scale;\nuniform float _Radius;\n",
    "vec3 n = normalize(dir); vec3 a = abs(n);"
    " vec3 u = a.x > 0.5 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0); vec3 v = normalize(cross(n, u)); u = cross(v, n);"
    " vec4 sum = vec4(0.0); float count = 0.0;"
    " for (float i = -_Radius; i <= _Radius; i += 1.0) for (float j = -_Radius; j <= _Radius; j += 1.0) {"
    " sum += textureLod(_MainTex, n + (u * i + v * j) * _Texel * _Scale, _Level); count += 1.0; }"
    " color = sum / count;");

// The 2D copy the cube render texture's faces are blitted with.
const char kBlitCopySource[] =
    GLES_TEST_PROGRAM(GLES_TEST_UV_VERTEX, GLES_TEST_TEXTURE_FRAGMENT);

// One bit for each face, 1 + 2 + 4 + 8 + 16 + 32. Half masks used below are 7 for faces 0 to 2 and
// 56 for faces 3 to 5.
constexpr uint32_t kAllFaces = 63;

// Compares red, green and blue with a tolerance of 1 for rounding; alpha is ignored.
bool Near(const Pixel& pixel, const Pixel& expected)
{
    for (int32_t c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - expected[c]) > 1)
            return false;
    return true;
}

class CubeFilteringGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop();
        // The test's mapper takes the place of the current one, because the blend and the
        // convolution look up their shaders by name through this slot. The previous manager is
        // kept for TearDown.
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(m_Mapper);
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        m_Mapper->AddShader(&CubeShader(kCopySource), "Hidden/CubeCopy");
        m_Mapper->AddShader(&CubeShader(kBlendSource), "Hidden/CubeBlend");
        m_Mapper->AddShader(&CubeShader(kBlurSource), "Hidden/CubeBlur");
    }
    void TearDown() override
    {
        // The slot is restored before the assets are destroyed, since the test's mapper is one of
        // them and the context would otherwise point at a dead object.
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    Shader& CubeShader(const std::string& source)
    {
        PassDescription pass{source.c_str(), Lumisyn::kLightModeAlways, false};
        pass.fullScreen = true;
        return m_Scene.NewShader({pass});
    }
    // Makes a colour-only cube and hands it to m_Assets, so the reference stays valid until
    // TearDown. The properties have to be set before Create. Mips are not generated automatically,
    // so the levels hold what the test or the tested operation put there.
    RenderTexture& NewCube(int32_t width, bool mips = true)
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(texture);
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(width);
        texture->SetDimension(kTexDimCUBE);
        texture->SetDepthFormat(0);
        texture->SetMipMap(mips);
        texture->SetGenerateMips(false);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        EXPECT_TRUE(texture->Create());
        return *texture;
    }
    // Counts halvings of the width down to 1: 16 gives 16, 8, 4, 2, 1, which is five levels, with
    // the last at index 4.
    static int32_t LevelCount(const RenderTexture& cube)
    {
        int32_t count = 0;
        for (int32_t size = cube.GetWidth(); size >= 1; size /= 2)
            ++count;
        return count;
    }
    // One face and level cleared to the colour.
    void Fill(RenderTexture& cube, int32_t face, int32_t level, const Pixel& color)
    {
        // Clearing acts on the active target, so the face and level must be selected first. The
        // cube stays active afterwards.
        RenderTexture::SetActive(&cube, level, face, 0, 0);
        const float rgba[4] = {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f};
        m_Device->Clear(GfxClearFlags::Color, rgba, 1.0f, 0);
    }
    void FillAll(RenderTexture& cube, const Pixel& color)
    {
        for (int32_t level = 0; level < LevelCount(cube); ++level)
            for (int32_t face = 0; face < 6; ++face)
                Fill(cube, face, level, color);
    }
    Pixel Read(const RenderTexture& cube, int32_t face, int32_t level, int32_t x, int32_t y)
    {
        // Unbinds whatever cube was last drawn to, so that the texture is not the render target
        // while its texels are read.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        // On this device the native texture pointer is the GL texture name, carried in a
        // pointer-sized value.
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(cube.GetMainTextureID());
        return glestest::ReadTexel(name, kTexDimCUBE, face, x, y, level);
    }
    // Every texel of every face and level within 1 of the colour.
    void ExpectEverywhere(const RenderTexture& cube, const Pixel& expected)
    {
        // Visits the whole chain texel by texel: a cube of width 8 costs 6 * (64 + 16 + 4 + 1) =
        // 510 reads. It is meant for small cubes.
        for (int32_t level = 0, size = cube.GetWidth(); size >= 1; ++level, size /= 2)
            for (int32_t face = 0; face < 6; ++face)
                for (int32_t y = 0; y < size; ++y)
                    for (int32_t x = 0; x < size; ++x)
                    {
                        const Pixel pixel = Read(cube, face, level, x, y);
                        // A failed assertion leaves this helper at the first wrong texel, which
                        // keeps the output short, but the calling test goes on.
                        ASSERT_TRUE(Near(pixel, expected))
                            << "face " << face << " level " << level << " (" << x << ", " << y << "): " << Describe(pixel);
                    }
    }
    // The six faces of level 0 side by side.
    void WriteFaces(const RenderTexture& cube, const std::string& name)
    {
        const int32_t size = cube.GetWidth();
        std::vector<uint8_t> rgba;
        // Rows are the outer loop and faces the middle one, so each image row crosses all six
        // faces. A cube of width 16 becomes a 96 x 16 image, written with full alpha to keep it
        // visible.
        for (int32_t y = 0; y < size; ++y)
            for (int32_t face = 0; face < 6; ++face)
                for (int32_t x = 0; x < size; ++x)
                {
                    const Pixel pixel = Read(cube, face, 0, x, y);
                    rgba.insert(rgba.end(), {pixel[0], pixel[1], pixel[2], 255});
                }
        WriteFramePNG(name, size * 6, size, rgba);
    }

    // Unlike the render texture above, this cube has image data on the CPU side, which GetPixel
    // reads. No initial pixels are supplied.
    Cubemap& NewCubemap(int32_t width, TextureFormat format)
    {
        auto* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(cube);
        cube->Reset();
        cube->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        EXPECT_TRUE(cube->Allocate(width, width, format, 0, Cubemap::kFaceCount, 1, nullptr));
        return *cube;
    }
    // A camera at the origin and a red quad 3 along +x facing it.
    Camera& RedQuadOnPlusX()
    {
        // Copying a rendered face into a cube render texture looks this shader up by name, so it
        // has to be registered before RenderToCubemap is called.
        m_Mapper->AddShader(&CubeShader(kBlitCopySource), "Hidden/BlitCopy");
        Shader& unlit = m_Scene.NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
        // A white texel multiplied by the tint (1, 0, 0, 1) gives pure red.
        Material& red = m_Scene.NewMaterial(unlit, &m_Scene.NewTexture(1, 1, {Pixel{255, 255, 255, 255}}), Vector4f(1, 0, 0, 1));
        // A quad 3 in front along +z, turned a quarter about y to stand 3 along +x.
        MeshRenderer& quad = m_Scene.NewQuad(red, -1, -1, 1, 1, 3);
        // 0.70710678 is both the sine and the cosine of 45 degrees, half of the 90-degree turn.
        // Setting a rotation leaves the object's position alone, so the quad moves over to +x only
        // because its distance of 3 lies in its vertices.
        quad.GetGameObject().QueryComponent<Transform>()->SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        Camera& camera = m_Scene.NewCamera(0);
        // The six faces meet at their edges only under a perspective projection.
        camera.SetOrthographic(false);
        RendererScene::ForEachDirty(true);
        return camera;
    }

    // The lists must be declared ahead of m_Scene: members are initialised in declaration order,
    // and the scene is constructed with both. TearDown destroys what they hold.
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};

TEST_F(CubeFilteringGLESTest, BlendingTwoUniformCubesReadsTheMixOnEveryFaceAndLevel)
{
    RenderTexture& a = NewCube(8);
    RenderTexture& b = NewCube(8);
    RenderTexture& destination = NewCube(8);
    FillAll(a, Pixel{200, 0, 40, 255});
    FillAll(b, Pixel{0, 100, 240, 255});
    // White differs from the expected mix in each channel, so a face or level that was not drawn
    // fails the check.
    FillAll(destination, Pixel{255, 255, 255, 255});
    ASSERT_TRUE(ReflectionProbes::BlendCubemaps(a, b, destination, 0.25f));
    // 0.25 of the first and 0.75 of the second.
    ExpectEverywhere(destination, Pixel{50, 75, 190, 255});
}

TEST_F(CubeFilteringGLESTest, TheBlendFactorIsClampedToZeroToOne)
{
    RenderTexture& a = NewCube(4);
    RenderTexture& b = NewCube(4);
    RenderTexture& destination = NewCube(4);
    FillAll(a, Pixel{200, 0, 0, 255});
    FillAll(b, Pixel{0, 100, 0, 255});
    // At factor 3 an unclamped mix would push red to 600, stored as 255; the clamp to 1 gives back
    // the first cube's 200.
    ASSERT_TRUE(ReflectionProbes::BlendCubemaps(a, b, destination, 3.0f));
    ExpectEverywhere(destination, Pixel{200, 0, 0, 255});
    // The factor -2 becomes 0, which leaves the second cube alone; without the clamp green would
    // reach 300 and be stored as 255.
    ASSERT_TRUE(ReflectionProbes::BlendCubemaps(a, b, destination, -2.0f));
    ExpectEverywhere(destination, Pixel{0, 100, 0, 255});
}

TEST_F(CubeFilteringGLESTest, ADestinationMakingItsOwnMipsIsDrawnAtLevelZeroOnly)
{
    RenderTexture& source = NewCube(8);
    // Level 0 is red and level 1 is then made green, so the colour found in the destination tells
    // which source level it came from.
    FillAll(source, Pixel{255, 0, 0, 255});
    for (int32_t face = 0; face < 6; ++face)
        Fill(source, face, 1, Pixel{0, 255, 0, 255});
    // Each level copied, or level 0 alone (level 1 is never the source's green).
    for (const bool generateMips : {false, true})
    {
        RenderTexture& destination = NewCube(8);
        // NewCube has already created the texture, so it is released, changed and created again
        // for the setting to count.
        destination.Release();
        destination.SetGenerateMips(generateMips);
        ASSERT_TRUE(destination.Create());
        FillAll(destination, Pixel{0, 0, 255, 255});
        // Blending a cube with itself at factor 1 is a plain copy, level for level.
        ASSERT_TRUE(ReflectionProbes::BlendCubemaps(source, source, destination, 1.0f));
        for (int32_t face = 0; face < 6; ++face)
        {
            EXPECT_TRUE(Near(Read(destination, face, 0, 1, 1), Pixel{255, 0, 0, 255})) << generateMips << " face " << face;
            const Pixel pixel = Read(destination, face, 1, 1, 1);
            // Without generated mips level 1 must be the source's green. With them, that level is
            // never drawn from the source, so any other colour passes.
            EXPECT_EQ(!generateMips, Near(pixel, Pixel{0, 255, 0, 255})) << generateMips << " face " << face << ": " << Describe(pixel);
        }
    }
}

TEST_F(CubeFilteringGLESTest, ConvolvingAGreyCubeKeepsItGreyOnEveryLevel)
{
    RenderTexture& a = NewCube(16);
    RenderTexture& b = NewCube(16);
    FillAll(a, Pixel{0, 0, 0, 255});
    FillAll(b, Pixel{0, 0, 0, 255});
    // Only level 0 is grey; the black levels below it can pass only if the convolution writes
    // them. An average of equal texels keeps their value, so grey 128 must come out everywhere.
    for (int32_t face = 0; face < 6; ++face)
        Fill(a, face, 0, Pixel{128, 128, 128, 255});
    // A width of 16 has levels 0 to 4, so mips 1 to 4 are everything below the source image. The
    // result 1 reports a finished convolution, and it is the first cube that holds the outcome.
    ASSERT_EQ(1, ReflectionProbes::ConvolveCubemap(&a, &b, 0, kAllFaces, 1, 4, true));
    ExpectEverywhere(a, Pixel{128, 128, 128, 255});
}

TEST_F(CubeFilteringGLESTest, ConvolvingACubeLitFromPlusXLeavesPlusXBrighterAtTheSmallestLevel)
{
    RenderTexture& a = NewCube(16);
    RenderTexture& b = NewCube(16);
    FillAll(a, Pixel{0, 0, 0, 255});
    FillAll(b, Pixel{0, 0, 0, 255});
    Fill(a, 0, 0, Pixel{255, 255, 255, 255});
    // As the refresh does it: the first level over two passes of faces, then the rest.
    EXPECT_EQ(0, ReflectionProbes::ConvolveCubemap(&a, &b, 1, 7, 1, 1, false));
    EXPECT_EQ(0, ReflectionProbes::ConvolveCubemap(&a, &b, 1, 56, 1, 1, false));
    EXPECT_EQ(1, ReflectionProbes::ConvolveCubemap(&a, &b, 1, kAllFaces, 2, -1, true));
    WriteFaces(a, "CubeConvolvedFromPlusX");
    // Level 4 is the single texel of each face, hence (0, 0). Light from +X has spread around the
    // cube by then, so the faces are compared with a margin of 10 and not with fixed colours.
    const Pixel plusX = Read(a, 0, 4, 0, 0);
    const Pixel minusX = Read(a, 1, 4, 0, 0);
    EXPECT_GT(plusX[0], minusX[0] + 10) << Describe(plusX) << " vs " << Describe(minusX);
    // Level 0 is the captured image itself.
    EXPECT_TRUE(Near(Read(a, 0, 0, 8, 8), Pixel{255, 255, 255, 255}));
    // The opposite face is still black in level 0, so blurring wrote to the lower levels only.
    EXPECT_TRUE(Near(Read(a, 1, 0, 8, 8), Pixel{0, 0, 0, 255}));
}

TEST_F(CubeFilteringGLESTest, ConvolutionResultsForItsEdgeCases)
{
    struct Case
    {
        const char* name;
        int32_t width;
        uint32_t mask;
        int32_t firstMip;
        int32_t lastMip;
        bool fullChain;
        int32_t result;
    };
    // A last mip of -1 stands for the end of the chain. The result is 1 when the convolution
    // finished and 0 when there is more to do or nothing was drawn: mask 31 lacks face 5, and mips
    // 3 to 2 are an empty range.
    const Case cases[] = {
        {"a cube of width 1 has no level to blur", 1, kAllFaces, 1, -1, true, 0},
        {"first mip above last draws nothing", 16, kAllFaces, 3, 2, true, 0},
        {"a mask without bit 5 never finishes", 16, 31, 1, -1, true, 0},
        {"the whole chain without the spread, copied back", 16, kAllFaces, 1, -1, false, 0},
        {"the copy-back ending on the 1 x 1 level", 8, kAllFaces, 1, -1, false, 1},
        {"the whole chain spread", 16, kAllFaces, 1, -1, true, 1},
    };
    for (const Case& c : cases)
    {
        // New cubes for each case keep them independent. Their contents are not set, as only the
        // returned value is tested.
        RenderTexture& a = NewCube(c.width);
        RenderTexture& b = NewCube(c.width);
        EXPECT_EQ(c.result, ReflectionProbes::ConvolveCubemap(&a, &b, 0, c.mask, c.firstMip, c.lastMip, c.fullChain)) << c.name;
    }
    RenderTexture& a = NewCube(8);
    // Either cube missing gives -1, which is distinct from the 0 of an unfinished pass.
    EXPECT_EQ(-1, ReflectionProbes::ConvolveCubemap(&a, nullptr, 0, kAllFaces, 1, -1, true));
    EXPECT_EQ(-1, ReflectionProbes::ConvolveCubemap(nullptr, &a, 0, kAllFaces, 1, -1, true));
}

TEST_F(CubeFilteringGLESTest, WithoutTheirShadersTheOperationsRefuse)
{
    // Materials of earlier cases lost their shaders with those cases; none is found again.
    SetManagerInContext(kScriptMapperSlot, nullptr);
    RenderTexture& a = NewCube(8);
    FillAll(a, Pixel{10, 20, 30, 255});
    // One cube may serve as both source and scratch here, because the call has to refuse before it
    // draws; the last check confirms that its texels kept their colour.
    EXPECT_EQ(-1, ReflectionProbes::ConvolveCubemap(&a, &a, 0, kAllFaces, 1, -1, true));
    EXPECT_FALSE(ReflectionProbes::BlendCubemaps(a, a, a, 1.0f));
    ExpectEverywhere(a, Pixel{10, 20, 30, 255});
}

TEST_F(CubeFilteringGLESTest, ACameraRenderingARedQuadOnPlusXReadsRedOnFaceZeroAlone)
{
    Camera& camera = RedQuadOnPlusX();
    RenderTexture& cube = NewCube(16, false);
    // Blue is neither the quad's colour nor the background's, so a face the camera skipped is told
    // apart from one it cleared to black.
    FillAll(cube, Pixel{0, 0, 255, 255});
    ASSERT_TRUE(camera.RenderToCubemap(&cube, kAllFaces));
    WriteFaces(cube, "CameraRenderedIntoCube");
    for (int32_t face = 0; face < 6; ++face)
    {
        const Pixel expected = face == 0 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 0, 255};
        // The quad reaches 1 to each side at distance 3, a third of a 90-degree face. On 16 texels
        // that is about 2.7 either way of the middle, so (8, 8) lies inside it on face 0 and no
        // other face sees it.
        const Pixel pixel = Read(cube, face, 0, 8, 8);
        EXPECT_TRUE(Near(pixel, expected)) << "face " << face << ": " << Describe(pixel);
    }
    // The camera's own settings came back.
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    EXPECT_FLOAT_EQ(60.0f, camera.GetFieldOfView());
    EXPECT_TRUE(camera.IsAspectImplicit());
}

TEST_F(CubeFilteringGLESTest, ACameraRenderedIntoACubemapReadsItsFacesBackIntoTheImage)
{
    Camera& camera = RedQuadOnPlusX();
    Cubemap& cube = NewCubemap(16, kTexFormatARGB32);
    // Bits 0 and 1 select faces +X and -X. Their colours are then read with GetPixel from the
    // cubemap's image, so the check covers the copy back from the device as well.
    ASSERT_TRUE(camera.RenderToCubemap(&cube, 1u | 2u));
    EXPECT_EQ(1, cube.GetStoredColorSpace());
    const ColorRGBAf plusX = cube.GetPixel(0, 8, 8);
    const ColorRGBAf minusX = cube.GetPixel(1, 8, 8);
    EXPECT_NEAR(1.0f, plusX.r, 0.01f);
    EXPECT_NEAR(0.0f, plusX.g, 0.01f);
    EXPECT_NEAR(0.0f, minusX.r, 0.01f);
}

TEST_F(CubeFilteringGLESTest, RenderingIntoACubemapChecksItsTargetAndMaskZeroStillSucceeds)
{
    Camera& camera = RedQuadOnPlusX();
    Cubemap& unreadable = NewCubemap(16, kTexFormatARGB32);
    unreadable.SetIsReadable(false);
    Cubemap& alpha = NewCubemap(16, kTexFormatAlpha8);
    // Made as a cube and then turned into a 2D target without being created again, since the call
    // must refuse it on its dimension.
    RenderTexture& flat = NewCube(16, false);
    flat.Release();
    flat.SetDimension(kTexDim2D);
    struct Case
    {
        Texture* target;
        const char* error;
    };
    // The messages are compared exactly, spacing included. A plain 2D texture and a null target
    // share one message.
    const Case cases[] = {
        {&unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {&alpha, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {&m_Scene.NewTexture(1, 1, {Pixel{0, 0, 0, 255}}), "A valid Cubemap texture or render texture must be provided"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
        {&flat, "Render texture must be a cubemap"},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        EXPECT_FALSE(camera.RenderToCubemap(c.target, kAllFaces)) << c.error;
        // Exactly one entry is required, so a refused target must not go on to a later check that
        // logs too.
        ASSERT_EQ(1u, log.entries.size()) << c.error;
        EXPECT_EQ(c.error, log.entries[0].message);
        EXPECT_EQ(kLogTypeError, log.entries[0].type) << c.error;
    }
    RenderTexture& cube = NewCube(16, false);
    FillAll(cube, Pixel{0, 0, 255, 255});
    // With 45 in place of the default 60, the check below shows that the camera's own value is
    // kept and not reset to a constant.
    camera.SetFieldOfView(45.0f);
    // A mask of 0 selects no face, yet with a valid target the call succeeds.
    EXPECT_TRUE(camera.RenderToCubemap(&cube, 0));
    EXPECT_FLOAT_EQ(45.0f, camera.GetFieldOfView());
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    EXPECT_TRUE(camera.IsAspectImplicit());
}
} // namespace cubefilteringtest
