#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalRuntime.h"
#include "Platform/Metal/MetalTexture.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

TEST(MetalDeviceTests, IsTheVulkanDeviceWithSwitchableAnswers)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    EXPECT_NE(device->GetName().find("llvmpipe"), std::string::npos) << device->GetName();
    EXPECT_FALSE(device->SupportsFeatureSet(1));
    EXPECT_TRUE(device->SupportsFeatureSet(4));
    EXPECT_TRUE(device->SupportsTextureSampleCount(4));
    EXPECT_FALSE(device->SupportsTextureSampleCount(2));
    device->SetFeatureSetAnswerForTests(1, true);
    device->SetFeatureSetAnswerForTests(4, false);
    device->SetSupportedSampleCountForTests(8);
    EXPECT_TRUE(device->SupportsFeatureSet(1));
    EXPECT_FALSE(device->SupportsFeatureSet(4));
    EXPECT_TRUE(device->SupportsTextureSampleCount(8));
    EXPECT_FALSE(device->SupportsTextureSampleCount(4));
    device->SetFeatureSetAnswerForTests(1, false);
    device->SetFeatureSetAnswerForTests(4, true);
    device->SetSupportedSampleCountForTests(4);
}

namespace
{
// The pixels of a size × size RGBA8 target, top row first, that differ from the colour expected
// at (x, y); pixel centres on the diagonal x == y go by the fill rule and are not read.
int WrongPixelsOffTheDiagonal(const std::vector<uint8_t>& pixels, uint32_t size,
    const std::function<const uint8_t*(uint32_t x, uint32_t y)>& expected)
{
    int wrong = 0;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const uint8_t* p = &pixels[(y * size + x) * 4];
            if (x != y && !std::equal(p, p + 4, expected(x, y)) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ","
                              << int(p[3]);
        }
    return wrong;
}

// A pass that clears the target to dark blue.
MetalRenderPassDescriptor ClearedPassForTests(const std::shared_ptr<MetalTexture>& target)
{
    MetalRenderPassDescriptor pass = PassIntoForTests(target, MetalLoadAction::Clear);
    pass.colorAttachments[0].clearColor = {0.0, 0.0, 0.2, 1.0};
    return pass;
}

const uint8_t kRed[4] = {255, 0, 0, 255};
} // namespace

// A triangle over the lower-left half of a cleared texture (below the diagonal from the top-left): y up in clip space, rows read back
// from the top, every pixel off the diagonal exact.
TEST(MetalDrawTests, TriangleIntoATextureReadsBackExactly)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    std::shared_ptr<MetalPipelineState> pipeline = FlatColourPipelineForTests();
    ASSERT_TRUE(pipeline);
    const uint32_t size = 64;
    std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, size, size);
    ASSERT_TRUE(target);
    const float positions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    std::shared_ptr<MetalBuffer> vertices = device->NewBuffer(sizeof(positions), positions);
    ASSERT_TRUE(vertices);

    ASSERT_TRUE(RunPassForTests(ClearedPassForTests(target), [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(pipeline);
        encoder.SetVertexBuffer(vertices, 0, 0);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    }));

    const std::vector<uint8_t> pixels = ReadPixelsForTests(target);
    WriteTopFirstPNGForTests("MetalLayerTriangle", size, size, pixels);
    const uint8_t clear[4] = {0, 0, 51, 255};
    EXPECT_EQ(WrongPixelsOffTheDiagonal(pixels, size, [&](uint32_t x, uint32_t y) { return x < y ? kRed : clear; }), 0);
}

// Vertex buffers reach Vulkan with the first draw whose pipeline reads them: one set while a
// pipeline that does not read it is bound still feeds a later pipeline that does, at its offset.
TEST(MetalDrawTests, VertexBuffersSetEarlierFeedTheFirstPipelineThatReadsThem)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    std::shared_ptr<MetalPipelineState> readsZero = FlatColourPipelineForTests();
    ASSERT_TRUE(readsZero);
    EXPECT_EQ(1u, readsZero->GetVertexBindingMask());
    std::shared_ptr<MetalPipelineState> readsTwo = FlatColourPipelineForTests(2);
    ASSERT_TRUE(readsTwo);
    EXPECT_EQ(4u, readsTwo->GetVertexBindingMask());

    const uint32_t size = 32;
    std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, size, size);
    ASSERT_TRUE(target);
    // The half x > y, and after two floats of padding the half x < y.
    const float upper[] = {1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
    const float lower[] = {9.0f, 9.0f, -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    std::shared_ptr<MetalBuffer> upperBuffer = device->NewBuffer(sizeof(upper), upper);
    std::shared_ptr<MetalBuffer> lowerBuffer = device->NewBuffer(sizeof(lower), lower);
    ASSERT_TRUE(upperBuffer && lowerBuffer);

    ASSERT_TRUE(RunPassForTests(ClearedPassForTests(target), [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(readsTwo);
        encoder.SetVertexBuffer(upperBuffer, 0, 0);
        encoder.SetVertexBuffer(lowerBuffer, 2 * sizeof(float), 2);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
        encoder.SetRenderPipelineState(readsZero);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    }));

    const std::vector<uint8_t> pixels = ReadPixelsForTests(target);
    WriteTopFirstPNGForTests("MetalLayerVertexBuffersOfTwoPipelines", size, size, pixels);
    EXPECT_EQ(WrongPixelsOffTheDiagonal(pixels, size, [](uint32_t, uint32_t) { return kRed; }), 0);
}

TEST(MetalDrawTests, ReplacedPixelsReadBackAndLoadActionKeepsThem)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    MetalTextureDescriptor textureDescriptor;
    textureDescriptor.width = 8;
    textureDescriptor.height = 4;
    std::shared_ptr<MetalTexture> texture = device->NewTexture(textureDescriptor);
    ASSERT_TRUE(texture);
    // A 3x2 region at (4, 1) with a padded row pitch.
    std::vector<uint8_t> rows(2 * 16, 0xEE);
    for (uint32_t i = 0; i < 12; ++i)
        rows[i] = uint8_t(i + 1), rows[16 + i] = uint8_t(100 + i);
    ASSERT_TRUE(texture->ReplaceRegion({4, 1, 3, 2}, 0, rows.data(), 16));

    // A pass that loads and stores draws nothing but must keep the pixels.
    std::shared_ptr<MetalCommandQueue> queue = device->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    MetalRenderPassDescriptor pass = PassIntoForTests(texture, MetalLoadAction::Load);
    std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->EndEncoding();
    ASSERT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();

    std::vector<uint8_t> back(2 * 16, 0x55);
    ASSERT_TRUE(texture->GetBytes(back.data(), 16, {4, 1, 3, 2}, 0));
    for (uint32_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(back[i], i + 1);
        EXPECT_EQ(back[16 + i], 100 + i);
    }
    // The padding between rows is the caller's and stays untouched.
    EXPECT_EQ(back[12], 0x55);
    EXPECT_EQ(back[15], 0x55);
}

TEST(MetalCommandBufferTests, CompletionHandlersRunInCommitOrderOnOneWaiterThread)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    std::shared_ptr<MetalCommandQueue> queue = device->NewCommandQueue();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::vector<std::shared_ptr<MetalCommandBuffer>> buffers;
    std::weak_ptr<MetalBuffer> retained;
    for (int i = 0; i < 5; ++i)
    {
        std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
        ASSERT_TRUE(commands);
        commands->AddCompletedHandler([&, i](MetalCommandBuffer&) {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
        if (i == 0)
        {
            std::shared_ptr<MetalBuffer> used = device->NewBuffer(16);
            retained = used;
            commands->Retain(used);
        }
        buffers.push_back(commands);
    }
    for (const std::shared_ptr<MetalCommandBuffer>& commands : buffers)
        ASSERT_TRUE(commands->Commit());
    buffers.back()->WaitUntilCompleted();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(threads.size(), 5u);
    for (std::thread::id id : threads)
    {
        EXPECT_EQ(id, threads[0]);
        EXPECT_NE(id, std::this_thread::get_id());
    }
    // What a buffer retained is let go once it completed.
    EXPECT_TRUE(retained.expired());
}

// Draws the lower-left triangle (counter-clockwise on screen) into a cleared 16x16 texture and
// answers whether the pixel at (2, 13), inside it, came out red. before runs on the encoder before
// the draw; after runs once the draw is encoded, before commit.
static bool DrawLowerLeftTriangle(const std::function<void(MetalRenderEncoder&)>& before, const std::function<void(MetalBuffer&)>& after)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    std::shared_ptr<MetalPipelineState> pipeline = FlatColourPipelineForTests();
    MetalTextureDescriptor textureDescriptor;
    textureDescriptor.width = textureDescriptor.height = 16;
    std::shared_ptr<MetalTexture> target = device->NewTexture(textureDescriptor);
    const float positions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    std::shared_ptr<MetalBuffer> vertices = device->NewBuffer(sizeof(positions), positions);
    std::shared_ptr<MetalCommandQueue> queue = device->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(PassIntoForTests(target, MetalLoadAction::Clear));
    EXPECT_TRUE(pipeline && target && vertices && encoder);
    if (!pipeline || !target || !vertices || !encoder)
        return false;
    encoder->SetRenderPipelineState(pipeline);
    encoder->SetVertexBuffer(vertices, 0, 0);
    before(*encoder);
    encoder->DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3);
    encoder->EndEncoding();
    after(*vertices);
    EXPECT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();
    uint8_t pixel[4] = {};
    EXPECT_TRUE(target->GetBytes(pixel, 4, {2, 13, 1, 1}, 0));
    return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
}

TEST(MetalDrawTests, CullingFollowsTheWindingAsSeenOnScreen)
{
    ASSERT_TRUE(MetalDeviceForTests());
    struct Case
    {
        MetalWinding winding;
        MetalCullMode cull;
        bool drawn;
    };
    const Case cases[] = {
        {MetalWinding::CounterClockwise, MetalCullMode::Back, true},
        {MetalWinding::CounterClockwise, MetalCullMode::Front, false},
        {MetalWinding::Clockwise, MetalCullMode::Back, false},
        {MetalWinding::Clockwise, MetalCullMode::Front, true},
        {MetalWinding::Clockwise, MetalCullMode::None, true},
    };
    for (const Case& c : cases)
    {
        bool drawn = DrawLowerLeftTriangle([&](MetalRenderEncoder& encoder) {
            encoder.SetFrontFacingWinding(c.winding);
            encoder.SetCullMode(c.cull);
        }, [](MetalBuffer&) {});
        EXPECT_EQ(drawn, c.drawn) << "winding " << int(c.winding) << " cull " << int(c.cull);
    }
}

// The GPU reads a buffer when the work executes: writing over vertices already encoded changes
// what is drawn (which is why in-flight data must not be overwritten).
TEST(MetalDrawTests, VerticesAreReadWhenTheCommandBufferExecutes)
{
    ASSERT_TRUE(MetalDeviceForTests());
    EXPECT_FALSE(DrawLowerLeftTriangle([](MetalRenderEncoder&) {}, [](MetalBuffer& vertices) {
        std::memset(vertices.GetContents(), 0, vertices.GetLength());
    }));
}

// A queue holding completions for two commits: a buffer's handlers run only once two more were
// committed behind it, and the rest once the hold is lifted.
TEST(MetalCommandBufferTests, HeldCompletionsWaitForLaterCommits)
{
    const std::shared_ptr<MetalDevice>& device = MetalDeviceForTests();
    ASSERT_TRUE(device);
    std::shared_ptr<MetalCommandQueue> queue = device->NewCommandQueue();
    queue->HoldCompletionsForTests(2);
    std::atomic<int> completed{0};
    std::vector<std::shared_ptr<MetalCommandBuffer>> buffers;
    for (int i = 0; i < 3; ++i)
    {
        buffers.push_back(queue->CommandBuffer());
        buffers.back()->AddCompletedHandler([&](MetalCommandBuffer&) { ++completed; });
        ASSERT_TRUE(buffers.back()->Commit());
    }
    buffers[0]->WaitUntilCompleted();
    EXPECT_EQ(buffers[1]->GetStatus(), MetalCommandBufferStatus::Committed);
    EXPECT_EQ(buffers[2]->GetStatus(), MetalCommandBufferStatus::Committed);
    EXPECT_EQ(completed.load(), 1);
    queue->HoldCompletionsForTests(0);
    buffers[2]->WaitUntilCompleted();
    EXPECT_EQ(completed.load(), 3);
}

TEST(MetalRuntimeTests, ClassesByNameAndPoolDepths)
{
    for (const char* name : {"MTLRenderPassDescriptor", "MTLCompileOptions", "MTLVertexBufferLayoutDescriptor"})
    {
        ASSERT_TRUE(MetalClassNamed(name)) << name;
        EXPECT_STREQ(MetalClassNamed(name)->name, name);
    }
    EXPECT_FALSE(MetalClassNamed("MTLHeapDescriptor"));
    EXPECT_FALSE(MetalClassNamed(nullptr));
    EXPECT_EQ(MetalAutoreleasePool::GetDepth(), 0);
    {
        MetalAutoreleasePool outer;
        MetalAutoreleasePool inner;
        EXPECT_EQ(MetalAutoreleasePool::GetDepth(), 2);
        std::thread([] { EXPECT_EQ(MetalAutoreleasePool::GetDepth(), 0); }).join();
    }
    EXPECT_EQ(MetalAutoreleasePool::GetDepth(), 0);
}
