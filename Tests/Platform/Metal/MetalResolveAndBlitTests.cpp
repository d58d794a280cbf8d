// Multisample resolves of colour and depth, blit copies and mipmap generation, and the pass and
// binding misuse the layer refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBlitEncoder.h"
#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

// The flat red triangle over the lower-left half of a 4x target resolved into a plain one: off
// the diagonal every pixel is exact, on it the samples mix; the depth written resolves too.
TEST(MetalResolveTests, MultisampledColourAndDepthResolveAtTheEndOfThePass)
{
    // ASSERT_TRUE returns from the test here, so the device pointer dereferenced further down is
    // never null.
    ASSERT_TRUE(MetalDeviceForTests());
    const uint32_t size = 16;
    std::shared_ptr<MetalTexture> samples = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, size, size, 4);
    std::shared_ptr<MetalTexture> resolved = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, size, size);
    std::shared_ptr<MetalTexture> depthSamples = NewTextureForTests(MetalPixelFormat::Depth32Float, size, size, 4);
    std::shared_ptr<MetalTexture> depthResolved = NewTextureForTests(MetalPixelFormat::Depth32Float, size, size);
    ASSERT_TRUE(samples && resolved && depthSamples && depthResolved);
    std::shared_ptr<MetalPipelineState> pipeline = PipelineForTests(kUniformColourLibrarySource, "position_vertex", "uniform_fragment",
        [](MetalRenderPipelineDescriptor& descriptor) {
            // The formats and sample count set here must match the pass assembled below:
            // RGBA8Unorm colour and Depth32Float depth, both at 4 samples. Metal does not allow a
            // draw whose pipeline disagrees with its attachments.
            descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
            descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float;
            descriptor.sampleCount = 4;
            // Positions come from vertex buffer index 1, the index SetVertexBuffer is given inside
            // the pass. A vertex is three packed floats, hence the stride of 12.
            descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float3, 0, 1};
            descriptor.vertexDescriptor.layouts[1].stride = 12;
        });
    // The vertices are the lower-left, lower-right and upper-left corners of clip space, so the
    // slanted edge runs from the top-left pixel to the bottom-right one. All three share z = 0.25,
    // which makes the depth of every covered sample the same and leaves no interpolation to allow
    // for.
    const float triangle[] = {-1, -1, 0.25f, 1, -1, 0.25f, -1, 1, 0.25f};
    const float red[4] = {1, 0, 0, 1};
    std::shared_ptr<MetalBuffer> vertices = MetalDeviceForTests()->NewBuffer(sizeof(triangle), triangle);
    std::shared_ptr<MetalBuffer> colour = MetalDeviceForTests()->NewBuffer(sizeof(red), red);
    MetalDepthStencilDescriptor always;
    // Without depth writes the triangle would leave the cleared depth in place, and the resolved
    // texture could not show 0.25 inside it.
    always.depthWriteEnabled = true;
    MetalRenderPassDescriptor pass = PassIntoForTests(samples, MetalLoadAction::Clear);
    // The store action and the resolve texture go together: the action asks for the resolve when
    // the pass ends, and the texture receives it. The checks read only the resolved textures,
    // never the multisampled ones.
    pass.colorAttachments[0].storeAction = MetalStoreAction::MultisampleResolve;
    pass.colorAttachments[0].resolveTexture = resolved;
    pass.depthAttachment.texture = depthSamples;
    pass.depthAttachment.loadAction = MetalLoadAction::Clear;
    pass.depthAttachment.storeAction = MetalStoreAction::MultisampleResolve;
    pass.depthAttachment.resolveTexture = depthResolved;
    ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(pipeline);
        encoder.SetDepthStencilState(MetalDeviceForTests()->NewDepthStencilState(always));
        encoder.SetVertexBuffer(vertices, 0, 1);
        encoder.SetFragmentBuffer(colour, 0, 0);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    }));
    std::vector<uint8_t> pixels = ReadPixelsForTests(resolved);
    WriteTopFirstPNGForTests("MetalLayerResolvedTriangle", size, size, pixels);
    // Rows count from the top. Pixel (2, 12) has its centre at about (-0.69, -0.56) in clip space,
    // below the edge x + y = 0 and so fully covered. Pixel (12, 2) lies as clearly on the other
    // side and keeps the clear colour.
    ExpectPixelForTests(pixels, size, 2, 12, {255, 0, 0, 255});
    ExpectPixelForTests(pixels, size, 12, 2, {0, 0, 0, 255});
    // Pixel (5, 5) is cut by the slanted edge, so some of its samples are red and others black.
    // Only a value strictly between 0 and 255 shows that the samples were averaged; the exact
    // value depends on the sample positions and is not pinned down.
    const uint8_t* edge = &pixels[(5 * size + 5) * 4];
    EXPECT_GT(edge[0], 0);
    EXPECT_LT(edge[0], 255);
    std::vector<uint8_t> depths = ReadPixelsForTests(depthResolved);
    float inside, outside;
    // A Depth32Float texel takes four bytes, so the offsets are worked out as for RGBA8: (12 * 16
    // + 2) * 4 = 776. The float is copied out because the readback is a vector of bytes.
    std::memcpy(&inside, &depths[(12 * size + 2) * 4], 4);
    std::memcpy(&outside, &depths[(2 * size + 12) * 4], 4);
    EXPECT_FLOAT_EQ(inside, 0.25f);
    EXPECT_FLOAT_EQ(outside, 1.0f);
}

TEST(MetalBlitTests, CopiesAndMipmapsMoveThePixelsAsked)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // Four solid 2x2 quadrants: level 1 holds each quadrant's colour, level 2 their mean.
    std::shared_ptr<MetalTexture> mipmapped = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 4, 4, 1, 3);
    // Ordered top-left, top-right, lower-left, lower-right. Each colour channel is 200 in exactly
    // two of the four, so the mean is (200 + 200) / 4 = 100 for red, green and blue alike.
    const uint8_t quadrants[4][4] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 200, 255}};
    std::vector<uint8_t> texels(4 * 4 * 4);
    // Halving the coordinates selects the quadrant: texel (3, 1) gives (1 / 2) * 2 + 3 / 2 = 1,
    // the green one.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            std::memcpy(&texels[(y * 4 + x) * 4], quadrants[(y / 2) * 2 + x / 2], 4);
    ASSERT_TRUE(mipmapped->ReplaceRegion({0, 0, 4, 4}, 0, texels.data(), 16));
    std::shared_ptr<MetalTexture> copy = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 4, 4);
    const uint8_t zero[4 * 4 * 4] = {};
    // Known contents are needed beforehand, so that a texel outside the copied region can be shown
    // to be untouched.
    ASSERT_TRUE(copy->ReplaceRegion({0, 0, 4, 4}, 0, zero, 16));
    const uint32_t words[4] = {1, 2, 3, 4};
    std::shared_ptr<MetalBuffer> source = MetalDeviceForTests()->NewBuffer(sizeof(words), words);
    std::shared_ptr<MetalBuffer> destination = MetalDeviceForTests()->NewBuffer(sizeof(words));
    // The buffer was created without initial data; zeroing it lets the check on moved[2] detect a
    // copy that runs past its 8 bytes.
    std::memset(destination->GetContents(), 0, sizeof(words));

    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    std::shared_ptr<MetalBlitEncoder> blit = commands->BlitCommandEncoder();
    ASSERT_TRUE(blit);
    EXPECT_TRUE(blit->GenerateMipmaps(mipmapped));
    // The lower-right quadrant of level 0 to the top-left corner of the copy.
    EXPECT_TRUE(blit->CopyFromTexture(mipmapped, 0, {2, 2, 2, 2}, copy, 0, 0, 0));
    // Skips the first word of the source and copies 8 bytes to the start of the destination, so
    // words 2 and 3 arrive in places 0 and 1.
    EXPECT_TRUE(blit->CopyFromBuffer(source, 4, destination, 0, 8));
    // Metal requires an encoder to be ended before its command buffer is committed.
    blit->EndEncoding();
    ASSERT_TRUE(commands->Commit());
    // The copies run on the GPU after the commit, so the destination's contents may be read on the
    // CPU only once the buffer has completed.
    commands->WaitUntilCompleted();

    std::vector<uint8_t> level1 = ReadPixelsForTests(mipmapped, 1);
    // Level 1 is two texels wide, and i % 2 with i / 2 walks it in the same order as the quadrants
    // array.
    for (uint32_t i = 0; i < 4; ++i)
        ExpectPixelForTests(level1, 2, i % 2, i / 2, {quadrants[i][0], quadrants[i][1], quadrants[i][2], 255}, 1);
    ExpectPixelForTests(ReadPixelsForTests(mipmapped, 2), 1, 0, 0, {100, 100, 100, 255}, 1);
    std::vector<uint8_t> copied = ReadPixelsForTests(copy);
    // Texel (1, 1) is the far corner of the 2x2 area written, and (2, 2) the first one diagonally
    // beyond it, which must still hold zeros, alpha included.
    ExpectPixelForTests(copied, 4, 1, 1, {200, 200, 200, 255});
    ExpectPixelForTests(copied, 4, 2, 2, {0, 0, 0, 0});
    const uint32_t* moved = static_cast<const uint32_t*>(destination->GetContents());
    EXPECT_EQ(moved[0], 2u);
    EXPECT_EQ(moved[1], 3u);
    EXPECT_EQ(moved[2], 0u);
}

// Searches everything recorded so far, not just the latest entry, so a match proves the error came
// from a given call only if no earlier call under the same recorder could have logged it.
static bool LoggedErrorContaining(const LogRecorderForTests& log, const std::string& part)
{
    for (const LoggedMessageForTests& entry : log.entries)
        if (entry.type == kLogTypeError && entry.message.find(part) != std::string::npos)
            return true;
    return false;
}

// Passes and blits the layer cannot carry out as asked: each is refused with an error naming
// the fault, and nothing is encoded.
TEST(MetalResolveTests, PassesThatDoNotFitAreRefused)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
    std::shared_ptr<MetalTexture> samples = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8, 4);
    std::shared_ptr<MetalTexture> smaller = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 4, 4);
    std::shared_ptr<MetalTexture> depth = NewTextureForTests(MetalPixelFormat::Depth32Float, 8, 8);
    std::shared_ptr<MetalTexture> otherDepth = NewTextureForTests(MetalPixelFormat::Depth32Float, 8, 8);
    struct Case
    {
        const char* name;
        // Changes a valid pass that clears the single-sampled 8x8 colour texture, so each case
        // sets only what makes it unfit. The lambdas capture the textures by reference and run
        // while those are still in scope.
        std::function<void(MetalRenderPassDescriptor&)> configure;
        // A fragment of the expected message, not the whole text.
        const char* error;
    } cases[] = {
        {"resolve into another size", [&](MetalRenderPassDescriptor& pass) {
             pass.colorAttachments[0].texture = samples;
             pass.colorAttachments[0].storeAction = MetalStoreAction::MultisampleResolve;
             pass.colorAttachments[0].resolveTexture = smaller;
         }, "resolves only"},
        {"resolve of a single-sampled attachment", [&](MetalRenderPassDescriptor& pass) {
             pass.colorAttachments[0].storeAction = MetalStoreAction::MultisampleResolve;
             pass.colorAttachments[0].resolveTexture = smaller;
         }, "resolves only"},
        {"sample counts differ", [&](MetalRenderPassDescriptor& pass) { pass.colorAttachments[1].texture = samples; }, "sample count"},
        {"depth texture as colour", [&](MetalRenderPassDescriptor& pass) { pass.colorAttachments[1].texture = depth; }, "depth or stencil texture"},
        {"colour texture as depth", [&](MetalRenderPassDescriptor& pass) { pass.depthAttachment.texture = smaller; }, "Depth32Float"},
        {"stencil of another depth texture", [&](MetalRenderPassDescriptor& pass) {
             pass.depthAttachment.texture = depth;
             // The other depth texture has the same size and format, so the only thing wrong is
             // that the view belongs to a different texture.
             pass.stencilAttachment.texture = otherDepth->NewStencilView();
         }, "stencil view of its depth texture"},
    };
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Built anew for each case, so that attachments set by one do not carry over into the
        // next.
        MetalRenderPassDescriptor pass = PassIntoForTests(colour, MetalLoadAction::Clear);
        test.configure(pass);
        std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
        // A fresh recorder per case: two cases expect the same fragment, and a shared log would
        // let the first one's error satisfy the second.
        LogRecorderForTests log;
        EXPECT_FALSE(commands->RenderCommandEncoder(pass));
        EXPECT_TRUE(LoggedErrorContaining(log, test.error));
        // Nothing was left open: the buffer commits.
        EXPECT_TRUE(commands->Commit());
        commands->WaitUntilCompleted();
    }
    LogRecorderForTests log;
    EXPECT_FALSE(colour->NewStencilView());
    EXPECT_FALSE(NewTextureForTestsQuietly(MetalPixelFormat::Stencil8, 8, 8));
    EXPECT_FALSE(NewTextureForTestsQuietly(MetalPixelFormat::RGBA8Unorm, 8, 8, 2));
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    std::shared_ptr<MetalBlitEncoder> blit = commands->BlitCommandEncoder();
    // The region starts at 6 and is 4 wide, reaching 10 in a texture of 8. It would fit the 4x4
    // destination, so the source bounds are what fail.
    EXPECT_FALSE(blit->CopyFromTexture(colour, 0, {6, 6, 4, 4}, smaller, 0, 0, 0));
    // This region fits both textures; here the formats differ, RGBA8Unorm against Depth32Float.
    EXPECT_FALSE(blit->CopyFromTexture(colour, 0, {0, 0, 2, 2}, depth, 0, 0, 0));
    EXPECT_FALSE(blit->GenerateMipmaps(depth));
    EXPECT_TRUE(LoggedErrorContaining(log, "mipmaps are generated"));
    // After three refusals the encoder must still end normally and its command buffer still
    // commit.
    blit->EndEncoding();
    EXPECT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();
}

// A draw that samples the texture its pass draws into, and indices outside their buffer.
TEST(MetalResolveTests, DrawsReadingWhatTheyMayNotAreRefused)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
    std::shared_ptr<MetalPipelineState> pipeline = FlatColourPipelineForTests();
    // Two floats per vertex, covering the lower-left half of the target, which includes the pixel
    // (1, 6) checked at the end.
    const float positions[] = {-1, -1, 1, -1, -1, 1};
    const uint16_t indices[] = {0, 1, 2};
    std::shared_ptr<MetalBuffer> vertices = MetalDeviceForTests()->NewBuffer(sizeof(positions), positions);
    std::shared_ptr<MetalBuffer> indexBuffer = MetalDeviceForTests()->NewBuffer(sizeof(indices), indices);
    LogRecorderForTests log;
    ASSERT_TRUE(RunPassForTests(PassIntoForTests(target, MetalLoadAction::Clear), [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(pipeline);
        encoder.SetVertexBuffer(vertices, 0, 0);
        // Three 16-bit indices starting at byte 2 end at byte 8, while the buffer holds 6.
        EXPECT_FALSE(encoder.DrawIndexedPrimitives(MetalPrimitiveType::Triangle, 3, MetalIndexType::UInt16, indexBuffer, 2));
        // Checked before the next refused draw, so the message can only come from the one above.
        EXPECT_TRUE(LoggedErrorContaining(log, "outside the index buffer"));
        // Starts at offset 0, but two 32-bit indices need 8 bytes of the same 6: the index type
        // counts towards the bound, not just the number of indices.
        EXPECT_FALSE(encoder.DrawIndexedPrimitives(MetalPrimitiveType::Triangle, 2, MetalIndexType::UInt32, indexBuffer, 0));
        // Exactly 6 bytes, the largest read that fits. It also shows that the refused draws left
        // the encoder usable.
        EXPECT_TRUE(encoder.DrawIndexedPrimitives(MetalPrimitiveType::Triangle, 3, MetalIndexType::UInt16, indexBuffer, 0));
        // Bound only after the accepted draw, because a binding stays in force for the draws that
        // follow it. The refusal is expected from the draw, not from the binding call.
        encoder.SetFragmentTexture(target, 0);
        EXPECT_FALSE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
        EXPECT_TRUE(LoggedErrorContaining(log, "while the pass draws into it"));
    }));
    // The indexed draw that was accepted drew the triangle.
    ExpectPixelForTests(ReadPixelsForTests(target), 8, 1, 6, {255, 0, 0, 255});
}
