// Depth, stencil, blending, raster state, uniforms, textures, samplers and vertex inputs, each
// checked on the pixels they produce.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

// Colours of the fragment uniform block, one per 256 bytes.
static std::shared_ptr<MetalBuffer> UniformColours(const std::vector<std::vector<float>>& colours)
{
    // Colour i starts at byte 256 * i, which is the offset the tests pass to SetFragmentBuffer to
    // choose it. The spacing is for uniform offset alignment, since a 16-byte step could be
    // refused by a device; the 240 bytes after each colour stay zero.
    std::vector<uint8_t> bytes(colours.size() * 256);
    // Sixteen bytes are copied whatever the length of the inner vector, so each colour must have
    // at least four components.
    for (size_t i = 0; i < colours.size(); ++i)
        std::memcpy(&bytes[i * 256], colours[i].data(), 4 * sizeof(float));
    return MetalDeviceForTests()->NewBuffer(bytes.size(), bytes.data());
}

// Packs the floats without padding, so the number of floats per vertex is set by the stride of the
// pipeline that reads them: three for UniformColourPipeline, two for the positions of the textured
// quad.
static std::shared_ptr<MetalBuffer> Vertices(const std::vector<float>& values)
{
    return MetalDeviceForTests()->NewBuffer(values.size() * sizeof(float), values.data());
}

// The position-only vertex function of source (kUniformColourLibrarySource's by default) with one
// of its fragment functions.
static std::shared_ptr<MetalPipelineState> UniformColourPipeline(const std::function<void(MetalRenderPipelineDescriptor&)>& configure,
    const char* source = kUniformColourLibrarySource, const char* fragment = "uniform_fragment")
{
    // The source must define a function called position_vertex, whichever fragment function is
    // asked for.
    return PipelineForTests(source, "position_vertex", fragment, [&](MetalRenderPipelineDescriptor& descriptor) {
        descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
        // Buffer 1 is the index the tests give as the last argument of SetVertexBuffer. Its stride
        // of 12 bytes matches the x, y, z triples that QuadForTests returns.
        descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float3, 0, 1};
        descriptor.vertexDescriptor.layouts[1].stride = 3 * sizeof(float);
        // Runs last, so a test can add depth and stencil formats or blending and can also override
        // the defaults set above.
        configure(descriptor);
    });
}

// Sets only the depth half of the descriptor and leaves its stencil members at their defaults.
// Each call makes a new state object.
static std::shared_ptr<MetalDepthStencilState> DepthState(MetalCompareFunction compare, bool write)
{
    MetalDepthStencilDescriptor descriptor;
    descriptor.depthCompareFunction = compare;
    descriptor.depthWriteEnabled = write;
    return MetalDeviceForTests()->NewDepthStencilState(descriptor);
}

// A red quad over the whole target at depth 0.25 (written), then a green one over the left half
// at 0.75 under the case's state: the left half's colour and depth say what the state did.
TEST(MetalPassStateTests, DepthStatesDecideWhatTheFartherQuadChanges)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // The second quad's 0.75 is compared with the stored 0.25. Less fails, so colour and depth
    // both stay; Greater passes, so the left turns green and its depth becomes 0.75 only if
    // writing is on. In the row without a state, compare and write are not used, because the
    // encoder is given null.
    struct Case
    {
        const char* name;
        bool hasState;
        MetalCompareFunction compare;
        bool write;
        bool leftIsGreen;
        float leftDepth;
    } cases[] = {
        {"less, written", true, MetalCompareFunction::Less, true, false, 0.25f},
        {"greater, written", true, MetalCompareFunction::Greater, true, true, 0.75f},
        {"greater, not written", true, MetalCompareFunction::Greater, false, true, 0.25f},
        {"never", true, MetalCompareFunction::Never, true, false, 0.25f},
        {"no state: no test, no writes", false, MetalCompareFunction::Always, false, true, 0.25f},
    };
    // The pipeline has to name the depth format of the pass it is used in, here the Depth32Float
    // texture attached below.
    std::shared_ptr<MetalPipelineState> pipeline =
        UniformColourPipeline([](MetalRenderPipelineDescriptor& descriptor) { descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float; });
    std::shared_ptr<MetalBuffer> colours = UniformColours({{1, 0, 0, 1}, {0, 1, 0, 1}});
    // The far quad ends at x = 0, which is the edge between columns 3 and 4 of the 8-pixel target,
    // so the right half is a control that keeps the first quad's result.
    std::shared_ptr<MetalBuffer> near = Vertices(QuadForTests(-1, 1, 0.25f)), far = Vertices(QuadForTests(-1, 0, 0.75f));
    ASSERT_TRUE(pipeline && colours && near && far);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
        std::shared_ptr<MetalTexture> depth = NewTextureForTests(MetalPixelFormat::Depth32Float, 8, 8);
        MetalRenderPassDescriptor pass = PassIntoForTests(colour, MetalLoadAction::Clear);
        // The depth texture is attached and cleared like the colour, and it is read back after the
        // pass, so its contents must be stored too.
        pass.depthAttachment.texture = depth;
        pass.depthAttachment.loadAction = MetalLoadAction::Clear;
        ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
            encoder.SetRenderPipelineState(pipeline);
            // Always with writing on puts 0.25 in every pixel whatever the clear left there, which
            // gives each case the same starting point.
            encoder.SetDepthStencilState(DepthState(MetalCompareFunction::Always, true));
            encoder.SetVertexBuffer(near, 0, 1);
            encoder.SetFragmentBuffer(colours, 0, 0);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
            // Null takes the earlier state away rather than leaving it in force. If Always with
            // writing stayed bound, the left depth would become 0.75 instead of the 0.25 expected.
            encoder.SetDepthStencilState(test.hasState ? DepthState(test.compare, test.write) : nullptr);
            encoder.SetVertexBuffer(far, 0, 1);
            // Byte 256 is where UniformColours put the second colour, green.
            encoder.SetFragmentBuffer(colours, 256, 0);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        }));
        std::vector<uint8_t> pixels = ReadPixelsForTests(colour);
        ExpectPixelForTests(pixels, 8, 1, 4, test.leftIsGreen ? std::vector<int>{0, 255, 0, 255} : std::vector<int>{255, 0, 0, 255});
        ExpectPixelForTests(pixels, 8, 6, 4, {255, 0, 0, 255});
        std::vector<uint8_t> depths = ReadPixelsForTests(depth);
        float left, right;
        // Row 4, column 1 at four bytes a pixel is byte 132. The bytes are copied into a float
        // because a byte vector may not be read through a float pointer.
        std::memcpy(&left, &depths[(4 * 8 + 1) * 4], 4);
        std::memcpy(&right, &depths[(4 * 8 + 6) * 4], 4);
        EXPECT_FLOAT_EQ(left, test.leftDepth);
        EXPECT_FLOAT_EQ(right, 0.25f);
    }
}

// The left half marks the stencil with 1 (its colour write mask off); a full quad then draws
// only where the stencil passes the case's test against its reference. The attachments are in
// their attachment layouts during the pass and back at rest after it.
TEST(MetalPassStateTests, StencilMarksLimitALaterDraw)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // The marker writes no colour, yet it names the same depth and stencil formats as the painter
    // because both draw in one pass with both attachments.
    std::shared_ptr<MetalPipelineState> marker = UniformColourPipeline([](MetalRenderPipelineDescriptor& descriptor) {
        descriptor.colorAttachments[0].writeMask = kMetalColorWriteNone;
        descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float;
        descriptor.stencilAttachmentPixelFormat = MetalPixelFormat::Stencil8;
    });
    std::shared_ptr<MetalPipelineState> painter = UniformColourPipeline([](MetalRenderPipelineDescriptor& descriptor) {
        descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float;
        descriptor.stencilAttachmentPixelFormat = MetalPixelFormat::Stencil8;
    });
    std::shared_ptr<MetalBuffer> colours = UniformColours({{0, 1, 0, 1}});
    std::shared_ptr<MetalBuffer> left = Vertices(QuadForTests(-1, 0, 0.5f)), whole = Vertices(QuadForTests(-1, 1, 0.5f));
    ASSERT_TRUE(marker && painter && colours && left && whole);

    // Replace writes the encoder's current reference value into the stencil where the test passes,
    // so the mark becomes 1 through SetStencilReferenceValue and not through this descriptor.
    MetalDepthStencilDescriptor mark;
    // Both faces get the same set-up, so the outcome does not depend on which way the quad's
    // triangles wind.
    mark.hasFrontFaceStencil = mark.hasBackFaceStencil = true;
    mark.frontFaceStencil.depthStencilPassOperation = mark.backFaceStencil.depthStencilPassOperation = MetalStencilOperation::Replace;
    // After the marker, the stencil holds 1 on the left and 0 on the right. Equal to 1 therefore
    // paints the left, while not equal to 1 and equal to 0 both paint the right; together the rows
    // show that the comparison and the reference are each taken into account.
    struct Case
    {
        const char* name;
        MetalCompareFunction compare;
        uint32_t reference;
        bool leftPainted, rightPainted;
    } cases[] = {
        {"equal to the mark", MetalCompareFunction::Equal, 1, true, false},
        {"not equal to the mark", MetalCompareFunction::NotEqual, 1, false, true},
        {"equal to 0", MetalCompareFunction::Equal, 0, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
        std::shared_ptr<MetalTexture> depth = NewTextureForTests(MetalPixelFormat::Depth32Float, 8, 8);
        // The view is made from the depth texture and shares its image, so the pass gets its depth
        // and its stencil from one image through two texture objects.
        std::shared_ptr<MetalTexture> stencil = depth->NewStencilView();
        ASSERT_TRUE(stencil);
        MetalRenderPassDescriptor pass = PassIntoForTests(colour, MetalLoadAction::Clear);
        pass.depthAttachment.texture = depth;
        pass.depthAttachment.loadAction = MetalLoadAction::Clear;
        pass.stencilAttachment.texture = stencil;
        pass.stencilAttachment.loadAction = MetalLoadAction::Clear;
        // Only the comparison is set here. The painter must leave the marks as they are, since
        // they are read back after the pass.
        MetalDepthStencilDescriptor limit;
        limit.hasFrontFaceStencil = limit.hasBackFaceStencil = true;
        limit.frontFaceStencil.stencilCompareFunction = limit.backFaceStencil.stencilCompareFunction = test.compare;
        ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
            // The depth texture and its stencil view share the image the pass moved.
            EXPECT_EQ(colour->GetLayout(), VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
            EXPECT_EQ(stencil->GetLayout(), VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
            encoder.SetFragmentBuffer(colours, 0, 0);
            encoder.SetRenderPipelineState(marker);
            encoder.SetDepthStencilState(MetalDeviceForTests()->NewDepthStencilState(mark));
            // This is the value that Replace stores, so it has to be set before the marking draw.
            encoder.SetStencilReferenceValue(1);
            encoder.SetVertexBuffer(left, 0, 1);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
            // Pipeline, stencil state and reference all change inside the same pass. A second pass
            // would start with a Clear of the stencil and lose the marks.
            encoder.SetRenderPipelineState(painter);
            encoder.SetDepthStencilState(MetalDeviceForTests()->NewDepthStencilState(limit));
            encoder.SetStencilReferenceValue(test.reference);
            encoder.SetVertexBuffer(whole, 0, 1);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        }));
        // The pass is responsible for returning its attachments to the resting layout; checking
        // the depth texture covers the stencil view as well, as they share an image.
        EXPECT_EQ(colour->GetLayout(), MetalTexture::kRestingLayout);
        EXPECT_EQ(depth->GetLayout(), MetalTexture::kRestingLayout);
        std::vector<uint8_t> pixels = ReadPixelsForTests(colour);
        const std::vector<int> green = {0, 255, 0, 255};
        // The marker had green bound while it drew, so a left half that is still the black of the
        // clear, as in the last two cases, also shows that its write mask held.
        ExpectPixelForTests(pixels, 8, 1, 4, test.leftPainted ? green : std::vector<int>{0, 0, 0, 255});
        ExpectPixelForTests(pixels, 8, 6, 4, test.rightPainted ? green : std::vector<int>{0, 0, 0, 255});
        // The stencil view reads back as one byte per pixel, so the index is row * 8 + column with
        // no factor of four.
        std::vector<uint8_t> marks = ReadPixelsForTests(stencil);
        // In the second case the painter passes on the right with reference 1. Had it replaced the
        // stencil there, the right would read 1, not 0.
        EXPECT_EQ(marks[4 * 8 + 1], 1);
        EXPECT_EQ(marks[4 * 8 + 6], 0);
    }
}

// Whole-target quads in one pass, each limited by a scissor to two columns of its own, under
// state changed between draws, set twice before one, and set back to what an earlier draw had:
// every draw uses the state last set before it.
TEST(MetalPassStateTests, EachDrawUsesTheStateLastSetBeforeIt)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalPipelineState> pipeline = UniformColourPipeline([](MetalRenderPipelineDescriptor& descriptor) {
        descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float;
        descriptor.stencilAttachmentPixelFormat = MetalPixelFormat::Stencil8;
    });
    std::shared_ptr<MetalBuffer> colours = UniformColours({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    std::shared_ptr<MetalBuffer> whole = Vertices(QuadForTests(-1, 1, 0.5f));
    std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
    std::shared_ptr<MetalTexture> depth = NewTextureForTests(MetalPixelFormat::Depth32Float, 8, 8);
    std::shared_ptr<MetalTexture> stencil = depth ? depth->NewStencilView() : nullptr;
    ASSERT_TRUE(pipeline && colours && whole && colour && stencil);
    // The descriptor carries only the comparison; the value to compare with comes from the
    // encoder, which is why the last two draws can differ by their reference alone.
    MetalDepthStencilDescriptor equalToOne;
    equalToOne.hasFrontFaceStencil = equalToOne.hasBackFaceStencil = true;
    equalToOne.frontFaceStencil.stencilCompareFunction = equalToOne.backFaceStencil.stencilCompareFunction = MetalCompareFunction::Equal;
    // Depth writing is off in both states, so a draw cannot alter the depth that later draws are
    // tested against. The always object is kept in a variable so that the very same state can be
    // set a second time after another one.
    std::shared_ptr<MetalDepthStencilState> always = DepthState(MetalCompareFunction::Always, false);
    std::shared_ptr<MetalDepthStencilState> greater = DepthState(MetalCompareFunction::Greater, false);
    std::shared_ptr<MetalDepthStencilState> stencilEqual = MetalDeviceForTests()->NewDepthStencilState(equalToOne);
    MetalRenderPassDescriptor pass = PassIntoForTests(colour, MetalLoadAction::Clear);
    pass.depthAttachment.texture = depth;
    pass.depthAttachment.loadAction = MetalLoadAction::Clear;
    pass.stencilAttachment.texture = stencil;
    pass.stencilAttachment.loadAction = MetalLoadAction::Clear;
    ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
        // The pipeline and the vertex buffer are set once and must stay in force for all the
        // draws, across the changes of scissor, fragment buffer and depth state.
        encoder.SetRenderPipelineState(pipeline);
        encoder.SetVertexBuffer(whole, 0, 1);
        // Draws the whole quad, cut to columns column and column + 1 over all 8 rows, in the
        // colour at colourIndex. It touches neither the depth-stencil state nor the reference, so
        // those are whatever the caller set last.
        auto draw = [&](uint32_t column, uint32_t colourIndex) {
            encoder.SetScissorRect(column, 0, 2, 8);
            encoder.SetFragmentBuffer(colours, 256 * colourIndex, 0);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        };
        // Columns 0-1: drawn.
        encoder.SetDepthStencilState(always);
        draw(0, 0);
        // Columns 2-3: 0.5 is not greater than the cleared 1.
        encoder.SetDepthStencilState(greater);
        // Nothing of this draw may show. If the first draw's state were still in use, columns 2
        // and 3 would be green.
        draw(2, 1);
        // Columns 4-5: the state set last before the draw, the first draw's, wins.
        encoder.SetDepthStencilState(greater);
        encoder.SetDepthStencilState(always);
        draw(4, 2);
        // Columns 6-7: the stencil, cleared to 0, equals the reference 0 set back after 1.
        encoder.SetDepthStencilState(stencilEqual);
        encoder.SetStencilReferenceValue(1);
        // Compared with reference 1, the cleared stencil of 0 fails and the white is not drawn
        // yet.
        draw(6, 3);
        encoder.SetStencilReferenceValue(0);
        // Called directly instead of through draw, so the reference is the only thing changed
        // since the refused attempt. The scissor and the white colour are still those of columns 6
        // and 7.
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
    }));
    std::vector<uint8_t> pixels = ReadPixelsForTests(colour);
    // One pixel is taken from each pair of columns: 1, 3, 4 and 7. Black at column 3 is the clear
    // colour showing through.
    ExpectPixelForTests(pixels, 8, 1, 4, {255, 0, 0, 255});
    ExpectPixelForTests(pixels, 8, 3, 4, {0, 0, 0, 255});
    ExpectPixelForTests(pixels, 8, 4, 4, {0, 0, 255, 255});
    ExpectPixelForTests(pixels, 8, 7, 4, {255, 255, 255, 255});
}

// Half-transparent red over a blue clear under each blend set-up.
TEST(MetalPassStateTests, BlendingAndWriteMasksCombineWithTheTarget)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // The source is (1, 0, 0, 0.5) and the target (0, 0, 1, 1). Source alpha over gives red 0.5,
    // blue 0.5 and alpha 0.5 * 0.5 + 1 * 0.5 = 0.75, which is 191. Adding takes alpha to 1.5,
    // clamped to 255. Reverse subtract is target minus source: red clamps to 0, blue stays 1,
    // alpha is 0.5.
    struct Case
    {
        const char* name;
        MetalBlendFactor source, destination;
        MetalBlendOperation operation;
        // In the last row only red and alpha are replaced by the source, so blue keeps the 255 of
        // the clear and alpha becomes 128.
        uint32_t writeMask;
        bool blending;
        std::vector<int> expected;
    } cases[] = {
        {"source alpha over", MetalBlendFactor::SourceAlpha, MetalBlendFactor::OneMinusSourceAlpha, MetalBlendOperation::Add, kMetalColorWriteAll,
            true, {128, 0, 128, 191}},
        {"additive", MetalBlendFactor::One, MetalBlendFactor::One, MetalBlendOperation::Add, kMetalColorWriteAll, true, {255, 0, 255, 255}},
        {"reverse subtract", MetalBlendFactor::One, MetalBlendFactor::One, MetalBlendOperation::ReverseSubtract, kMetalColorWriteAll, true,
            {0, 0, 255, 128}},
        {"minimum", MetalBlendFactor::One, MetalBlendFactor::One, MetalBlendOperation::Min, kMetalColorWriteAll, true, {0, 0, 0, 128}},
        {"red and alpha written, no blending", MetalBlendFactor::One, MetalBlendFactor::Zero, MetalBlendOperation::Add,
            kMetalColorWriteRed | kMetalColorWriteAlpha, false, {255, 0, 255, 128}},
    };
    std::shared_ptr<MetalBuffer> colours = UniformColours({{1, 0, 0, 0.5f}});
    std::shared_ptr<MetalBuffer> whole = Vertices(QuadForTests(-1, 1, 0.5f));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Blending and write mask belong to the pipeline, not to the encoder, so each case needs a
        // pipeline of its own.
        std::shared_ptr<MetalPipelineState> pipeline = UniformColourPipeline([&](MetalRenderPipelineDescriptor& descriptor) {
            MetalRenderPipelineColorAttachment& colour = descriptor.colorAttachments[0];
            colour.blendingEnabled = test.blending;
            // Colour and alpha share their factors, so alpha is itself multiplied by the source
            // alpha in the first case; that is where 0.75 comes from.
            colour.sourceRGBBlendFactor = colour.sourceAlphaBlendFactor = test.source;
            colour.destinationRGBBlendFactor = colour.destinationAlphaBlendFactor = test.destination;
            colour.rgbBlendOperation = colour.alphaBlendOperation = test.operation;
            colour.writeMask = test.writeMask;
        });
        ASSERT_TRUE(pipeline);
        std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 4, 4);
        MetalRenderPassDescriptor pass = PassIntoForTests(target, MetalLoadAction::Clear);
        // Opaque blue instead of the default clear, so that the target has a channel the source
        // lacks and the effect of each operation on it can be seen.
        pass.colorAttachments[0].clearColor = {0.0, 0.0, 1.0, 1.0};
        ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
            encoder.SetRenderPipelineState(pipeline);
            encoder.SetVertexBuffer(whole, 0, 1);
            encoder.SetFragmentBuffer(colours, 0, 0);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        }));
        // The tolerance of 1 is for halves: 0.5 * 255 is 127.5, which may be stored as 127 or 128.
        ExpectPixelForTests(ReadPixelsForTests(target), 4, 2, 2, test.expected, 1);
    }
}

// Lines fill mode leaves a triangle's inside empty; a depth bias lets a quad at the depth
// already written pass a Less test.
TEST(MetalPassStateTests, FillModeAndDepthBiasChangeRasterization)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalPipelineState> pipeline =
        UniformColourPipeline([](MetalRenderPipelineDescriptor& descriptor) { descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float; });
    std::shared_ptr<MetalBuffer> colours = UniformColours({{1, 0, 0, 1}, {0, 1, 0, 1}});
    std::shared_ptr<MetalBuffer> whole = Vertices(QuadForTests(-1, 1, 0.5f));
    ASSERT_TRUE(pipeline && colours && whole);
    // Both bias cases and the wireframe use this texture; the Clear load action of each pass
    // removes what the one before it drew.
    std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 16, 16);
    std::shared_ptr<MetalTexture> depth = NewTextureForTests(MetalPixelFormat::Depth32Float, 16, 16);
    MetalRenderPassDescriptor pass = PassIntoForTests(colour, MetalLoadAction::Clear);
    pass.depthAttachment.texture = depth;
    pass.depthAttachment.loadAction = MetalLoadAction::Clear;
    // The same quad drawn red, then green: at equal depth the green fails Less until the bias
    // pulls it nearer (no bias is the encoder's own start).
    struct BiasCase
    {
        // For a floating-point depth the constant bias counts in steps that depend on the depth's
        // exponent. At 0.5 a step is 2^-24, so -1000 moves the quad by about -0.00006: tiny, but
        // enough for Less.
        float bias;
        std::vector<int> expected;
    };
    for (const BiasCase& c : {BiasCase{0.0f, {255, 0, 0, 255}}, BiasCase{-1000.0f, {0, 255, 0, 255}}})
    {
        ASSERT_TRUE(RunPassForTests(pass, [&](MetalRenderEncoder& encoder) {
            encoder.SetRenderPipelineState(pipeline);
            encoder.SetVertexBuffer(whole, 0, 1);
            encoder.SetFragmentBuffer(colours, 0, 0);
            // The first quad passes, 0.5 against a clear of 1, and writes its depth. The second
            // then compares 0.5 with 0.5, which Less refuses without a bias.
            encoder.SetDepthStencilState(DepthState(MetalCompareFunction::Less, true));
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
            encoder.SetFragmentBuffer(colours, 256, 0);
            // Set between the two draws so that only the green quad is moved. Moving both by the
            // same amount would leave them equal again.
            encoder.SetDepthBias(c.bias, 0.0f, 0.0f);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        }));
        SCOPED_TRACE(c.bias);
        ExpectPixelForTests(ReadPixelsForTests(colour), 16, 8, 8, c.expected);
    }

    // Corners off pixel boundaries, so each edge lights one definite column or row.
    std::shared_ptr<MetalBuffer> triangle = Vertices({-0.8f, -0.8f, 0.5f, 0.8f, -0.8f, 0.5f, -0.8f, 0.8f, 0.5f});
    // This pass has no depth attachment, so it needs a pipeline made without a depth format; the
    // one used for the bias cases names Depth32Float.
    MetalRenderPassDescriptor colourOnly = PassIntoForTests(colour, MetalLoadAction::Clear);
    std::shared_ptr<MetalPipelineState> flat = UniformColourPipeline([](MetalRenderPipelineDescriptor&) {});
    ASSERT_TRUE(RunPassForTests(colourOnly, [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(flat);
        encoder.SetVertexBuffer(triangle, 0, 1);
        encoder.SetFragmentBuffer(colours, 0, 0);
        // The fill mode is set on the encoder, so the pipeline itself needs nothing special to
        // draw outlines.
        encoder.SetTriangleFillMode(MetalTriangleFillMode::Lines);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3));
    }));
    std::vector<uint8_t> pixels = ReadPixelsForTests(colour);
    // Leaves a picture for looking at and also fails the test if the file cannot be written; the
    // pixel checks below do not depend on it.
    WriteTopFirstPNGForTests("MetalLayerWireframe", 16, 16, pixels);
    // A corner at -0.8 lies at (1 - 0.8) / 2 * 16 = 1.6, so the left edge runs down column 1.
    // Pixel (5, 10) is well inside the triangle and would be red if it were filled, while (1, 8)
    // is on that edge.
    ExpectPixelForTests(pixels, 16, 5, 10, {0, 0, 0, 255});
    ExpectPixelForTests(pixels, 16, 1, 8, {255, 0, 0, 255});
}

// Fragment blocks ending past the first kilobyte, each laid out differently at its end: in one
// pass a pipeline reading one colour at offset 0 of a buffer draws the left half, then the case's
// pipeline draws the right half from further into the same buffer. Its block's last member is
// read whole, the descriptor written for the smaller block having been replaced.
TEST(MetalPassStateTests, UniformBlocksAreReadToTheirLastMember)
{
    ASSERT_TRUE(MetalDeviceForTests());
    const uint32_t kBlockOffset = 256;
    // The buffer is bound at this offset further down, so it must be a multiple of what the device
    // requires for uniform offsets.
    ASSERT_EQ(kBlockOffset % MetalDeviceForTests()->GetUniformOffsetAlignment(), 0u);
    // The rows differ in how std140 spreads four floats from byte 1120. A vector is tight; array
    // elements are 16 bytes apart; column 3 of a mat4 starts 48 bytes on, at 1168. In the
    // row-major mat2x4 each row takes 16 bytes, so column 1 is the second float of every row:
    // 1124, 1140, 1156, 1172.
    struct Case
    {
        const char* name;
        // What follows 70 vec4s (1120 bytes) in the block, and the colour read from it.
        const char* tail;
        const char* colour;
        // Where in the block red, green, blue and alpha lie.
        uint32_t channelOffsets[4];
    } cases[] = {
        {"a vector", "vec4 last;", "last", {1120, 1124, 1128, 1132}},
        {"an array of floats", "float last[4];", "vec4(last[0], last[1], last[2], last[3])", {1120, 1136, 1152, 1168}},
        {"a column-major matrix", "mat4 last;", "last[3]", {1168, 1172, 1176, 1180}},
        {"a row-major matrix", "layout(row_major) mat2x4 last;", "last[1]", {1124, 1140, 1156, 1172}},
    };
    std::shared_ptr<MetalBuffer> left = Vertices(QuadForTests(-1, 0, 0.5f)), right = Vertices(QuadForTests(0, 1, 0.5f));
    // Adds nothing to the defaults of UniformColourPipeline: there is no depth attachment in this
    // test.
    auto configure = [](MetalRenderPipelineDescriptor&) {};
    std::shared_ptr<MetalPipelineState> near = UniformColourPipeline(configure);
    ASSERT_TRUE(left && right && near);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The vertex function is repeated here because both functions are looked up in the same
        // source, and UniformColourPipeline asks for position_vertex by name.
        const std::string source = std::string("#pragma vorna_function position_vertex vertex\n"
                                               "layout(location = 0) in vec3 position;\n"
                                               "void main() { gl_Position = vec4(position, 1.0); }\n"
                                               "#pragma vorna_function far_fragment fragment\n"
                                               "layout(set = 0, binding = 1, std140) uniform FarValues { vec4 pad[70]; ") +
            test.tail + " };\nlayout(location = 0) out vec4 outColour;\nvoid main() { outColour = " + test.colour + "; }\n";
        std::shared_ptr<MetalPipelineState> far = UniformColourPipeline(configure, source.c_str(), "far_fragment");
        // 2048 bytes hold the longest case: its block starts at 256 and ends at 256 + 1120 + 64 =
        // 1440. All else is zero, so reading a wrong place gives a black channel rather than a
        // plausible colour.
        std::vector<float> values(2048 / sizeof(float), 0.0f);
        const float nearColour[4] = {0.0f, 1.0f, 0.0f, 1.0f}, farColour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        std::memcpy(values.data(), nearColour, sizeof(nearColour));
        // Byte offsets become float indices: red of the vector case is at (256 + 1120) / 4 = 344.
        // Leaving out the block offset when reading would land on index 280, which is zero.
        for (int c = 0; c < 4; ++c)
            values[(kBlockOffset + test.channelOffsets[c]) / sizeof(float)] = farColour[c];
        std::shared_ptr<MetalBuffer> uniforms = MetalDeviceForTests()->NewBuffer(values.size() * sizeof(float), values.data());
        std::shared_ptr<MetalTexture> colour = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
        ASSERT_TRUE(far && uniforms && colour);
        ASSERT_TRUE(RunPassForTests(PassIntoForTests(colour, MetalLoadAction::Clear), [&](MetalRenderEncoder& encoder) {
            // The order matters: the pipeline with the 16-byte block draws first, so a binding
            // sized for it is in place when the larger block is needed.
            encoder.SetRenderPipelineState(near);
            encoder.SetFragmentBuffer(uniforms, 0, 0);
            encoder.SetVertexBuffer(left, 0, 1);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
            encoder.SetRenderPipelineState(far);
            // The buffer object is the same as before and only its offset differs, so neither the
            // unchanged buffer nor the earlier binding may be taken as a reason to keep the old
            // size.
            encoder.SetFragmentBuffer(uniforms, kBlockOffset, 0);
            encoder.SetVertexBuffer(right, 0, 1);
            EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
        }));
        std::vector<uint8_t> pixels = ReadPixelsForTests(colour);
        ExpectPixelForTests(pixels, 8, 1, 4, {0, 255, 0, 255});
        // 0.5 and 0.25 become 127.5 and 63.75, hence the tolerance of 1; the left half has only
        // zeros and ones and is checked exactly.
        ExpectPixelForTests(pixels, 8, 6, 4, {255, 128, 64, 255}, 1);
    }
}

// A 2x2 texture drawn over a quad through a nearest sampler: positions as float2 in buffer 1,
// texture coordinates as half2 in buffer 3, and a tint read by every vertex from the one
// element of buffer 2 (constant step), which zeroes green.
TEST(MetalPassStateTests, TexturesSamplersAndVertexFormatsReachTheShaders)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // The image and its sampler are both slot 3 of the fragment stage: binding 3 for the texture
    // and 3 + 16 = 19 for the sampler.
    static const char* kSource = R"(
#pragma vorna_function textured_vertex vertex
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 tint;
layout(location = 2) in vec2 uv;
layout(location = 0) out vec4 vTint;
layout(location = 1) out vec2 vUv;
void main() { gl_Position = vec4(position, 0.5, 1.0); vTint = tint; vUv = uv; }

#pragma vorna_function textured_fragment fragment
layout(set = 1, binding = 3) uniform texture2D image;
layout(set = 1, binding = 19) uniform sampler imageSampler;
layout(location = 0) in vec4 vTint;
layout(location = 1) in vec2 vUv;
layout(location = 0) out vec4 colour;
void main() { colour = texture(sampler2D(image, imageSampler), vUv) * vTint; }
)";
    std::shared_ptr<MetalPipelineState> pipeline = PipelineForTests(kSource, "textured_vertex", "textured_fragment", [](MetalRenderPipelineDescriptor& descriptor) {
        descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
        MetalVertexDescriptor& vertex = descriptor.vertexDescriptor;
        vertex.attributes[0] = {MetalVertexFormat::Float2, 0, 1};
        vertex.layouts[1].stride = 8;
        // The four bytes reach the shader as a vec4 between 0 and 1, so 255 is read as 1.0.
        vertex.attributes[1] = {MetalVertexFormat::UChar4Normalized, 0, 2};
        // No stride is given for this buffer, as every vertex reads the same element. The two
        // buffers that advance per vertex need theirs.
        vertex.layouts[2].stepFunction = MetalVertexStepFunction::Constant;
        // The offset of 4 skips the padding at the start of each element; two halves of 2 bytes
        // then fill it up to the stride of 8. Reading from offset 0 would give zeros for both
        // coordinates.
        vertex.attributes[2] = {MetalVertexFormat::Half2, 4, 3};
        vertex.layouts[3].stride = 8;
    });
    ASSERT_TRUE(pipeline);
    std::shared_ptr<MetalBuffer> positions = Vertices({-1, -1, 1, -1, -1, 1, 1, 1});
    const uint8_t tint[4] = {255, 0, 255, 255};
    std::shared_ptr<MetalBuffer> tints = MetalDeviceForTests()->NewBuffer(sizeof(tint), tint);
    // Four bytes of padding, then u, v as halves (0x3C00 is 1.0); v = 0 at the top row.
    const uint16_t uvs[] = {0, 0, 0, 0x3C00, 0, 0, 0x3C00, 0x3C00, 0, 0, 0, 0, 0, 0, 0x3C00, 0};
    std::shared_ptr<MetalBuffer> coordinates = MetalDeviceForTests()->NewBuffer(sizeof(uvs), uvs);
    std::shared_ptr<MetalTexture> image = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 2, 2);
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Two pixels of 4 bytes make the row pitch of 8.
    ASSERT_TRUE(image->ReplaceRegion({0, 0, 2, 2}, 0, texels, 8));
    std::shared_ptr<MetalSamplerState> nearest = MetalDeviceForTests()->NewSamplerState(MetalSamplerDescriptor());
    ASSERT_TRUE(positions && tints && coordinates && nearest);

    // At 8 x 8 each texel of the 2 x 2 image covers a block of 4 x 4 pixels, so the pixels checked
    // lie well inside one texel each and nearest sampling gives its exact colour.
    std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
    ASSERT_TRUE(RunPassForTests(PassIntoForTests(target, MetalLoadAction::Clear), [&](MetalRenderEncoder& encoder) {
        encoder.SetRenderPipelineState(pipeline);
        encoder.SetVertexBuffer(positions, 0, 1);
        encoder.SetVertexBuffer(tints, 0, 2);
        encoder.SetVertexBuffer(coordinates, 0, 3);
        // Texture and sampler are given by slot number, not by shader binding; the sampler's move
        // to binding 19 is left to the encoder.
        encoder.SetFragmentTexture(image, 3);
        encoder.SetFragmentSamplerState(nearest, 3);
        EXPECT_TRUE(encoder.DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
    }));
    std::vector<uint8_t> pixels = ReadPixelsForTests(target);
    WriteTopFirstPNGForTests("MetalLayerTexturedQuad", 8, 8, pixels);
    ExpectPixelForTests(pixels, 8, 1, 1, {255, 0, 0, 255});
    // The upper right texel is pure green, and the tint multiplies green by zero, so it turns
    // black. The lower right one is white and loses only its green. An image upside down or
    // mirrored, or a missing tint, would change these values.
    ExpectPixelForTests(pixels, 8, 6, 1, {0, 0, 0, 255});
    ExpectPixelForTests(pixels, 8, 1, 6, {0, 0, 255, 255});
    ExpectPixelForTests(pixels, 8, 6, 6, {255, 0, 255, 255});
}
