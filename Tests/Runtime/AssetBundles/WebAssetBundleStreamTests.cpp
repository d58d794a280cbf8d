// The legacy download's bundle streams: fed in chunks and completed by the per-frame pass (or by a
// wait), failures reported as done with the load's text, the cache flag, the list's reference, and
// the SHA-1 digest that names cache entries.
#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SHA1HexDigest.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

namespace
{
const char kURL[] = "http://127.0.0.1/bundles/ramps.bundle";

class WebAssetBundleStreamTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        UseTestCache();
        m_Bytes = BundleArchiveBytes("ramps", {{"Ramp", 1}, {"Rail", 2}});
    }
    void TearDown() override
    {
        ReleaseAllWebAssetBundleStreams();
        RestoreCache();
        AssetBundleTest::TearDown();
    }

    // Feeds the bytes in three chunks, the last one flagged.
    void FeedAll(WebAssetBundleStream& stream, size_t end)
    {
        const size_t third = end / 3;
        stream.FeedData(m_Bytes.data(), uint32_t(third), false);
        stream.FeedData(m_Bytes.data() + third, uint32_t(third), false);
        stream.FeedData(m_Bytes.data() + 2 * third, uint32_t(end - 2 * third), true);
    }

    std::vector<uint8_t> m_Bytes;
};
}

TEST_F(WebAssetBundleStreamTest, AFedStreamIsCompletedByTheFramePassAndItsBundleLoads)
{
    for (const bool useCache : {false, true})
    {
        SCOPED_TRACE(useCache);
        WebAssetBundleStream* stream = WebAssetBundleStream::Create(kURL, 7, 9, 0, useCache);
        stream->Retain();
        EXPECT_EQ(GetWebAssetBundleStreamCount(), 1u);
        EXPECT_EQ(stream->GetLoad()->GetCacheEntryName(), useCache ? CacheFileNameForURL(false, "", kURL, Hash128(7, 9)) : "");
        FeedAll(*stream, m_Bytes.size());
        EXPECT_EQ(stream->GetBytesFed(), m_Bytes.size());
        EXPECT_FALSE(stream->IsDone());
        EXPECT_EQ(stream->IsCached(), useCache);
        CompleteAllWebAssetBundleStreams();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(GetWebAssetBundleStreamCount(), 0u);
        AssetBundle* bundle = WaitForAssetBundleLoad(*stream->GetLoad());
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->m_AssetBundleName, "ramps");
        bundle->Unload(true);
        // A second completion finds nothing left to drop; the download's release is the last.
        stream->Complete();
        stream->Release();
    }
}

TEST_F(WebAssetBundleStreamTest, AFailedLastChunkIsDoneWithTheLoadsTextAndLeavesTheList)
{
    WebAssetBundleStream* stream = WebAssetBundleStream::Create(kURL, 0, 0, 0, false);
    stream->Retain();
    {
        LogRecorderForTests quiet;
        // The archive cut short: its conversion cannot finish.
        FeedAll(*stream, m_Bytes.size() / 2);
    }
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_TRUE(stream->IsDone());
    EXPECT_EQ(stream->GetError(), std::string("Failed to decompress data for the AssetBundle '") + kURL + "'.");
    EXPECT_FALSE(stream->IsCached());
    CompleteAllWebAssetBundleStreams();
    EXPECT_EQ(GetWebAssetBundleStreamCount(), 0u);
    stream->Release();

    // A download that ends without its last chunk: the wait for its stream ends, silently.
    WebAssetBundleStream* cut = WebAssetBundleStream::Create(kURL, 0, 0, 0, false);
    cut->Retain();
    cut->FeedData(m_Bytes.data(), uint32_t(m_Bytes.size() / 2), false);
    LogRecorderForTests log;
    cut->Cancel();
    cut->WaitAndComplete();
    EXPECT_TRUE(cut->IsDone());
    EXPECT_EQ(cut->GetError(), std::string("Cancelled loading AssetBundle '") + kURL + "'.");
    EXPECT_EQ(GetWebAssetBundleStreamCount(), 0u);
    EXPECT_TRUE(log.entries.empty());
    cut->Release();
}

TEST(SHA1HexDigest, FortyLowerCaseDigitsForAnyBytes)
{
    struct Case
    {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {std::string("\0\0\0", 3), "29e2dcfbb16f63bb0254df7585a15bb6fb5e927d"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(SHA1HexDigest(each.bytes.data(), each.bytes.size()), each.digest);
}
