// The remote picture: a PNG served on 127.0.0.1 reaches the toolkit texture on the script's object
// once its download is done (the start routine waits on the yielded download), sized to the
// picture; a failed download and an empty address leave the widget as it was.
#include <chrono>
#include <string>
#include <thread>

#include "Game/Scene/RemoteTexture.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "UIToolkit/UI/UITexture.h"

namespace
{
class RemoteTextureTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        InitializeWebRequestModule();
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        ShutdownWebRequestModule();
    }

    // Frames until the script's routine has let go of its download (at most a few seconds).
    static void RunUntilReleased(size_t listedBefore)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do
        {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (GetDeferredWWWReleaseCount() == listedBefore && std::chrono::steady_clock::now() < deadline);
    }

    struct Shown
    {
        Managed::Ref<UITexture> widget;
        RemoteTexture* script;
    };
    Shown Make(const std::string& url)
    {
        VornaEngine::GameObject& object = MakeObject("Poster");
        Shown shown {object.AddComponentOfType<UITexture>(), object.AddComponentOfType<RemoteTexture>().Get()};
        shown.script->url = System::String::New(url.c_str());
        return shown;
    }

    LoopbackHttpServer m_Server;
};
}

TEST_F(RemoteTextureTest, AServedPictureIsShownOnceItsDownloadIsDoneAndSizedToIt)
{
    // 6 x 4, red on the top row, blue below; sent in two halves with a pause, so frames pass
    // while the download runs.
    uint8_t pixels[6 * 4 * 4];
    for (int i = 0; i < 6 * 4; ++i)
    {
        const bool top = i < 6;
        const uint8_t texel[4] = {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255};
        std::copy(texel, texel + 4, pixels + 4 * i);
    }
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(ImageView(6, 4, 24, kTexFormatRGBA32, pixels), png));
    LoopbackHttpAnswer answer {200, {{"Content-Type", "image/png"}}, std::string(png.begin(), png.end())};
    answer.pauseMilliseconds = 150;
    m_Server.Answer("/poster.png", answer);

    Shown shown = Make(m_Server.URL("/poster.png"));
    RunFrames(2);
    // Waiting: nothing shown yet.
    EXPECT_FALSE(shown.script->texture);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(shown.widget->GetMainTexture().Get()));
    RunUntilReleased(GetDeferredWWWReleaseCount());
    Managed::Ref<VornaEngine::Texture2D> texture = shown.script->texture;
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(texture.Get()));
    EXPECT_EQ(texture.Get(), shown.widget->GetMainTexture().Get());
    EXPECT_EQ(6, texture->GetWidth());
    EXPECT_EQ(4, texture->GetHeight());
    // Pixel-perfect: the widget takes the picture's size (rounded up to even numbers).
    EXPECT_EQ(6, shown.widget->width);
    EXPECT_EQ(4, shown.widget->height);
    // The PNG's rows are the texture's rows, in order.
    const VornaEngine::Color top = texture->GetPixel(0, 0);
    const VornaEngine::Color bottom = texture->GetPixel(5, 3);
    EXPECT_FLOAT_EQ(1.0f, top.r);
    EXPECT_FLOAT_EQ(0.0f, top.b);
    EXPECT_FLOAT_EQ(1.0f, bottom.b);
    EXPECT_EQ(1u, m_Server.GetRequests().size());

    // The picture goes with the object (at the end of that frame).
    VornaEngine::Object::DestroyImmediateDefault(shown.script->GetGameObject().Get());
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(texture.Get()));
}

TEST_F(RemoteTextureTest, AFailedDownloadAndAnEmptyAddressLeaveTheWidgetAsItWas)
{
    m_Server.Answer("/missing.png", {404, {}, "not here"});
    Shown failed = Make(m_Server.URL("/missing.png"));
    RunUntilReleased(GetDeferredWWWReleaseCount());
    EXPECT_FALSE(failed.script->texture);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(failed.widget->GetMainTexture().Get()));
    EXPECT_EQ(100, failed.widget->width);
    EXPECT_EQ(1u, m_Server.GetRequests().size());

    // The default address is empty: nothing is asked for.
    VornaEngine::GameObject& object = MakeObject("Idle Poster");
    Managed::Ref<UITexture> widget = object.AddComponentOfType<UITexture>();
    RemoteTexture& idle = *object.AddComponentOfType<RemoteTexture>();
    EXPECT_EQ("", System::String::ToUTF8(idle.url.Get()));
    EXPECT_TRUE(idle.pixelPerfect);
    RunFrames(3);
    EXPECT_FALSE(idle.texture);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(widget->GetMainTexture().Get()));
    EXPECT_EQ(1u, m_Server.GetRequests().size());
}
