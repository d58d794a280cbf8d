// A texture download on the GLES device over llvmpipe: the PNG a loopback server sends is decoded on
// the request's thread, registered and uploaded on the main thread, and reads back as it was sent.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/DownloadHandlerTexture.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/WebRequest/WebRequestModuleForTests.h"

namespace
{
class WebRequestTextureTest : public GLESTextureTest
{
protected:
    static void SetUpTestSuite()
    {
        InvokeCoreClassRegistrations();
        InvokeGraphicsClassRegistrations();
        StartRegisteredClassesForTests();
    }

    void SetUp() override
    {
        GLESTextureTest::SetUp();
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(m_Device);
        m_WebRequests.Start();
    }

    void TearDown() override
    {
        m_WebRequests.Stop();
        InstallGfxDevice(m_Previous);
        GLESTextureTest::TearDown();
    }

    // Sends the request and runs the main thread's jobs until it has finished.
    static void RunToEnd(VornaWebRequest& request)
    {
        ASSERT_EQ(request.Begin(), 0u);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (request.GetState() < VornaWebRequest::kStateDone && std::chrono::steady_clock::now() < deadline)
        {
            RunMainThreadJob();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    GfxDevice* m_Previous = nullptr;
    WebRequestModuleForTests m_WebRequests;
    LoopbackHttpServer m_Server;
};

TEST_F(WebRequestTextureTest, ADownloadedPNGBecomesAnUploadedTexture)
{
    uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(ImageView(2, 2, 8, kTexFormatRGBA32, pixels), png));
    m_Server.Answer("/image.png", {200, {{"Content-Type", "image/png"}}, std::string(png.begin(), png.end())});
    m_Server.Answer("/empty", {200, {}, ""});

    VornaWebRequest* request = CreateWebRequest();
    request->GetURL() = m_Server.URL("/image.png");
    DownloadHandlerTexture* handler = VORNA_NEW(DownloadHandlerTexture, kMemWebRequest)(false);
    request->SetDownloadHandler(handler);
    RunToEnd(*request);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone);
    ASSERT_TRUE(handler->IsDone());
    Texture2D* texture = handler->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetInstanceID(), 0);
    EXPECT_EQ(texture->GetDataWidth(), 2);
    // The image round-trips through the PNG: its row y is the texture's row y.
    const GLuint name = NameOf(texture->GetTextureID());
    EXPECT_EQ(glestest::ReadTexel(name, kTexDim2D, -1, 0, 0), (glestest::Texel {255, 0, 0, 255}));
    EXPECT_EQ(glestest::ReadTexel(name, kTexDim2D, -1, 1, 0), (glestest::Texel {0, 255, 0, 255}));
    EXPECT_EQ(glestest::ReadTexel(name, kTexDim2D, -1, 0, 1), (glestest::Texel {0, 0, 255, 255}));
    EXPECT_EQ(glestest::ReadTexel(name, kTexDim2D, -1, 1, 1), (glestest::Texel {255, 255, 255, 255}));
    request->Release();
    handler->Release();
    DestroySingleObject(texture);

    // No bytes make no texture, and the handler never reports done.
    VornaWebRequest* empty = CreateWebRequest();
    empty->GetURL() = m_Server.URL("/empty");
    DownloadHandlerTexture* nothing = VORNA_NEW(DownloadHandlerTexture, kMemWebRequest)(false);
    empty->SetDownloadHandler(nothing);
    RunToEnd(*empty);
    EXPECT_EQ(empty->GetState(), VornaWebRequest::kStateDone);
    EXPECT_EQ(nothing->GetTexture(), nullptr);
    EXPECT_FALSE(nothing->IsDone());
    empty->Release();
    nothing->Release();
}
}
