// Cameras on the GLES device over llvmpipe: a solid-colour camera clears its 64 x 64 target
// texture to its background colour exactly, and a second camera of a higher depth with a smaller
// viewport clears only its rectangle; releasing the targeted texture leaves the camera on the back buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Graphics/InstalledGLESDeviceTest.h"

namespace
{
// Renders with real cameras on the GLES device and compares the texels of their target textures
// with the expected colours. The environment registers and starts the engine classes once for the
// whole run, while the fixture sets up the device, the camera wiring and the render manager for
// each test and takes them down again. Tests make targets and cameras through NewTarget and
// NewCamera, render by Cull and Render or by the player loop's off-screen step, and read the
// result with ReadBack. The last two tests follow what happens to a camera when its target goes
// away.
class CameraGLESEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The classes must be registered before they are started, because the last call works on
        // what has been registered.
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeCameraClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};
// Runs during static initialisation, so the environment is known before any test starts.
// GoogleTest takes ownership of the object and deletes it; the variable exists to make the call
// happen.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraGLESEnvironment);

using Pixel = std::array<uint8_t, 4>;

class CameraGLESTest : public InstalledGLESDeviceTest
{
protected:
    void SetUp() override
    {
        InstallDeviceTextureCodec();
        InstalledGLESDeviceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this one has to
        // check before it goes on to use the device.
        if (HasFatalFailure())
            return;
        ShaderPropertySheet::CreateShared();
        InstallRenderTextureCameraWiring();
        CreateRenderManager();
    }
    void TearDown() override
    {
        // The back buffer first and no camera targets left, so the releases below report nothing.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        // Destroying a texture that a camera still targets logs a message, so the cameras let go
        // of their targets before any texture is destroyed.
        for (GameObject* gameObject : m_Objects)
            gameObject->QueryComponent<Camera>()->SetTargetTexture(0);
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        GetRenderManager().SetCurrentCamera(nullptr);
        RemoveRenderTextureCameraWiring();
        DestroyGlobalShaderProperties();
        InstalledGLESDeviceTest::TearDown();
        UninstallDeviceTextureCodec();
    }
    // The texture is square and belongs to the fixture. Its size is set before AwakeFromLoad, and
    // no render call is made here, so its first use as a target is left to the test.
    RenderTexture& NewTarget(int32_t size)
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Textures.push_back(texture);
        return *texture;
    }
    Camera& NewCamera(RenderTexture& target, float depth, const ColorRGBAf& background)
    {
        GameObject* gameObject = CreateGameObject("Camera");
        m_Objects.push_back(gameObject);
        Camera& camera = *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(background);
        camera.SetDepth(depth);
        camera.SetTargetTexture(target.GetInstanceID());
        return camera;
    }
    // Every texel of the texture, rows bottom first.
    std::vector<Pixel> ReadBack(RenderTexture& texture)
    {
        const int32_t size = texture.GetWidth();
        // The texels start as zeros. If the framebuffer is incomplete nothing is read, and the
        // zero alpha then differs from the expected 255, so the test fails instead of passing on
        // stale data. The width serves for both sides, which holds for the square textures of
        // NewTarget.
        std::vector<Pixel> pixels(size_t(size * size));
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(texture.GetMainTextureID());
        // The device's own framebuffer binding is saved and put back, so reading in the middle of
        // a test does not change where later rendering goes.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    std::vector<GameObject*> m_Objects;
    std::vector<RenderTexture*> m_Textures;
};

const ColorRGBAf kBlue(0.2f, 0.4f, 0.6f, 1.0f);
// The channels are chosen to be whole numbers in 8 bits: 0.2, 0.4 and 0.6 times 255 are 51, 102
// and 153. This is why the tests can compare exactly, without a tolerance.
const Pixel kBluePixel = {51, 102, 153, 255};
const ColorRGBAf kRed(1.0f, 0.0f, 0.2f, 1.0f);
const Pixel kRedPixel = {255, 0, 51, 255};
}

TEST_F(CameraGLESTest, ASolidColourCameraClearsItsTargetToItsBackgroundColourExactly)
{
    RenderTexture& target = NewTarget(64);
    Camera& camera = NewCamera(target, 0.0f, kBlue);
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
    EXPECT_EQ(target.GetInstanceID(), camera.GetCurrentTargetTexture());
    const std::vector<Pixel> pixels = ReadBack(target);
    int32_t wrong = 0;
    for (const Pixel& pixel : pixels)
        wrong += pixel != kBluePixel;
    EXPECT_EQ(0, wrong) << "first texel " << int(pixels[0][0]) << " " << int(pixels[0][1]) << " " << int(pixels[0][2]);
}

TEST_F(CameraGLESTest, ACameraOfHigherDepthWithASmallerViewportClearsOnlyItsRectangle)
{
    RenderTexture& target = NewTarget(64);
    NewCamera(target, 0.0f, kBlue);
    // Depth 1 puts this camera after the blue one. In the opposite order the blue clear would
    // cover the whole texture and the red rectangle would be lost.
    Camera& inner = NewCamera(target, 1.0f, kRed);
    inner.SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f));
    // Both render into a texture: the frame's off-screen step, in depth order, which leaves the
    // back buffer bound for the displays.
    ASSERT_EQ(2u, GetRenderManager().GetOffscreenCameras().size());
    GetPlayerLoopRenderSteps().RenderOffScreenCameras();
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    const std::vector<Pixel> pixels = ReadBack(target);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 64; ++y)
    {
        for (int32_t x = 0; x < 64; ++x)
        {
            // The normalised rectangle scales by 64: x starts at 16 and is 32 wide, y starts at 32
            // and is 16 high. The upper limits are exclusive, and y counts from the bottom row, as
            // ReadBack delivers the rows.
            const bool inside = x >= 16 && x < 48 && y >= 32 && y < 48;
            wrong += pixels[size_t(y * 64 + x)] != (inside ? kRedPixel : kBluePixel);
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST_F(CameraGLESTest, ReleasingTheTargetedTextureReportsItOnceAndTheCameraRendersToTheBackBuffer)
{
    RenderTexture& target = NewTarget(64);
    Camera& camera = NewCamera(target, 0.0f, kBlue);
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
    // The back buffer is made active first, so the release below concerns a texture that is
    // targeted by a camera but no longer bound, and a single message is expected.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    glestest::LogLines log;
    target.Release();
    EXPECT_EQ(std::vector<std::string>{"Releasing render texture that is set as Camera.targetTexture!"}, log.lines);
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    // Losing its target moves the camera to the on-screen list, so it keeps rendering.
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_EQ(0, camera.GetCurrentTargetTexture());
    // Rendering again must not bring the released texture back to life.
    EXPECT_FALSE(target.IsCreated());
}

TEST_F(CameraGLESTest, DestroyingATargetedTextureThatWasNeverCreatedDropsItFromItsCameraWithOneReport)
{
    RenderTexture& target = NewTarget(64);
    // The test destroys this texture itself, so TearDown must not find it in the list. The camera
    // made next stays with the fixture.
    m_Textures.pop_back();
    Camera& camera = NewCamera(target, 0.0f, kBlue);
    ASSERT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
    glestest::LogLines log;
    // No camera has rendered, so this covers the path where the report and the reset of the
    // camera's target depend on the assignment alone.
    DestroySingleObject(&target);
    EXPECT_EQ(std::vector<std::string>{"Releasing render texture that is set as Camera.targetTexture!"}, log.lines);
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
}
