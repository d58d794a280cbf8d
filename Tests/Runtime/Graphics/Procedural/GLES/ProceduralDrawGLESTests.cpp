// A procedural material made by the substance system on its thread and drawn on llvmpipe: its
// checker output (16 x 16 in 2 x 2 cells, its alpha the noise output's grey) fills a 64 x 64
// render texture through a copy material, and the frame reads back the kit's cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Platform/ProceduralKit/ProceduralKitFixtures.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
using forwardlooptest::Describe;
using forwardlooptest::PassDescription;
using forwardlooptest::Pixel;
using namespace kitfixtures;

const char* const kCopySource = GLES_TEST_PROGRAM(GLES_TEST_SCALED_UV_VERTEX, GLES_TEST_TEXTURE_FRAGMENT);

// Shared by the whole test program: the classes are registered and started once before the first
// test and cleaned up after the last, so the fixture below can create objects without registering
// anything itself.
class ProceduralDrawEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Both registration calls come before StartRegisteredClassesForTests, which starts what
        // has been registered by then; a class registered later would miss that step.
        RegisterDrawingClassesForTests();
        InvokeProceduralClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};
// This initialiser runs while statics are built, before the tests start, which is when gtest has
// to learn of an environment. gtest takes ownership of the pointer and deletes it, so nothing here
// does.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ProceduralDrawEnvironment);

class ProceduralDrawGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop();
        InstallSubstanceSystem();
    }
    void TearDown() override
    {
        // Waiting first lets the substance thread finish with the materials and textures before
        // the loop destroys them. The system itself is removed once those objects are gone, and
        // the scene and its loop go last.
        GetSubstanceSystem()->WaitForAll(nullptr);
        for (Object* object : m_Procedural)
            DestroySingleObject(object);
        UninstallSubstanceSystem();
        DestroySceneAndStop(m_Objects, m_Assets);
    }
    // Puts the object on the list that TearDown destroys and hands it back, so creation and
    // registration fit in one expression. An object must be kept once, or TearDown would destroy
    // it twice.
    template<class T>
    T* Keep(T* object)
    {
        m_Procedural.push_back(object);
        return object;
    }
    // Builds an output texture by hand in place of a load. The same uid goes into uid and
    // linkedUID, and the description is filled in before the loading-thread awake. The caller has
    // to pass the result to Keep.
    ProceduralTexture* NewOutput(uint32_t uid, int32_t type)
    {
        ProceduralTexture* texture = ProceduralTexture::Create(kAwakeFromLoadCreatedByCode, kMemBaseObject);
        ProceduralOutputDesc& output = texture->GetOutputDesc();
        output.uid = output.linkedUID = uid;
        output.type = type;
        output.format = 1;
        texture->AwakeFromLoadOnLoadingThread();
        return texture;
    }

    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    std::vector<Object*> m_Procedural;
    // Built from references to the two vectors above, so it must stay declared after them: members
    // are initialised in declaration order.
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
};

TEST_F(ProceduralDrawGLESTest, AGeneratedCheckerDrawnOnAQuadReadsBackItsCells)
{
    const std::vector<uint8_t> package = Package({PatternGraph()});
    SubstanceArchive* archive = Keep(SubstanceArchive::Create(package.data(), package.size(), "pattern"));
    ProceduralTexture* checker = NewOutput(kPatternChecker, 1);
    // The number selects an output by its type: the noise texture below is made with type 2, so
    // its grey becomes the checker's alpha.
    checker->GetOutputDesc().alphaSource = 2;
    ProceduralTexture* noise = NewOutput(kPatternNoise, 2);
    auto* material = static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Keep(material);
    Keep(checker);
    Keep(noise);
    material->Reset();
    material->SetName("pattern");
    material->SetPrototypeName("pattern");
    material->SetSubstancePackage(archive);
    material->GetTextures() = {PPtr<ProceduralTexture>(checker), PPtr<ProceduralTexture>(noise)};
    material->SetFlags(kProceduralRegenerateAll);
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // Generation runs on another thread, so the flags and upload states asserted below are settled
    // once this returns. The failure flag is checked first because no upload state would mean much
    // after a failed render.
    GetSubstanceSystem()->WaitForAll(nullptr);
    ASSERT_EQ(0u, material->GetFlags() & kProceduralFailed);
    ASSERT_EQ(kProceduralUploadGenerated, checker->GetOutputDesc().uploadState);
    ASSERT_EQ(kProceduralUploadGenerated, noise->GetOutputDesc().uploadState);

    Shader& copy = m_Scene.NewShader({[] {
        PassDescription pass{kCopySource, Lumisyn::kLightModeAlways, false};
        pass.fullScreen = true;
        return pass;
    }()});
    Material& through = m_Scene.NewMaterial(copy, nullptr, Vector4f(1, 1, 1, 1));
    BlitWithMaterial(*GetGlobalShaderPassContext(), checker, m_Target, through, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    const std::vector<Pixel> checkerFrame = ReadBackFrame("procedural-checker");
    // 32 x 32 cells on the target: black at the bottom left and top right, white beside them
    // (the texture is filtered: a texel of 4 pixels each side of a cell's border blends).
    int32_t wrong = 0;
    for (int32_t y = 0; y < m_Height; ++y)
        for (int32_t x = 0; x < m_Width; ++x)
        {
            if (x % 32 < 4 || x % 32 >= 28 || y % 32 < 4 || y % 32 >= 28)
                continue;
            // The parity of the cell's column plus row gives the colour: (8, 8) is 0 + 0, even and
            // black; (40, 8) is 1 + 0, odd and white; (40, 40) is 1 + 1, black again. Alpha is
            // left out of the comparison.
            const uint8_t value = ((x / 32 + y / 32) & 1) != 0 ? 255 : 0;
            const Pixel pixel = At(checkerFrame, x, y);
            // Wrong pixels are counted instead of asserted one by one, so a broken frame gives a
            // single failure, which then describes one pixel from a black cell and one from a
            // white cell.
            wrong += pixel[0] != value || pixel[1] != value || pixel[2] != value;
        }
    EXPECT_EQ(0, wrong) << Describe(At(checkerFrame, 8, 8)) << " / " << Describe(At(checkerFrame, 40, 8));

    // The noise output: greys that vary across the frame.
    BlitWithMaterial(*GetGlobalShaderPassContext(), noise, m_Target, through, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    const std::vector<Pixel> noiseFrame = ReadBackFrame("procedural-noise");
    int32_t darkest = 255, brightest = 0;
    for (const Pixel& pixel : noiseFrame)
    {
        EXPECT_EQ(pixel[0], pixel[1]);
        darkest = std::min<int32_t>(darkest, pixel[0]);
        brightest = std::max<int32_t>(brightest, pixel[0]);
    }
    // A flat or nearly flat frame would also pass the red against green check above, so the spread
    // is what shows that noise was drawn: with a darkest value of 90, the brightest has to be at
    // least 155.
    EXPECT_GT(brightest - darkest, 64);
}
} // namespace
