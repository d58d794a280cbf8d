#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/WWWAudio.h"
#include "Tests/FakeWWWForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tools/ContentBuilder/Builder/ToneWav.h"

namespace
{
TEST(WWWAudio, ForwardsToTheDownloadAndEstimatesTheWholeSize)
{
    FakeWWW* www = new FakeWWW("http://example.invalid/a.wav");
    {
        WWWAudio audio(*www);
        EXPECT_EQ(www->GetReferenceCount(), 2);
        www->Arrive(std::vector<uint8_t>(500, 1), 0.5f, false);
        EXPECT_EQ(audio.GetEstimatedSize(), 1000u);
        EXPECT_EQ(audio.GetSize(), 500u);
        EXPECT_EQ(audio.GetData(), www->m_Bytes.data());
        EXPECT_FALSE(audio.IsDone());
        // No progress yet: the bytes so far, not a division by zero.
        www->Arrive(std::vector<uint8_t>(300, 1), 0.0f, false);
        EXPECT_EQ(audio.GetEstimatedSize(), 300u);
        audio.LockPartialData();
        EXPECT_EQ(www->m_Locks, 1);
        audio.UnlockPartialData();
        www->Arrive(std::vector<uint8_t>(300, 1), 1.0f, true);
        EXPECT_TRUE(audio.IsDone());
    }
    EXPECT_EQ(www->GetReferenceCount(), 1);
    www->Release();
}

TEST_F(AudioManagerTest, AClipFromADownloadPlaysAndARefusedOneLetsTheDownloadGo)
{
    ASSERT_TRUE(Start());
    AudioModule module("");
    FakeWWW* refused = new FakeWWW("http://example.invalid/sound.flac");
    EXPECT_EQ(module.CreateAudioClipFromWWW(*refused, false, false, 0), nullptr);
    EXPECT_EQ(refused->GetReferenceCount(), 1);
    EXPECT_EQ(refused->GetAttachedObject(), nullptr);
    refused->Release();

    FakeWWW* www = new FakeWWW("http://example.invalid/tone.wav");
    www->Arrive(MakeToneWav(44100, 440.0f, 0.5f, 4410), 1.0f, true);
    AudioClip* clip = module.CreateAudioClipFromWWW(*www, false, false, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->GetInstanceID(), 0);
    EXPECT_EQ(www->GetAttachedObject(), clip);
    EXPECT_EQ(www->GetReferenceCount(), 2);
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_TRUE(clip->CreateChannel(false, 0).IsValid());
    EXPECT_EQ(www->m_Locks, 0);
    // The clip's end lets go of the download.
    DestroySingleObject(clip);
    EXPECT_EQ(www->GetReferenceCount(), 1);
    EXPECT_EQ(www->GetAttachedObject(), nullptr);
    www->Release();
}
// The platform download behind a clip: a WAV served on 127.0.0.1 in two halves; the clip made
// while the second half is on its way has nothing to open until the download is complete, and
// opens on its next try after that.
TEST_F(AudioManagerTest, AClipFromARealDownloadOpensOnceItsBytesAreComplete)
{
    ASSERT_TRUE(Start());
    AudioModule module("");
    LoopbackHttpServer server;
    const std::vector<uint8_t> wav = MakeToneWav(44100, 440.0f, 0.5f, 4410);
    LoopbackHttpAnswer answer {200, {{"Content-Type", "audio/wav"}}, std::string(wav.begin(), wav.end())};
    answer.pauseMilliseconds = 150;
    server.Answer("/tone.wav", answer);
    WWW* www = WWW::Create(server.URL("/tone.wav").c_str(), nullptr, 0, {}, false, false, 0, 0, 0);
    AudioClip* clip = module.CreateAudioClipFromWWW(*www, false, false, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(www->GetReferenceCount(), 2);
    // Not played while it arrives: nothing to open before the last byte.
    EXPECT_FALSE(clip->CreateChannel(false, 0).IsValid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!www->IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(www->IsDone());
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(www->GetSize(), wav.size());
    ASSERT_TRUE(clip->Reload());
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_TRUE(clip->CreateChannel(false, 0).IsValid());
    EXPECT_EQ(clip->GetFrequency(), 44100);
    DestroySingleObject(clip);
    EXPECT_EQ(www->GetReferenceCount(), 1);
    www->Release();
}
} // namespace
