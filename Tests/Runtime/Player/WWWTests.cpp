/*
 * Checks how long a download object lives and how it recognises an archive from its first bytes,
 * using fake downloads that the tests feed themselves. A download destroys itself with its last
 * reference, so the tests create it with new, never delete it, and count destructor calls in a
 * local integer. Deferred releases wait in a list shared by the program, until a sweep finds the
 * transfer done or the shut-down call empties the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Tests/FakeWWWForTests.h"

namespace
{
// Reports its destruction through a reference, so the counter must outlive the object.
class CountedDownload : public FakeWWW
{
public:
    explicit CountedDownload(int& destroyed) : FakeWWW("http://127.0.0.1/x", 1, 0x1122334455667788ull, 7, 0xABCDu), m_Destroyed(destroyed) {}
    ~CountedDownload() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

// The length is passed in because the test data contains zero bytes, at which a string length
// would stop.
std::vector<uint8_t> Bytes(const char* text, size_t length)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + length);
}
}

TEST(WWW, InitialStateAndReferenceCount)
{
    int destroyed = 0;
    WWW* download = new CountedDownload(destroyed);
    // A new download already holds one reference, which belongs to its creator.
    EXPECT_EQ(1, download->GetReferenceCount());
    EXPECT_FALSE(download->IsDone());
    EXPECT_EQ(nullptr, download->GetError());
    EXPECT_EQ(nullptr, download->GetAssetBundleLoader());
    EXPECT_EQ(nullptr, download->GetAttachedObject());
    EXPECT_EQ(2, download->GetLoadPriority());
    EXPECT_TRUE(download->HasSecurityPolicy());
    EXPECT_TRUE(download->WasLoadedIntoCache());
    EXPECT_EQ(1, download->GetCacheRequest().flag);
    EXPECT_EQ(0x1122334455667788ull, download->GetCacheRequest().first);
    EXPECT_EQ(7u, download->GetCacheRequest().second);
    EXPECT_EQ(0xABCDu, download->GetCacheRequest().value);

    download->Retain();
    EXPECT_EQ(2, download->GetReferenceCount());
    download->Release();
    EXPECT_EQ(0, destroyed);
    // This gives up the last reference and destroys the object, so from here on only the counter
    // may be read.
    download->Release();
    EXPECT_EQ(1, destroyed);
}

TEST(WWW, ADeferredReleaseWaitsForTheTransferAndAPlainOneIsImmediate)
{
    int destroyed = 0;
    new CountedDownload(destroyed);
    (new CountedDownload(destroyed))->ReleaseDeferred(false);
    EXPECT_EQ(1, destroyed);

    // Cancelled at once, released by the first sweep that finds the transfer done.
    CountedDownload* running = new CountedDownload(destroyed);
    running->ReleaseDeferred(true);
    // The object is still alive between the deferred release and the sweep, so its members can be
    // read here but not after the sweep.
    EXPECT_TRUE(running->m_Cancelled);
    EXPECT_EQ(1u, GetDeferredWWWReleaseCount());
    SweepDeferredWWWReleases();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0u, GetDeferredWWWReleaseCount());

    // One whose transfer is not done yet (its cancel changes nothing here) stays listed until shut-down.
    struct Stubborn : CountedDownload
    {
        using CountedDownload::CountedDownload;
        // The transfer never counts as done, so the sweep passes this download over and the
        // counter stays at 2. The shut-down call does not wait for the transfer and brings it to
        // 3.
        bool IsDownloadDone() override { return false; }
    };
    (new Stubborn(destroyed))->ReleaseDeferred(true);
    SweepDeferredWWWReleases();
    EXPECT_EQ(2, destroyed);
    ReleaseAllDeferredWWWs();
    EXPECT_EQ(3, destroyed);
}

TEST(WWW, TheFirstBytesAreTestedOnceForAnArchiveSignature)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool final;
        bool checked;
        bool signature;
    };
    // Fourteen or more bytes settle the question either way, while five that only begin like a
    // signature leave it open. The last case has just eight bytes and is settled because its
    // content is marked as final.
    const Case cases[] = {
        {Bytes("VornaFS\0\0\0\0\0\0\0\0", 15), false, true, true},
        {Bytes("VornaWeb\0\0\0\0\0\0\0", 15), false, true, true},
        {Bytes("VornaRaw\0\0\0\0\0\0\0", 15), false, true, true},
        {Bytes("VornaArchive\0\0", 14), false, true, true},
        {Bytes("<html><body>hello", 17), false, true, false},
        {Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, true, false},
        // Too short to tell: asked again with more bytes, unless the content is complete.
        {Bytes("Vorna", 5), false, false, false},
        {Bytes("VornaFS", 8), true, true, true},
    };
    for (const Case& each : cases)
    {
        FakeWWW* download = new FakeWWW("http://127.0.0.1/b");
        download->Arrive(each.bytes, 0.5f, false);
        download->FeedAssetBundleLoader(each.final);
        EXPECT_EQ(each.checked, download->IsAssetBundleLoaderChecked());
        EXPECT_EQ(each.signature, download->HasAssetBundleSignature());
        // Whatever lock the check takes on the received bytes must be given back by the time it
        // returns.
        EXPECT_EQ(0, download->m_Locks);
        // Later bytes never change the answer.
        download->Arrive(Bytes("VornaFS\0\0\0\0\0\0\0\0", 15), 1.0f, true);
        download->FeedAssetBundleLoader(true);
        // A settled answer must stand: the HTML page remains no archive although archive bytes
        // follow it. The five-byte case is left out, because its question was still open.
        if (each.checked)
        {
            EXPECT_EQ(each.signature, download->HasAssetBundleSignature());
        }
        download->Release();
    }
}
