/*
 * Wrong calls on encoders, command buffers and textures must be refused without harm to the
 * objects they were made on. Each test makes the call, expects false or null, and looks for the
 * matching error in a LogRecorderForTests through LoggedError. It then goes on to use the same
 * object properly, by committing the command buffer or by copying a whole texture in and back, to
 * show that the refusal left it in working order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

// True when a single entry is both of error type and contains part. The search covers everything
// the recorder holds, so checks that share a recorder need parts that tell their messages apart.
static bool LoggedError(const LogRecorderForTests& log, const std::string& part)
{
    for (const LoggedMessageForTests& entry : log.entries)
        if (entry.type == kLogTypeError && entry.message.find(part) != std::string::npos)
            return true;
    return false;
}

// The pixel format stays at the descriptor's default, and there is one mip level. The result may
// be null, so callers assert it.
static std::shared_ptr<MetalTexture> SmallTexture()
{
    MetalTextureDescriptor descriptor;
    descriptor.width = 8;
    descriptor.height = 8;
    return MetalDeviceForTests()->NewTexture(descriptor);
}

TEST(MetalMisuseTests, DrawWithoutPipelineAndCommitWithOpenEncoderAreRefused)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalTexture> target = SmallTexture();
    ASSERT_TRUE(target);
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    MetalRenderPassDescriptor pass = PassIntoForTests(target, MetalLoadAction::Clear);
    std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);

    // One recorder serves the whole test; each misuse below is told apart by its own wording.
    LogRecorderForTests log;
    EXPECT_FALSE(encoder->DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    EXPECT_TRUE(LoggedError(log, "without a render pipeline state"));
    // The first encoder is still open, and a command buffer takes one at a time.
    EXPECT_FALSE(commands->RenderCommandEncoder(pass));
    EXPECT_TRUE(LoggedError(log, "another encoder"));
    EXPECT_FALSE(commands->Commit());
    EXPECT_TRUE(LoggedError(log, "encoder is still open"));
    EXPECT_EQ(commands->GetStatus(), MetalCommandBufferStatus::NotEnqueued);

    // Refused work leaves the buffer usable: closing the pass lets it commit and complete.
    encoder->EndEncoding();
    // The shared pointer keeps the encoder object alive after its pass has ended, so the late call
    // reaches it and has to be refused there.
    EXPECT_FALSE(encoder->DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    EXPECT_TRUE(LoggedError(log, "after EndEncoding"));
    ASSERT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();
    EXPECT_EQ(commands->GetStatus(), MetalCommandBufferStatus::Completed);
    EXPECT_FALSE(commands->Commit());
    EXPECT_TRUE(LoggedError(log, "committed twice"));
}

TEST(MetalMisuseTests, DrawOutsideThePipelinesTopologyOrFormatIsRefused)
{
    std::shared_ptr<MetalPipelineState> pipeline = FlatColourPipelineForTests();
    ASSERT_TRUE(pipeline);
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = MetalPixelFormat::RGBA16Float;
    std::shared_ptr<MetalTexture> wide = MetalDeviceForTests()->NewTexture(descriptor);
    std::shared_ptr<MetalTexture> target = SmallTexture();
    ASSERT_TRUE(wide && target);
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    LogRecorderForTests log;
    // The two passes isolate one mistake each: the first has a matching target but draws lines
    // with a triangle pipeline, the second draws triangles into a format the pipeline was not made
    // for.
    for (const std::shared_ptr<MetalTexture>& texture : {target, wide})
    {
        MetalRenderPassDescriptor pass = PassIntoForTests(texture, MetalLoadAction::DontCare);
        std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(pass);
        ASSERT_TRUE(encoder);
        encoder->SetRenderPipelineState(pipeline);
        if (texture == target)
            EXPECT_FALSE(encoder->DrawPrimitives(MetalPrimitiveType::Line, 0, 2));
        else
            EXPECT_FALSE(encoder->DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
        encoder->EndEncoding();
    }
    EXPECT_TRUE(LoggedError(log, "topology class"));
    EXPECT_TRUE(LoggedError(log, "another format"));
    // Both passes ended without a successful draw, and the buffer must still commit.
    ASSERT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();
}

TEST(MetalMisuseTests, RegionsOutsideTheTextureAreRefused)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalTexture> texture = SmallTexture();
    ASSERT_TRUE(texture);
    std::vector<uint8_t> bytes(8 * 8 * 4, 7);
    struct Case
    {
        MetalRegion region;
        uint32_t level;
        size_t bytesPerRow;
        const char* logged;
    };
    // Regions are x, y, width, height. 7 + 2 reaches 9 in a texture 8 wide; 0xFFFFFFF0 + 0x20
    // passes the 32-bit range and would wrap to 0x10. Four pixels of 4 bytes need a pitch of 16,
    // so 8 is too small, while 1 << 40 is refused as too large.
    const Case cases[] = {
        {{0, 0, 9, 1}, 0, 64, "lies outside"},
        {{7, 7, 2, 1}, 0, 64, "lies outside"},
        {{0xFFFFFFF0u, 0, 0x20, 1}, 0, 64, "lies outside"},
        {{0, 0, 0, 0}, 0, 64, "lies outside"},
        {{0, 0, 1, 1}, 1, 64, "mip level 1"},
        {{0, 0, 4, 1}, 0, 8, "row pitch"},
        {{0, 0, 1, 2}, 0, size_t(1) << 40, "row pitch"},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        EXPECT_FALSE(texture->ReplaceRegion(c.region, c.level, bytes.data(), c.bytesPerRow)) << c.logged;
        EXPECT_FALSE(texture->GetBytes(bytes.data(), c.bytesPerRow, c.region, c.level)) << c.logged;
        EXPECT_TRUE(LoggedError(log, c.logged)) << c.logged;
    }
    // The texture still works after the refusals.
    EXPECT_TRUE(texture->ReplaceRegion({0, 0, 8, 8}, 0, bytes.data(), 32));
    // Starts as zeros, so a read that reported success without copying could not equal the sevens
    // written.
    std::vector<uint8_t> back(bytes.size());
    EXPECT_TRUE(texture->GetBytes(back.data(), 32, {0, 0, 8, 8}, 0));
    EXPECT_EQ(back, bytes);
}
