#include <gtest/gtest.h>

#include "Runtime/Player/WWW.h"

namespace
{
class CountedDownload : public WWW
{
public:
    explicit CountedDownload(int& destroyed) : WWW(1, 0x1122334455667788ull, 7, 0xABCDu), m_Destroyed(destroyed) {}
    ~CountedDownload() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};
}

TEST(WWW, InitialStateAndReferenceCount)
{
    int destroyed = 0;
    WWW* download = new CountedDownload(destroyed);
    EXPECT_EQ(1, download->GetReferenceCount());
    EXPECT_EQ(nullptr, download->GetPlatformTransfer());
    EXPECT_FALSE(download->IsDone());
    EXPECT_FALSE(download->HasError());
    EXPECT_EQ(0.0f, download->GetProgress());
    EXPECT_EQ(0u, download->GetBytesReceived());
    EXPECT_EQ(2, download->GetThreadPriority());
    EXPECT_EQ("", download->GetText());
    EXPECT_EQ(1, download->GetCacheRequest().flag);
    EXPECT_EQ(0x1122334455667788ull, download->GetCacheRequest().first);
    EXPECT_EQ(7u, download->GetCacheRequest().second);
    EXPECT_EQ(0xABCDu, download->GetCacheRequest().value);

    download->Retain();
    EXPECT_EQ(2, download->GetReferenceCount());
    download->Release();
    EXPECT_EQ(0, destroyed);
    download->Release();
    EXPECT_EQ(1, destroyed);
}
