// GUI textures drawn by a camera's GUI layer on the GLES device with the content builder's
// internal GUI-texture shader: a 2 x 2 texture at (0.5, 0.5) with scale (0.5, 0.5) covers exactly
// the centre 32 x 32 pixels of the 64 x 64 target, on layer 2 too, and not on a layer the camera
// leaves out; nine-slice borders keep the corner texels at their pixel size, no borders stretch them.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUITexture.h"
#include "Tools/ContentBuilder/Assets/IMGUIContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace forwardlooptest
{
namespace
{
// What the target is expected to hold wherever the image does not reach.
const Pixel kBlackTexel{0, 0, 0, 255};
const Pixel kRedTexel{255, 0, 0, 255}, kGreenTexel{0, 255, 0, 255}, kBlueTexel{0, 0, 255, 255}, kWhiteTexel{255, 255, 255, 255};
const Pixel kGreyTexel{128, 128, 128, 255};

// Fixture that swaps a ScriptMapper of its own into the manager context for each test, registers
// the GUI texture shader there under its template name, and puts the previous mapper back
// afterwards.
class GUITextureGLESTest : public ForwardLoopGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLoopGLESTest::SetUp();
        StaticVertexFormat::InitializeAll();
        // The slot's current occupant is kept before it is replaced, because TearDown has to
        // reinstate it.
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mapper->Reset();
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        const ShaderTemplate& guiTexture = GUITextureShaderTemplate();
        // The pass description below receives only a c_str() pointer, so the text lives in a
        // member that outlasts this function.
        m_Text = MakeGlesProgramText(guiTexture.passes[0], {});
        // A shader takes its name from the one being parsed when it adopts its runtime shader.
        const core::string saved = GetCurrentShaderName();
        // The getter returns a reference, so this assignment changes shared state. It is set just
        // around NewShader and restored right after, or shaders made later would take the
        // template's name too.
        GetCurrentShaderName() = guiTexture.name;
        PassDescription pass{m_Text.c_str(), Lumisyn::kLightModeAlways, true};
        pass.fullScreen = true;
        Shader& shader = NewShader({pass}, 3000);
        GetCurrentShaderName() = saved;
        m_Mapper->AddShader(&shader, guiTexture.name);
        // Requested last, once the mapper in the context knows the shader by name.
        m_Assets.push_back(GetGUITextureMaterial());
    }
    void TearDown() override
    {
        ForwardLoopGLESTest::TearDown();
        // Runs after the base teardown, so that registry changes still pending by then are applied
        // before the mapper goes.
        GetGUIElementRegistry()->ApplyPending();
        // The slot is switched back before the mapper is destroyed, so it never points at a dead
        // object.
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        DestroySingleObject(m_Mapper);
    }

    // Bit n of the mask stands for layer n: ~(1u << 3) draws every layer but 3.
    Camera& NewLayerCamera(uint32_t cullingMask)
    {
        Camera& camera = NewCamera();
        camera.SetCullingMask(cullingMask);
        AddComponentByClassID(camera.GetGameObject(), GUILayer::kClassID);
        return camera;
    }
    GUITexture& NewImage(Texture2D& texture, uint32_t layer)
    {
        GameObject* gameObject = CreateGameObject("Image");
        m_Objects.push_back(gameObject);
        gameObject->SetLayer(layer);
        Transform& transform = *gameObject->GetTransform<Transform>();
        // Position and scale are fractions of the target: on 64 pixels the centre is 32 and the
        // size 32, so the image spans pixels 16 to 47 on both axes.
        transform.SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
        transform.SetLocalScale(Vector3f(0.5f, 0.5f, 1.0f));
        GUITexture& image = *static_cast<GUITexture*>(AddComponentByClassID(*gameObject, GUITexture::kClassID));
        image.SetTexture(&texture);
        image.SetColor(ColorRGBAf(1, 1, 1, 1));
        return image;
    }

    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
    core::string m_Text;
};

TEST_F(GUITextureGLESTest, ATwoByTwoTextureCoversExactlyTheCentreOfTheTarget)
{
    // Rows bottom first.
    Texture2D& texture = NewTexture(2, 2, {kRedTexel, kGreenTexel, kBlueTexel, kWhiteTexel});
    struct Case
    {
        const char* what;
        uint32_t layer;
        uint32_t cullingMask;
        bool drawn;
    } const cases[] = {
        {"on the default layer", 0, ~0u, true},
        {"on layer 2, which is drawn though never hit", 2, ~0u, true},
        {"on a layer the camera leaves out", 3, ~(1u << 3), false},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewLayerCamera(c.cullingMask);
        GUITexture& image = NewImage(texture, c.layer);
        RenderCamera(camera);
        // Just one case goes through the named frame, so the layer 2 case does not reuse its name.
        const std::vector<Pixel> pixels = c.drawn && c.layer == 0 ? ReadBackFrame("gui-texture-centre") : ReadBack();
        int32_t wrong = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
            {
                // Half-open bounds: 16 is inside and 48 is outside, and a case that is not drawn
                // expects black everywhere.
                const bool inside = c.drawn && x >= 16 && x < 48 && y >= 16 && y < 48;
                // Each texel fills a 16 x 16 quadrant, the bottom row first: (20, 20) is red, (40,
                // 20) green, (20, 40) blue and (40, 40) white.
                const Pixel expected = !inside ? kBlackTexel : y < 32 ? (x < 32 ? kRedTexel : kGreenTexel) : (x < 32 ? kBlueTexel : kWhiteTexel);
                // The count rises only on a mismatch, and the first three are reported with their
                // coordinates. Five wrong pixels give three such messages, then the total below.
                if (At(pixels, x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << c.what << ": (" << x << ", " << y << ")";
            }
        EXPECT_EQ(0, wrong) << c.what;
        // The next case builds its own camera and image, so both go now, and the list is cleared
        // because its pointers would dangle.
        DestroyObjectHighLevel(&image.GetGameObject());
        DestroyObjectHighLevel(&camera.GetGameObject());
        m_Objects.clear();
    }
}

// The 8 x 8 texture covers 32 x 32 pixels, so plain stretching makes a texel 4 pixels wide and a
// two-texel corner block 8. With borders of 2 the block stays 2 pixels wide and the middle takes
// up the remaining 28.
TEST_F(GUITextureGLESTest, BordersKeepTheCornerTexelsAtTheirPixelSize)
{
    // 8 x 8: 2 x 2 corner blocks of four colours around grey.
    std::vector<Pixel> texels(64, kGreyTexel);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            if ((x < 2 || x >= 6) && (y < 2 || y >= 6))
                texels[size_t(y * 8 + x)] = y < 2 ? (x < 2 ? kRedTexel : kGreenTexel) : (x < 2 ? kBlueTexel : kWhiteTexel);
    Texture2D& texture = NewTexture(8, 8, texels);
    struct Case
    {
        const char* what;
        int32_t border;
        // The corner blocks' size on screen.
        int32_t corner;
    } const cases[] = {{"borders of 2", 2, 2}, {"no borders: the 16-vertex grid stretches all", 0, 8}};
    for (const Case& c : cases)
    {
        Camera& camera = NewLayerCamera(~0u);
        GUITexture& image = NewImage(texture, 0);
        image.m_LeftBorder = image.m_RightBorder = image.m_TopBorder = image.m_BottomBorder = c.border;
        RenderCamera(camera);
        const std::vector<Pixel> pixels = c.border != 0 ? ReadBackFrame("gui-texture-borders") : ReadBack();
        struct Corner
        {
            // The block's outermost pixel, then the step from it towards the image's centre.
            int32_t x, y, dx, dy;
            Pixel colour;
        } const corners[] = {{16, 16, 1, 1, kRedTexel}, {47, 16, -1, 1, kGreenTexel}, {16, 47, 1, -1, kBlueTexel}, {47, 47, -1, -1, kWhiteTexel}};
        for (const Corner& k : corners)
        {
            EXPECT_EQ(k.colour, At(pixels, k.x, k.y)) << c.what;
            // Probes along the diagonal pin the block's size. For green with a corner of 8, (40,
            // 23) is still green, (39, 24) is not, and (48, 15) lies outside the image and is
            // black.
            EXPECT_EQ(k.colour, At(pixels, k.x + k.dx * (c.corner - 1), k.y + k.dy * (c.corner - 1))) << c.what;
            EXPECT_NE(k.colour, At(pixels, k.x + k.dx * c.corner, k.y + k.dy * c.corner)) << c.what;
            EXPECT_EQ(kBlackTexel, At(pixels, k.x - k.dx, k.y - k.dy)) << c.what;
        }
        EXPECT_EQ(kGreyTexel, At(pixels, 32, 32)) << c.what;
        DestroyObjectHighLevel(&image.GetGameObject());
        DestroyObjectHighLevel(&camera.GetGameObject());
        m_Objects.clear();
    }
}
} // namespace
} // namespace forwardlooptest
