// Input bindings, channel names, and the declaration cache shared by two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"

namespace
{
TEST(VertexInputBindings, BindSetsTheSlotAndAlwaysTheChannel)
{
    VertexInputBindings bindings;
    bindings.Init();
    EXPECT_EQ(0u, bindings.inputMask);
    EXPECT_EQ(0u, bindings.channelMask);
    for (int8_t channel : bindings.channels)
        EXPECT_EQ(-1, channel);
    bindings.Bind(kVertexChannelTexCoord1, kVertexInputTexCoord0 + 1);
    // Binding to no input sets no bit in inputMask, yet the channel still counts in channelMask,
    // so the two masks can differ.
    bindings.Bind(kVertexChannelTangent, kVertexInputNone);
    // The second texture coordinate input is number 5, so bit 5 is the only one set, and
    // channels[5] names the channel that feeds it.
    EXPECT_EQ(1u << 5, bindings.inputMask);
    EXPECT_EQ((1u << kVertexChannelTexCoord1) | (1u << kVertexChannelTangent), bindings.channelMask);
    EXPECT_EQ(kVertexChannelTexCoord1, bindings.channels[5]);
    EXPECT_EQ(-1, bindings.channels[kVertexInputGeneric0]);
}

TEST(VertexChannelFromName, MatchesTheSemanticsInUpperCase)
{
    struct Case
    {
        const char* name;
        int32_t channel;
    };
    // The first texture coordinate is spelled without a digit: TEXCOORD gives 3 and texcoord1
    // gives 4, while TEXCOORD0 and TEXCOORD4 match nothing and give -1.
    for (const Case& c : {Case{"VERTEX", 0}, Case{"normal", 1}, Case{"Color", 2}, Case{"TEXCOORD", 3},
                          Case{"texcoord1", 4}, Case{"texcoord2", 5}, Case{"TEXCOORD3", 6}, Case{"TANGENT", 7},
                          Case{"TEXCOORD4", -1}, Case{"TEXCOORD0", -1}, Case{"", -1}, Case{"POSITION", -1},
                          Case{"AVERYLONGSEMANTICNAMEINDEED", -1}})
        EXPECT_EQ(c.channel, VertexChannelFromName(c.name)) << c.name;
}

class CountingDeclarationCache : public VertexDeclarationCache
{
public:
    // Clear has to run here: once the base destructor starts, virtual calls no longer reach this
    // class's DestroyVertexDeclaration, and the counters are gone.
    ~CountingDeclarationCache() override { Clear(); }
    // Atomic because either thread of the two-thread test may be the one that creates.
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override
    {
        ++created;
        return VORNA_NEW(VertexDeclaration, kMemVertexData)(layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        ++destroyed;
        VORNA_DELETE(declaration, kMemVertexData);
    }
};

VertexChannelLayout LayoutWithPositionOffset(uint8_t offset)
{
    VertexChannelLayout layout;
    // Zeroes the unused channels and any padding too, so that layouts can be compared with memcmp.
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kVertexChannelPosition] = ChannelInfo{0, offset, 0, 3};
    return layout;
}

TEST(VertexDeclarationCache, TwoThreadsLookingUpOneNewLayoutGetOneDeclaration)
{
    CountingDeclarationCache cache;
    const VertexChannelLayout layout = LayoutWithPositionOffset(4);
    VertexDeclaration* seen[2] = {nullptr, nullptr};
    std::atomic<bool> go{false};
    std::thread other([&] {
        // Spins until the main thread is ready to look up as well, so that the two lookups are
        // likely to overlap.
        while (!go.load())
        {
        }
        seen[1] = cache.GetVertexDeclaration(layout);
    });
    go = true;
    seen[0] = cache.GetVertexDeclaration(layout);
    // seen[1] is a plain pointer written by the other thread; it may be read only after the join.
    other.join();
    EXPECT_EQ(1, cache.created.load());
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(0, std::memcmp(&layout, &seen[0]->layout, sizeof(layout)));
}

TEST(VertexDeclarationCache, FlushMovesPendingToMainAndClearDestroysEveryDeclaration)
{
    CountingDeclarationCache cache;
    VertexDeclaration* first = cache.GetVertexDeclaration(LayoutWithPositionOffset(0));
    EXPECT_EQ(1u, cache.GetPendingCount());
    cache.FlushPending();
    EXPECT_EQ(0u, cache.GetPendingCount());
    EXPECT_EQ(1u, cache.GetMainCount());
    // The same pointer comes back after the flush, so pointers handed out earlier stay valid.
    EXPECT_EQ(first, cache.GetVertexDeclaration(LayoutWithPositionOffset(0)));
    // A different offset makes a new layout, which stays pending until the Clear below.
    cache.GetVertexDeclaration(LayoutWithPositionOffset(8));
    EXPECT_EQ(2, cache.created.load());
    // The still-pending declaration goes too.
    cache.Clear();
    EXPECT_EQ(2, cache.destroyed.load());
    EXPECT_EQ(0u, cache.GetMainCount());
    EXPECT_EQ(0u, cache.GetPendingCount());
    // Clear forgot this layout, so it is created a third time; the cache's destructor frees it.
    cache.GetVertexDeclaration(LayoutWithPositionOffset(0));
    EXPECT_EQ(3, cache.created.load());
}
}
