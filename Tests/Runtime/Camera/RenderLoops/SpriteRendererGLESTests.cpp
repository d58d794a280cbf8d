// Sprite renderers drawn through the forward loop on llvmpipe with a vertex-colour × texture
// shader: each sprite's quadrants read back as its tint times the texel of its 16 x 16 texture
// (which the renderer, not the material, gives the shader), mirrored where it is flipped.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

namespace forwardlooptest
{
namespace
{
const char kSpriteSource[] =
    GLES_TEST_PROGRAM("in vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\n"
                      "out vec2 uv;\nout vec4 tint;\n"
                      "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; tint = in_COLOR0; }\n",
        GLES_TEST_TINTED_TEXTURE_FRAGMENT);

// The texture's quadrants, bottom left, bottom right, top left, top right.
const Pixel kQuadrants[4] = {Pixel{200, 40, 40, 255}, Pixel{40, 200, 40, 255}, Pixel{40, 40, 200, 255}, Pixel{220, 220, 60, 255}};

class SpriteRendererGLESTest : public ForwardLoopGLESTest
{
protected:
    // The sprite draws build their vertices in the static formats, resolved as graphics start.
    void SetUp() override
    {
        ForwardLoopGLESTest::SetUp();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
    }
    // A 0.5 x 0.5 sprite of the whole 16 x 16 texture, centred on its pivot.
    Sprite& NewSprite(Texture2D& texture)
    {
        auto* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(sprite);
        sprite->m_Rect = Rectf(0, 0, 16, 16);
        sprite->m_PixelsToUnits = 32.0f;
        sprite->m_Pivot = Vector2f(0.5f, 0.5f);
        SpriteRenderData& data = sprite->GetRenderData();
        data.texture.SetInstanceID(texture.GetInstanceID());
        data.textureRect = Rectf(0, 0, 16, 16);
        // 32 texels a unit, the pivot 8 texels in.
        data.uvTransform = Vector4f(32.0f, 8.0f, 32.0f, 8.0f);
        SharedSpriteRenderData& shared = data.GetWritableSharedData();
        for (const Vector3f& corner : {Vector3f(-0.25f, -0.25f, 0), Vector3f(0.25f, -0.25f, 0), Vector3f(-0.25f, 0.25f, 0), Vector3f(0.25f, 0.25f, 0)})
            shared.vertices.push_back(SpriteVertex{corner, Vector2f(0, 0)});
        for (uint16_t index : {0, 2, 1, 1, 2, 3})
            shared.indices.push_back(index);
        data.SetUVDirty();
        return *sprite;
    }
    SpriteRenderer& NewSpriteRenderer(Sprite& sprite, Material& material, float x, const ColorRGBAf& tint, bool flipX, bool flipY)
    {
        GameObject* gameObject = CreateGameObject("sprite");
        m_Objects.push_back(gameObject);
        gameObject->GetTransform<Transform>()->SetPosition(Vector3f(x, 0.0f, 5.0f));
        auto& renderer = *static_cast<SpriteRenderer*>(AddComponentByClassID(*gameObject, SpriteRenderer::kClassID));
        renderer.SetMaterial(0, material.GetInstanceID());
        renderer.SetSprite(sprite.GetInstanceID());
        renderer.SetColor(tint);
        renderer.SetFlip(flipX, flipY);
        return renderer;
    }
};

bool NearTinted(const Pixel& pixel, const Pixel& texel, const ColorRGBAf& tint)
{
    const float channels[3] = {tint.r, tint.g, tint.b};
    for (int32_t c = 0; c < 3; ++c)
        if (std::abs(int32_t(pixel[size_t(c)]) - int32_t(float(texel[size_t(c)]) * channels[c] + 0.5f)) > 1)
            return false;
    return true;
}

TEST_F(SpriteRendererGLESTest, SpritesReadBackTintTimesTexelAndFlippedOnesMirrored)
{
    std::vector<Pixel> texels;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            texels.push_back(kQuadrants[(y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0)]);
    Texture2D& texture = NewTexture(16, 16, texels);
    Shader& shader = NewShader({{kSpriteSource, Lumisyn::kLightModeAlways, true}}, 3000);
    // The material has no texture: the sprite's comes from the renderer.
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    Sprite& sprite = NewSprite(texture);
    struct Case
    {
        float x;
        ColorRGBAf tint;
        bool flipX, flipY;
    } const cases[] = {
        {-0.6f, ColorRGBAf(1, 1, 1, 1), false, false},
        {0.0f, ColorRGBAf(1.0f, 0.5f, 1.0f, 1), true, false},
        {0.6f, ColorRGBAf(0.5f, 1.0f, 0.25f, 1), true, true},
    };
    for (const Case& c : cases)
        NewSpriteRenderer(sprite, material, c.x, c.tint, c.flipX, c.flipY);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBack();
    for (const Case& c : cases)
    {
        // Quadrant centres a quarter of the sprite (4 pixels) from its centre.
        const int32_t centerX = int32_t((c.x + 1.0f) * 32.0f);
        for (int32_t q = 0; q < 4; ++q)
        {
            const int32_t dx = (q & 1) != 0 ? 4 : -4;
            const int32_t dy = (q & 2) != 0 ? 4 : -4;
            const int32_t shown = ((q & 2) != 0) != c.flipY ? ((q & 1) != 0) != c.flipX ? 3 : 2 : ((q & 1) != 0) != c.flipX ? 1 : 0;
            const Pixel pixel = At(pixels, centerX + dx, 32 + dy);
            EXPECT_TRUE(NearTinted(pixel, kQuadrants[shown], c.tint))
                << "sprite at " << c.x << " quadrant " << q << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
        }
        // Outside the sprite: the black clear.
        EXPECT_EQ((Pixel{0, 0, 0, 255}), At(pixels, centerX, 32 + 12)) << c.x;
    }
}
} // namespace
} // namespace forwardlooptest
