// The garage preview on llvmpipe: the menu's preview camera draws the shown item's mesh with its
// material through the forward loop inside the camera's rectangle of the target, and a step to
// the next item draws that item's mesh instead.
#include <cctype>
#include <string>

#include "Game/GameNames.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "Tests/Game/World/MainMenuScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace
{
using forwardlooptest::Pixel;

constexpr Pixel kClearBlue = {0, 0, 255, 255};
constexpr Pixel kBlack = {0, 0, 0, 255};
constexpr Pixel kRed = {255, 0, 0, 255};
constexpr Pixel kGreen = {0, 255, 0, 255};
// The device's clear bits: colour 1, depth 2.
constexpr GfxClearFlags kClearColourAndDepth = GfxClearFlags::Color | GfxClearFlags::Depth;

class MainMenuPreviewGLESTest : public MainMenuSceneTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        MainMenuSceneTest::SetUp();
        StartForwardLoop();
        m_Resources = static_cast<ResourceManager*>(Object::Produce(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_PreviousResources = GetManagerFromContext(kResourceManagerSlot);
        SetManagerInContext(kResourceManagerSlot, m_Resources);
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        MainMenuSceneTest::TearDown();
        SetManagerInContext(kResourceManagerSlot, m_PreviousResources);
        DestroySingleObject(m_Resources);
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        StopForwardLoop();
    }

    // The item's mesh (a quad of the preview camera's view) and its plain-coloured material,
    // entered where the menu loads them.
    void AddItem(int32_t number, float x0, float y0, float x1, float y1, const Vector4f& colour)
    {
        const std::string suffix = std::to_string(number);
        Mesh& mesh = m_Scene.NewQuadMesh(x0, y0, x1, y1, 1.0f);
        Shader& shader = m_Scene.NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
        Material& material = m_Scene.NewMaterial(shader, &m_Scene.NewTexture(1, 1, {{255, 255, 255, 255}}), colour);
        Enter(GameNames::Garage::kMeshFolder + ("mesh_" + suffix), mesh);
        Enter(GameNames::Garage::kMaterialFolder + ("material_" + suffix), material);
    }
    void Enter(std::string path, Object& asset)
    {
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.emplace(path.c_str(), PPtr<Object>(asset.GetInstanceID()));
    }
    // The preview camera into the right half of the target, the left half cleared to blue first.
    ::Camera& AimPreviewCamera()
    {
        auto& camera = *static_cast<::Camera*>(Component<VornaEngine::Camera>(GameNames::FrontMenu::kPreviewCamera).GetCachedPtr());
        camera.SetClearFlags(::Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
        camera.SetTargetTexture(m_Target->GetInstanceID());
        return camera;
    }
    // One frame's drawing of the camera: the skinned meshes updated, as the player loop's render
    // step does, then the camera.
    std::vector<Pixel> Draw(::Camera& camera)
    {
        GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
        RenderTexture::SetActive(m_Target, 0, -1, 0, 0);
        const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        m_Device->Clear(kClearColourAndDepth, blue, 1.0f, 0);
        RenderCamera(camera);
        return ReadBack();
    }
    // Every pixel left of the camera's rectangle still holds the clear.
    void ExpectLeftHalfUntouched(const std::vector<Pixel>& pixels)
    {
        int32_t touched = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 32; ++x)
                touched += At(pixels, x, y) != kClearBlue;
        EXPECT_EQ(touched, 0);
    }

    // The scene makes assets only here: the menu's scene holds the game objects.
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    ResourceManager* m_Resources = nullptr;
    Object* m_PreviousResources = nullptr;
};

TEST_F(MainMenuPreviewGLESTest, ThePreviewCameraDrawsTheShownItemsMeshInItsRectangleAndTheNextItemChangesIt)
{
    // In the 32 x 64 view (x −0.5 … 0.5): item 1 a red square about the centre, item 2 a green
    // band over the lower half.
    AddItem(1, -0.25f, -0.5f, 0.25f, 0.5f, Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    AddItem(2, -0.5f, -1.0f, 0.5f, 0.0f, Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    MainMenu& menu = BuildMenu(2, {1, 2});
    // The preview draws the preview layer.
    menu.previewRenderer->GetGameObject()->SetLayer(kPreviewLayer);
    menu.OpenGarage();
    ::Camera& camera = AimPreviewCamera();
    ASSERT_TRUE(camera.GetEnabled());

    const std::vector<Pixel> first = Draw(camera);
    ExpectLeftHalfUntouched(first);
    EXPECT_EQ(At(first, 48, 32), kRed);
    EXPECT_EQ(At(first, 41, 17), kRed);
    EXPECT_EQ(At(first, 38, 32), kBlack) << "the camera clears its rectangle around the mesh";
    EXPECT_EQ(At(first, 48, 8), kBlack);

    menu.SelectNext();
    RunFrames(2);
    ASSERT_EQ(menu.selectedPosition, 2);
    const std::vector<Pixel> second = Draw(camera);
    ExpectLeftHalfUntouched(second);
    EXPECT_EQ(At(second, 48, 32 + 8), kBlack);
    EXPECT_EQ(At(second, 48, 8), kGreen);
    EXPECT_EQ(At(second, 33, 1), kGreen);
    EXPECT_EQ(At(second, 62, 30), kGreen);
    int32_t changed = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 32; x < 64; ++x)
            changed += At(first, x, y) != At(second, x, y);
    // Every pixel of the square or the band: the square's upper half goes black, the rest green.
    EXPECT_EQ(changed, 16 * 32 + 32 * 32 - 16 * 16);
}
} // namespace
