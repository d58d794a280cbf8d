// The run photo on llvmpipe: the photo camera (found by name at the UI manager's photo start-up)
// draws a black scene with a coloured bottom-left quarter into a 64 × 48 render texture;
// SaveScreenshot writes it under the persistent data folder (a HOME of the case's own) as a PNG
// that libpng decodes to the same pixels, hands the path to the share sheet and leaves the active
// render texture as it was. The share sheet gets the path as a JSON array, only on the phone.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Services/SharingBinding.h"
#include "Game/UI/UIController.h"
#include "Platform/GameServices/SharingService.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UI/UITexture.h"
#include "UIToolkit/UIToolkitClasses.h"
#include "Tests/Runtime/GfxDevice/opengles/UnlitColorSource.h"

namespace
{
using forwardlooptest::Pixel;

// A photo case runs in stages: InitialisePhoto looks for the camera by name, TakePhoto renders one
// frame into its target, and SaveScreenshot writes the file, which Decode reads back and
// ExpectQuarter checks pixel by pixel. The global environment starts the file system, the classes
// and the script host once for the whole program, while the fixture builds a new scene and home
// folder for each case. HOME, the list of sharing requests, the platform override and the active
// render texture are shared by the whole process, so TearDown resets them for the next case.
class PhotoEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem();
        RegisterDrawingClassesForTests();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start("GamePhotoGLESTests", {"UIToolkit.dll", "Game.dll"});
    }
    void TearDown() override
    {
        m_Host.Stop();
        DestroyFileSystem();
    }

private:
    ScriptHostForTests m_Host;
};

// Googletest owns and deletes a registered environment, so the new has no matching delete. The
// variable is there so that its initialiser registers the environment before the tests are run.
testing::Environment* const s_PhotoEnvironment = testing::AddGlobalTestEnvironment(new PhotoEnvironment);

// The two sizes differ, so swapped axes would show in the decoded size. Both are even, so the
// quarter's edges fall between pixels, at x 32 and row 24.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

class PhotoGLESTest : public testing::Test, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vorna-photo-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Home = pattern;
        // Copied into a string, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* home = getenv("HOME"))
            m_SavedHome = home;
        setenv("HOME", m_Home.c_str(), 1);
        ResetSharingRequests();
        // The cases start as the phone; the one about other platforms replaces this value before
        // it saves.
        SharingBinding::SetPlatformForTests(SharingBinding::kPhonePlatform);

        ASSERT_TRUE(SetupGLESContextFromShell(3));
        StartForwardLoop(kWidth, kHeight);

        Shader& shader = m_Scene.NewShader({{kUnlitColorSource, Lumisyn::kLightModeAlways, false}});
        m_Material = &m_Scene.NewMaterial(shader, nullptr, Vector4f(1, 0, 0, 1));
        // The camera sees x -4/3 .. 4/3 and y -1 .. 1: this quad is the bottom-left quarter.
        m_Scene.NewQuad(*m_Material, -2.0f, -2.0f, 0.0f, 0.0f, 5.0f);
        m_Camera = &m_Scene.NewCamera(m_Target->GetInstanceID());
        // The start-up finds the camera by this name alone, so it is set before a case calls
        // InitialisePhoto. Changing it is how a case gets a scene without a photo camera.
        m_Camera->GetGameObject().SetName(GameNames::RunEnd::kPhotoCamera);

        m_UIObject = Managed::New<VornaEngine::GameObject>();
        m_UIObject->ConstructNamed(System::String::New(GameNames::Scoring::kUIObjectName).Get());
        m_UI = m_UIObject->AddComponentOfType<UIController>().Get();
        m_UI->photoFrame = m_UIObject;
        m_UI->photoFrameAnchor = Managed::New<VornaEngine::GameObject>();
        m_UI->photoFrameAnchor->ConstructNamed(System::String::New("PhotoAnchor").Get());
        m_UI->photoDisplay = m_UIObject->AddComponentOfType<UITexture>();
        m_UI->photoDisplay->SetEnabled(false);
    }

    void TearDown() override
    {
        // The anchor is reachable only through m_UI, a plain pointer to a component of the first
        // object, so both pointers are put in the list before either object is destroyed. The null
        // test covers a SetUp that stopped at an assertion before the component was added.
        for (VornaEngine::GameObject* object : {m_UIObject.Get(), m_UI != nullptr ? m_UI->photoFrameAnchor.Get() : nullptr})
            if (VornaEngine::Object::OperatorBool(object))
                VornaEngine::Object::DestroyImmediateDefault(object);
        // Dropped before the collection, which could not free the object while this reference
        // still held it.
        m_UIObject = nullptr;
        Managed::CollectGarbage();
        // The target is unbound here and taken off the camera below before the scene is destroyed,
        // so neither still refers to it by then.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (m_Camera != nullptr)
            m_Camera->SetTargetTexture(0);
        DestroySceneAndStop(m_NativeObjects, m_Assets);
        SharingBinding::SetPlatformForTests(-1);
        ResetSharingRequests();
        setenv("HOME", m_SavedHome.c_str(), 1);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the case.
        std::filesystem::remove_all(m_Home, ignored);
    }

    // Draws one frame by hand, as no player loop runs here. A failed ASSERT leaves only this
    // method, so the calling case goes on after it.
    void TakePhoto()
    {
        RendererScene::ForEachDirty(true);
        ASSERT_TRUE(m_Camera->Cull());
        ASSERT_TRUE(m_Camera->Render());
    }
    // Nothing is put between the folder and the file name, so kPhotoFileName brings its own
    // leading slash.
    std::string PhotoPath() const { return m_Home + "/.config/vorna3d" + GameNames::RunEnd::kPhotoFileName; }
    // The file's pixels, top row first, RGBA.
    static std::vector<Pixel> Decode(const std::string& path, int32_t& width, int32_t& height)
    {
        // libpng's simplified reader wants the structure zeroed and its version set before the
        // first call. The format set after the header has been read makes the second call convert
        // to four 8-bit channels.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // On failure the result is empty and width and height keep the caller's values. The first
        // case starts them at 0, so its size assertions stop it before a pixel is indexed.
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return {};
        image.format = PNG_FORMAT_RGBA;
        std::vector<Pixel> pixels(size_t(image.width) * image.height);
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return {};
        width = int32_t(image.width);
        height = int32_t(image.height);
        return pixels;
    }
    // Every pixel of the bottom-left quarter is the colour, every other black.
    static void ExpectQuarter(const std::vector<Pixel>& pixels, uint8_t r, uint8_t g, uint8_t b)
    {
        int32_t wrong = 0;
        for (int32_t row = 0; row < kHeight; ++row)
            for (int32_t x = 0; x < kWidth; ++x)
            {
                // Row 0 is the top of the picture, so the bottom-left quarter is x 0 to 31 and
                // rows 24 to 47.
                const bool inQuarter = x < kWidth / 2 && row >= kHeight / 2;
                const Pixel& p = pixels[size_t(row * kWidth + x)];
                const Pixel expected = inQuarter ? Pixel{r, g, b, 255} : Pixel{0, 0, 0, 255};
                // Mismatches are counted and reported once, so a wrong picture gives one failure
                // and not thousands. Alpha is not compared.
                wrong += (p[0] != expected[0] || p[1] != expected[1] || p[2] != expected[2]) ? 1 : 0;
            }
        EXPECT_EQ(0, wrong) << "top-left " << int(pixels[0][0]) << " bottom-left " << int(pixels[size_t((kHeight - 1) * kWidth)][0]);
    }

    std::string m_Home;
    std::string m_SavedHome;
    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_NativeObjects;
    std::vector<Object*> m_Assets;
    // Built from references to the two vectors, so it must stay declared after them: members are
    // constructed in this order and destroyed in reverse.
    forwardlooptest::ForwardLoopScene m_Scene{m_NativeObjects, m_Assets};
    Managed::Ref<VornaEngine::GameObject> m_UIObject;
    UIController* m_UI = nullptr;
};

TEST_F(PhotoGLESTest, ThePhotoIsSavedAsAPngOfTheRenderTexturesPixelsAndShared)
{
    m_UI->InitialisePhoto();
    ASSERT_NE(nullptr, m_UI->photoTexture.Get()) << "the start-up found the photo camera's texture";
    EXPECT_EQ(static_cast<void*>(m_Target), m_UI->photoTexture->GetCachedPtr());
    EXPECT_EQ(static_cast<VornaEngine::Texture*>(m_UI->photoTexture.Get()), m_UI->photoDisplay->GetMainTexture().Get());
    EXPECT_FALSE(m_UI->photoFrameAnchor->GetActiveSelf());
    TakePhoto();
    // Unbinds what the rendering may have left active, so the null expected after the save is the
    // state from before it.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    m_UI->SaveScreenshot();
    EXPECT_EQ(nullptr, RenderTexture::GetActive()) << "the back buffer is bound again";
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<Pixel> pixels = Decode(PhotoPath(), width, height);
    ASSERT_EQ(kWidth, width);
    ASSERT_EQ(kHeight, height);
    ExpectQuarter(pixels, 255, 0, 0);
    ASSERT_EQ(1u, GetSharingRequests().size());
    EXPECT_EQ("[\"" + PhotoPath() + "\"]", GetSharingRequests()[0].itemsJson);
    EXPECT_EQ("", GetSharingRequests()[0].excludedActivityTypes);
    char flag = 0;
    // getxattr returns the length of the value, or -1 with errno set. A missing attribute
    // therefore still reaches the expectation and fails it, while ENOTSUP skips the check.
    const ssize_t size = getxattr(PhotoPath().c_str(), "user.com.apple.MobileBackup", &flag, 1);
    // A folder whose file system keeps no user attributes cannot show the flag.
    if (size >= 0 || errno != ENOTSUP)
    {
        EXPECT_EQ(1, size) << "the file is kept out of backups";
    }
}

TEST_F(PhotoGLESTest, SavingTwiceLeavesOneFileWithTheSecondPhoto)
{
    m_UI->InitialisePhoto();
    TakePhoto();
    m_UI->SaveScreenshot();
    m_Material->SetColor(ShaderPropertyName::Find("_Color"), Vector4f(0, 1, 0, 1));
    // A new colour alone changes no pixels: the render texture holds the red frame until it is
    // drawn again.
    TakePhoto();
    m_UI->SaveScreenshot();
    int32_t files = 0;
    // Counts by extension and not by name, so a second photo under another name would also be
    // found.
    for (const auto& entry : std::filesystem::directory_iterator(m_Home + "/.config/vorna3d"))
        files += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(1, files);
    int32_t width = 0;
    int32_t height = 0;
    ExpectQuarter(Decode(PhotoPath(), width, height), 0, 255, 0);
}

TEST_F(PhotoGLESTest, WithoutAPhotoCameraSavingRaisesAndWritesNothing)
{
    m_Camera->GetGameObject().SetName("SomeOtherCamera");
    m_UI->InitialisePhoto();
    EXPECT_EQ(nullptr, m_UI->photoTexture.Get());
    // With no texture found, the save raises before it writes or shares anything, as the next two
    // lines check.
    EXPECT_THROW(m_UI->SaveScreenshot(), Managed::ManagedException);
    EXPECT_FALSE(std::filesystem::exists(PhotoPath()));
    EXPECT_TRUE(GetSharingRequests().empty());
}

TEST_F(PhotoGLESTest, AwayFromThePhoneThePhotoIsWrittenButNotShared)
{
    SharingBinding::SetPlatformForTests(13);
    m_UI->InitialisePhoto();
    TakePhoto();
    m_UI->SaveScreenshot();
    EXPECT_TRUE(std::filesystem::exists(PhotoPath()));
    EXPECT_TRUE(GetSharingRequests().empty());
}

TEST_F(PhotoGLESTest, TheSharedItemsAreOneJsonArrayOfTexts)
{
    // Three slots but only two are filled: the last stays null and comes out as the bare JSON word
    // null.
    Managed::Ref<System::Array> items = System::Array::NewOf<Managed::Ref<System::String>>(3);
    items->SetRef(0, System::String::New("a \"quoted\" path\\").Get());
    items->SetRef(1, System::String::New("Набережная").Get());
    SharingBinding::ShareItems(items.Get());
    ASSERT_EQ(1u, GetSharingRequests().size());
    EXPECT_EQ("[\"a \\\"quoted\\\" path\\\\\",\"Набережная\",null]", GetSharingRequests()[0].itemsJson);
}
}
