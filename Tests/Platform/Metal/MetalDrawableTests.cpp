// A headless layer's drawables: their size and format, handed out in turn, back at once when
// dropped unpresented and once their frame completed when presented, made anew at a new size;
// a layer without a size or device gives none, and presenting twice is refused.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Metal/MetalLayer.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

namespace
{
std::unique_ptr<MetalLayer> LayerForTests(uint32_t width, uint32_t height)
{
    std::unique_ptr<MetalLayer> layer = std::make_unique<MetalLayer>();
    layer->SetDevice(MetalDeviceForTests());
    layer->SetDrawableSize(width, height);
    return layer;
}
} // namespace

TEST(MetalDrawables, AreHandedOutInTurnAndComeBackWhenDroppedOrWhenTheirFrameCompleted)
{
    std::unique_ptr<MetalLayer> layer = LayerForTests(8, 4);
    layer->SetPixelFormat(MetalPixelFormat::BGRA8Unorm_sRGB);
    std::shared_ptr<MetalDrawable> first = layer->NextDrawable();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTexture()->GetWidth(), 8u);
    EXPECT_EQ(first->GetTexture()->GetHeight(), 4u);
    EXPECT_EQ(first->GetTexture()->GetPixelFormat(), MetalPixelFormat::BGRA8Unorm_sRGB);
    MetalTexture* firstTexture = first->GetTexture().get();
    // Dropped without being presented: the next one after it is handed out, then it again.
    first.reset();
    std::shared_ptr<MetalDrawable> second = layer->NextDrawable();
    std::shared_ptr<MetalDrawable> third = layer->NextDrawable();
    ASSERT_TRUE(second && third);
    EXPECT_NE(second->GetTexture().get(), firstTexture);

    // A presented drawable stays out until its command buffer completed.
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    queue->HoldCompletionsForTests(1);
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    ASSERT_TRUE(commands->PresentDrawable(second));
    EXPECT_TRUE(second->IsPresented());
    EXPECT_FALSE(commands->PresentDrawable(second));
    ASSERT_TRUE(commands->Commit());
    EXPECT_FALSE(commands->PresentDrawable(third));
    MetalTexture* secondTexture = second->GetTexture().get();
    second.reset();
    third.reset();
    std::shared_ptr<MetalDrawable> again = layer->NextDrawable();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetTexture().get(), firstTexture);
    queue->HoldCompletionsForTests(0);
    commands->WaitUntilCompleted();
    std::shared_ptr<MetalDrawable> presentedBefore = layer->NextDrawable();
    ASSERT_TRUE(presentedBefore);
    EXPECT_EQ(presentedBefore->GetTexture().get(), secondTexture);
    again.reset();
    presentedBefore.reset();

    // Another size makes new drawables.
    layer->SetDrawableSize(16, 16);
    std::shared_ptr<MetalDrawable> bigger = layer->NextDrawable();
    ASSERT_TRUE(bigger);
    EXPECT_EQ(bigger->GetTexture()->GetWidth(), 16u);
}

TEST(MetalDrawables, NoneWithoutASizeOrADeviceAndOnlyDrawableFormatsAreTaken)
{
    EXPECT_FALSE(LayerForTests(0, 0)->NextDrawable());
    MetalLayer noDevice;
    noDevice.SetDrawableSize(4, 4);
    EXPECT_FALSE(noDevice.NextDrawable());
    std::unique_ptr<MetalLayer> layer = LayerForTests(4, 4);
    layer->SetPixelFormat(MetalPixelFormat::Depth32Float);
    EXPECT_EQ(layer->GetPixelFormat(), MetalPixelFormat::BGRA8Unorm);
}
