// Streamed textures: a stored texture whose pixels lie in a stream file reads and uploads them
// through the asynchronous upload queue, and the device receives what the synchronous upload of
// the same texture sends (with the converted copies a restricted device needs); a missing file
// or a stream of the wrong size leaves the texture without pixels and says why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "TextureTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
constexpr uint32_t kStreamOffset = 100;

class TextureStreaming : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        CreateFileSystem();
        CreateAsyncReadManager();
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-texture-streaming-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        // Stream paths are relative to the data folder.
        GetFileSystem().SetCurrentDirectory(m_Folder.string().c_str());
    }
    void TearDown() override
    {
        TextureTest::TearDown();
        // Whatever a test left queued is performed before the reader goes.
        GetAsyncUploadQueue().AsyncResourceUpload(m_Device, 1000, 1, 0);
        DestroyAsyncReadManager();
        DestroyFileSystem();
        std::filesystem::remove_all(m_Folder);
    }

    // A texture whose pixel (x, y) of every image holds (x, y, image, 255); levels below the first stay as allocated.
    template<class T = Texture2D>
    T* MakeTexture(int32_t width, int32_t height, bool mips, int32_t usage = 0)
    {
        T* texture = NewObject<T>();
        EXPECT_TRUE(texture->Allocate(width, height, kTexFormatRGBA32, mips ? kTextureAllocateMipChain : 0, 1, -1, nullptr));
        texture->SetName("streamed");
        texture->SetLightmapFormat(usage);
        texture->GetSettings().m_FilterMode = kTexFilterTrilinear;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        for (int32_t image = 0; image < texture->GetTextureData()->GetImageCount(); ++image)
        {
            std::vector<ColorRGBAf> colors;
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    colors.push_back(ColorRGBAf(float(x) / 255.0f, float(y) / 255.0f, float(image) / 255.0f, 1.0f));
            texture->SetPixels(0, 0, width, height, int32_t(colors.size()), colors.data(), 0, image);
        }
        return texture;
    }

    // The stored form of the texture with its pixels moved to a stream file (after kStreamOffset
    // other bytes), read into a fresh texture as a load reads it. Each file is written once: the
    // engine's file layer may keep the blocks it read.
    template<class T = Texture2D>
    T* StoreStreamed(T& source, const std::string& file, int32_t sizeChange = 0)
    {
        const SharedTextureData& data = *source.GetTextureData();
        const size_t size = size_t(data.GetImageSize()) * size_t(data.GetImageCount());
        std::vector<char> bytes(kStreamOffset, char(0x5A));
        bytes.insert(bytes.end(), data.GetData(), data.GetData() + size);
        std::ofstream((m_Folder / file).string(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return StoreStreamedFrom(source, file, uint32_t(int64_t(size) + sizeChange));
    }
    template<class T = Texture2D>
    T* StoreStreamedFrom(T& source, const std::string& path, uint32_t size)
    {
        T* stored = NewObject<T>();
        ReadObject(*stored, WriteObject(source));
        stored->MovePixelsToStream(StreamingInfo{kStreamOffset, size, path.c_str()});
        T* read = NewObject<T>();
        ReadObject(*read, WriteObject(*stored));
        return read;
    }

    static void Load(Texture2D& texture)
    {
        texture.AwakeFromLoadOnLoadingThread();
        texture.AwakeFromLoad(kAwakeFromLoadRecomputeActive);
    }

    std::filesystem::path m_Folder;
};

struct UploadCase
{
    const char* name;
    int32_t size[2];
    bool mips;
    int32_t npotSupport;
    int32_t usage;
};

TEST_F(TextureStreaming, TheDeviceReceivesWhatTheSynchronousUploadOfTheSameTextureSends)
{
    const UploadCase cases[] = {
        {"power of two with mips", {16, 16}, true, 2, 0},
        {"any size on a full device", {100, 60}, true, 2, 0},
        // A filtered 128 x 64 copy and the unscaled copy holding the image in its corner.
        {"restricted device, mips", {100, 60}, true, 1, 0},
        {"restricted device, padded", {100, 60}, true, 1, Texture::kUsagePadded},
        {"no sizes but powers of two", {24, 8}, false, 0, 0},
    };
    for (const UploadCase& c : cases)
    {
        SetNpotSupport(c.npotSupport);
        Texture2D* synchronous = MakeTexture(c.size[0], c.size[1], c.mips, c.usage);
        Texture2D* streamed = StoreStreamed(*synchronous, c.name);
        synchronous->SetIsReadable(false);
        m_Device.uploads.clear();
        m_Device.samplers.clear();
        synchronous->UploadImageData();
        const size_t synchronousUploads = m_Device.uploads.size();
        const size_t synchronousSamplers = m_Device.samplers.size();

        streamed->AwakeFromLoadOnLoadingThread();
        EXPECT_EQ(synchronousUploads, m_Device.uploads.size()) << c.name << ": uploaded before the queue ran";
        streamed->AwakeFromLoad(kAwakeFromLoadRecomputeActive);
        ASSERT_EQ(synchronousUploads * 2, m_Device.uploads.size()) << c.name;
        for (size_t i = 0; i < synchronousUploads; ++i)
        {
            const TextureRecordingDevice::Upload& expected = m_Device.uploads[i];
            const TextureRecordingDevice::Upload& actual = m_Device.uploads[synchronousUploads + i];
            EXPECT_EQ(expected.texture == synchronous->GetMainTextureID() ? streamed->GetMainTextureID()
                                                                           : streamed->GetUnscaledTextureID(),
                      actual.texture)
                << c.name;
            EXPECT_EQ(expected.width, actual.width) << c.name;
            EXPECT_EQ(expected.height, actual.height) << c.name;
            EXPECT_EQ(expected.format, actual.format) << c.name;
            EXPECT_EQ(expected.mipCount, actual.mipCount) << c.name;
            EXPECT_EQ(expected.flags, actual.flags) << c.name;
            EXPECT_TRUE(expected.bytes == actual.bytes) << c.name << ": upload " << i;
        }
        ASSERT_EQ(synchronousSamplers * 2, m_Device.samplers.size()) << c.name;
        for (size_t i = 0; i < synchronousSamplers; ++i)
        {
            EXPECT_EQ(m_Device.samplers[i].filter, m_Device.samplers[synchronousSamplers + i].filter) << c.name;
            EXPECT_EQ(m_Device.samplers[i].wrap, m_Device.samplers[synchronousSamplers + i].wrap) << c.name;
        }
        EXPECT_EQ(synchronous->HasUnscaledTexture(), streamed->HasUnscaledTexture()) << c.name;
        EXPECT_EQ(synchronous->GetGPUWidth(), streamed->GetGPUWidth()) << c.name;
        EXPECT_EQ(synchronous->GetGPUHeight(), streamed->GetGPUHeight()) << c.name;
        EXPECT_EQ(synchronous->GetTexelSize().x, streamed->GetTexelSize().x) << c.name;
        EXPECT_TRUE(streamed->IsUploaded()) << c.name;
        EXPECT_EQ(nullptr, streamed->GetTextureData()) << c.name << ": the pixels stay in memory";
        EXPECT_EQ(streamed, Texture::FindTextureByID(streamed->GetMainTextureID())) << c.name;
    }
}

TEST_F(TextureStreaming, ACubemapStreamsItsSixFacesAsOneCube)
{
    Cubemap* cube = MakeTexture<Cubemap>(8, 8, true);
    Cubemap* streamed = StoreStreamed(*cube, "cube.resS");
    Load(*streamed);
    ASSERT_EQ(1u, m_Device.textureCalls.size());
    EXPECT_EQ("cube " + std::to_string(cube->GetTextureData()->GetImageSize() * 6) + " 8 " + std::to_string(kTexFormatRGBA32) +
                  " 4 " + std::to_string(kTextureUploadAlways | kTextureUploadCreateStorage),
              m_Device.textureCalls[0]);
    ASSERT_FALSE(m_Device.samplers.empty());
    EXPECT_EQ(kTexWrapClamp, m_Device.samplers.back().wrap);
}

TEST_F(TextureStreaming, AMissingStreamFileOrAStreamOfTheWrongSizeUploadsNothingAndSaysWhy)
{
    Texture2D* source = MakeTexture(16, 16, false);
    Texture2D* withoutFile = StoreStreamedFrom(*source, "gone.resS", 16 * 16 * 4);
    Texture2D* wrongSize = StoreStreamed(*source, "short.resS", -4);
    GraphicsOutputCapture capture;
    Load(*withoutFile);
    EXPECT_EQ(std::vector<std::string>{"async texture load: failed to load streamed from " + (m_Folder / "gone.resS").string() + "\n"},
              capture.Console());
    Load(*wrongSize);
    EXPECT_TRUE(m_Device.uploads.empty());
    ASSERT_EQ(1u, capture.Logs().size());
    EXPECT_NE(std::string::npos,
              capture.Logs()[0].find("Texture 'streamed' streams 1020 bytes from 'short.resS' where its pixels take 1024; it is not "
                                     "uploaded"))
        << capture.Logs()[0];
    EXPECT_FALSE(wrongSize->IsUploaded());
}

TEST_F(TextureStreaming, ATextureDestroyedWhileItsUploadIsQueuedWaitsForItFirst)
{
    Texture2D* source = MakeTexture(16, 16, true);
    Texture2D* streamed = StoreStreamed(*source, "destroyed.resS");
    streamed->AwakeFromLoadOnLoadingThread();
    const TextureID id = streamed->GetMainTextureID();
    streamed->ReleaseDeviceTexture(true);
    ASSERT_NE(nullptr, m_Device.FindUpload(id));
    ASSERT_EQ(1u, m_Device.destroyed.size());
    EXPECT_EQ(id, m_Device.destroyed[0]);
    // Nothing of it is left in the queue to make the texture again.
    GetAsyncUploadQueue().AsyncResourceUpload(m_Device, 1000, 1, 0);
    EXPECT_EQ(1u, m_Device.uploads.size());
}
} // namespace
