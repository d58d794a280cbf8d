// The raw image: its UV window sizes it natively and maps its quad's coordinates (scaled by the
// texture's texels), the same texture again marks nothing, a new one marks geometry and
// material, and without a texture it shows its material's main texture, else white.
#include <gtest/gtest.h>

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::UI::RawImage;

namespace
{
class RawImageTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Image = MakeWith<RawImage>("image", MakeCanvas("canvas")->GetGameObject().Get());
        m_Texture = Managed::New<VornaEngine::Texture2D>();
        // Width and height differ, so that mixing them up would change the native size.
        m_Texture->ConstructSized(256, 128);
        // Rebuilds the new image once, so that its first marks are gone and the tests count only
        // their own.
        Frame();
    }
    void TearDown() override
    {
        // The texture is destroyed by hand, and only after the scene is down, since the image
        // refers to it until then.
        UIFrameworkScene::TearDown();
        VornaEngine::Object::DestroyImmediate(m_Texture.Get(), false);
    }
    static int32_t Queued() { return VornaEngine::UI::CanvasRebuildRegistry::GetShared().GraphicQueue().GetCount(); }

    Managed::Ref<RawImage> m_Image;
    Managed::Ref<VornaEngine::Texture2D> m_Texture;
};
}

TEST_F(RawImageTest, AWindowOfTheTextureSizesTheImageAndMapsItsQuad)
{
    m_Image->SetTexture(m_Texture.Get());
    // The right half of the texture: 0.5 * 256 = 128 texels wide and 1 * 128 high.
    m_Image->SetUvWindow(Rect{0.5f, 0.0f, 0.5f, 1.0f});
    m_Image->FitToNativeSize();
    EXPECT_EQ(m_Image->GetOwnRectTransform()->GetSizeDelta(), (Vector2{128, 128}));
    // With both anchors on one point the size delta is the rectangle's whole size, whatever the
    // parent's size.
    EXPECT_EQ(m_Image->GetOwnRectTransform()->GetAnchorMax(), m_Image->GetOwnRectTransform()->GetAnchorMin());
    Frame();
    Managed::Ref<System::Array> uvs = VornaEngine::UI::GraphicElement::GetScratchMesh()->GetUV();
    ASSERT_EQ(uvs->GetLength(), 4);
    // Vertex 0 is the lower left corner, the window's origin; vertex 2 is the upper right one, at
    // 0.5 + 0.5 and 0 + 1.
    EXPECT_EQ(uvs->At<Vector2>(0), (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(uvs->At<Vector2>(2), (Vector2{1.0f, 1.0f}));
}

TEST_F(RawImageTest, OnlyANewTextureOrWindowMarksTheImage)
{
    m_Image->SetTexture(m_Texture.Get());
    // One queue entry serves both marks, geometry and material.
    EXPECT_EQ(Queued(), 1);
    EXPECT_TRUE(m_Image->IsGeometryStale() && m_Image->IsMaterialStale());
    Frame();
    m_Image->SetTexture(m_Texture.Get());
    // The full window is what the image already has, so this marks nothing.
    m_Image->SetUvWindow(Rect{0, 0, 1, 1});
    EXPECT_EQ(Queued(), 0);
    m_Image->SetUvWindow(Rect{0, 0, 2, 2});
    EXPECT_TRUE(m_Image->IsGeometryStale());
    // A window changes only the quad's coordinates, so the material stays as it is.
    EXPECT_FALSE(m_Image->IsMaterialStale());
    Frame();
}

TEST_F(RawImageTest, WithoutATextureItShowsTheMaterialsMainTextureElseWhite)
{
    EXPECT_EQ(m_Image->GetDisplayTexture().Get(), VornaEngine::Texture2D::GetWhiteTexture().Get());
    // Without this check the comparison above would also pass if both textures were null.
    EXPECT_NE(m_Image->GetDisplayTexture().Get(), nullptr);
    Managed::Ref<VornaEngine::Material> material = UIFrameworkTests::MakeStencilMaterial("Textured");
    material->SetMainTexture(m_Texture.Get());
    m_Image->SetDrawMaterial(material.Get());
    EXPECT_EQ(m_Image->GetDisplayTexture().Get(), m_Texture.Get());
    // The native size follows the texture shown, here the material's, with the full window: 256 by
    // 128.
    m_Image->FitToNativeSize();
    EXPECT_EQ(m_Image->GetOwnRectTransform()->GetSizeDelta(), (Vector2{256, 128}));
    // The image lets go of the material before it is destroyed.
    m_Image->SetDrawMaterial(nullptr);
    UIFrameworkTests::DestroyTestMaterial(material.Get());
}
