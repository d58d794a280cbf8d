// Command buffers whose command pool, fence and descriptor pools the queue hands on once an
// earlier buffer completed: each draws exactly what it recorded, however many are in flight and
// however their resources were used before. Buffers with nothing recorded are not submitted, yet
// complete in commit order; waiting for the committed buffers waits for the last of them, and no
// wait returns before the handlers ran.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

namespace
{
// A fragment uniform block holding the RGBA8 colour given in bytes.
std::shared_ptr<MetalBuffer> ColourBlock(const std::vector<int>& bytes)
{
    float colour[4];
    for (int c = 0; c < 4; ++c)
        colour[c] = float(bytes[c]) / 255.0f;
    std::vector<uint8_t> block(256);
    std::memcpy(block.data(), colour, sizeof(colour));
    return MetalDeviceForTests()->NewBuffer(block.size(), block.data());
}

struct Frame
{
    std::shared_ptr<MetalTexture> target;
    std::vector<int> left, right;
};

// A red triangle covering a small target, for cases about when buffers complete.
struct CoveringDraw
{
    std::shared_ptr<MetalPipelineState> pipeline = FlatColourPipelineForTests();
    std::shared_ptr<MetalTexture> target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
    std::shared_ptr<MetalBuffer> vertices = NewVertices();

    bool IsReady() const { return pipeline && target && vertices; }
    // Records the draw into the buffer; false when it could not.
    bool EncodeInto(MetalCommandBuffer& commands) const
    {
        std::shared_ptr<MetalRenderEncoder> encoder = commands.RenderCommandEncoder(PassIntoForTests(target, MetalLoadAction::Clear));
        if (!encoder)
            return false;
        encoder->SetRenderPipelineState(pipeline);
        encoder->SetVertexBuffer(vertices, 0, 0);
        const bool drawn = encoder->DrawPrimitives(MetalPrimitiveType::Triangle, 0, 3);
        encoder->EndEncoding();
        return drawn;
    }
    void ExpectDrawn() const { ExpectPixelForTests(ReadPixelsForTests(target), 8, 4, 4, {255, 0, 0, 255}); }

private:
    static std::shared_ptr<MetalBuffer> NewVertices()
    {
        const float positions[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
        return MetalDeviceForTests()->NewBuffer(sizeof(positions), positions);
    }
};
} // namespace

// Each case commits its frames on one queue whose completions are held back, dropping every
// buffer once committed, so later buffers are made while earlier ones are in flight. A frame
// draws its left and right halves in turn, each half from a uniform buffer of its own, so every
// draw writes a new descriptor set; the many draws of the second case fill more than one
// descriptor pool, which later buffers get back emptied.
TEST(MetalCommandRecyclingTests, BuffersInFlightAndOnRecycledResourcesDrawWhatEachRecorded)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::shared_ptr<MetalPipelineState> pipeline = PipelineForTests(kUniformColourLibrarySource, "position_vertex", "uniform_fragment",
        [](MetalRenderPipelineDescriptor& descriptor) {
            descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
            descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float3, 0, 1};
            descriptor.vertexDescriptor.layouts[1].stride = 3 * sizeof(float);
        });
    std::vector<float> leftQuad = QuadForTests(-1, 0, 0.5f), rightQuad = QuadForTests(0, 1, 0.5f);
    std::shared_ptr<MetalBuffer> leftVertices = MetalDeviceForTests()->NewBuffer(leftQuad.size() * sizeof(float), leftQuad.data());
    std::shared_ptr<MetalBuffer> rightVertices = MetalDeviceForTests()->NewBuffer(rightQuad.size() * sizeof(float), rightQuad.data());
    ASSERT_TRUE(pipeline && leftVertices && rightVertices);
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    struct Case
    {
        const char* name;
        int frames;
        uint32_t held;
        int drawsPerHalf;
    } cases[] = {
        {"four in flight at once", 4, 3, 1},
        {"on the first case's resources, past one descriptor pool", 3, 2, 150},
        {"on resources with several descriptor pools", 5, 4, 1},
        {"each completed before the next", 3, 0, 2},
    };
    int caseIndex = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ++caseIndex;
        queue->HoldCompletionsForTests(test.held);
        std::vector<Frame> frames;
        std::shared_ptr<MetalCommandBuffer> last;
        for (int f = 0; f < test.frames; ++f)
        {
            Frame frame;
            frame.target = NewTextureForTests(MetalPixelFormat::RGBA8Unorm, 8, 8);
            frame.left = {20 * (f + 1), 10 * caseIndex, 255, 255};
            frame.right = {255, 20 * (f + 1), 10 * caseIndex, 255};
            std::shared_ptr<MetalBuffer> leftColour = ColourBlock(frame.left), rightColour = ColourBlock(frame.right);
            std::shared_ptr<MetalBuffer> otherColour = ColourBlock({0, 0, 0, 255});
            std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
            ASSERT_TRUE(frame.target && leftColour && rightColour && commands);
            std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(PassIntoForTests(frame.target, MetalLoadAction::Clear));
            ASSERT_TRUE(encoder);
            encoder->SetRenderPipelineState(pipeline);
            for (int draw = 0; draw < test.drawsPerHalf; ++draw)
            {
                // The colours drawn first are drawn over: only the last draw of a half shows.
                bool final = draw + 1 == test.drawsPerHalf;
                encoder->SetVertexBuffer(leftVertices, 0, 1);
                encoder->SetFragmentBuffer(final ? leftColour : otherColour, 0, 0);
                EXPECT_TRUE(encoder->DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
                encoder->SetVertexBuffer(rightVertices, 0, 1);
                encoder->SetFragmentBuffer(final ? rightColour : leftColour, 0, 0);
                EXPECT_TRUE(encoder->DrawPrimitives(MetalPrimitiveType::TriangleStrip, 0, 4));
            }
            encoder->EndEncoding();
            ASSERT_TRUE(commands->Commit());
            last = commands;
            frames.push_back(frame);
        }
        queue->HoldCompletionsForTests(0);
        // Buffers complete in commit order.
        last->WaitUntilCompleted();
        EXPECT_EQ(last->GetStatus(), MetalCommandBufferStatus::Completed);
        last.reset();
        for (size_t f = 0; f < frames.size(); ++f)
        {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            std::vector<uint8_t> pixels = ReadPixelsForTests(frames[f].target);
            ExpectPixelForTests(pixels, 8, 1, 4, frames[f].left);
            ExpectPixelForTests(pixels, 8, 6, 4, frames[f].right);
        }
    }
}

// A queue holding completions for two commits gets a drawing buffer, then an empty one: the empty
// one stays committed behind the drawing one, and once the hold is lifted completes after it, the
// drawing having reached the target.
TEST(MetalCommandRecyclingTests, AnEmptyBufferCompletesOnlyAfterThoseCommittedBeforeIt)
{
    ASSERT_TRUE(MetalDeviceForTests());
    const CoveringDraw draw;
    ASSERT_TRUE(draw.IsReady());
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    queue->HoldCompletionsForTests(2);
    std::string order;
    std::shared_ptr<MetalCommandBuffer> drawing = queue->CommandBuffer(), empty = queue->CommandBuffer();
    ASSERT_TRUE(drawing && empty);
    EXPECT_TRUE(draw.EncodeInto(*drawing));
    drawing->AddCompletedHandler([&](MetalCommandBuffer&) { order += "drawing "; });
    empty->AddCompletedHandler([&](MetalCommandBuffer&) { order += "empty"; });
    ASSERT_TRUE(drawing->Commit());
    ASSERT_TRUE(empty->Commit());
    EXPECT_EQ(empty->GetStatus(), MetalCommandBufferStatus::Committed);
    queue->HoldCompletionsForTests(0);
    empty->WaitUntilCompleted();
    EXPECT_EQ(drawing->GetStatus(), MetalCommandBufferStatus::Completed);
    EXPECT_EQ(empty->GetStatus(), MetalCommandBufferStatus::Completed);
    EXPECT_EQ(order, "drawing empty");
    draw.ExpectDrawn();
}

// Waiting for the committed buffers returns at once while none was committed, and otherwise only
// once the last one committed has completed, its handlers run and its drawing in the target, even
// when nobody else keeps it and its completion was held back when the wait began.
TEST(MetalCommandRecyclingTests, WaitingForTheCommittedBuffersWaitsForTheLastOne)
{
    ASSERT_TRUE(MetalDeviceForTests());
    const CoveringDraw draw;
    ASSERT_TRUE(draw.IsReady());
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    queue->WaitUntilCommittedCompleted();
    queue->HoldCompletionsForTests(1);
    std::string order;
    for (const char* name : {"first ", "second"})
    {
        std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
        ASSERT_TRUE(commands);
        EXPECT_TRUE(draw.EncodeInto(*commands));
        commands->AddCompletedHandler([&order, name](MetalCommandBuffer&) { order += name; });
        ASSERT_TRUE(commands->Commit());
    }
    // The hold keeps the second buffer from completing until the wait has begun or is about to.
    std::string orderOnReturn;
    std::thread waiting([&] {
        queue->WaitUntilCommittedCompleted();
        orderOnReturn = order;
    });
    queue->HoldCompletionsForTests(0);
    waiting.join();
    EXPECT_EQ(orderOnReturn, "first second");
    draw.ExpectDrawn();
}

// A waiting thread may wake with the GPU's fence, before the waiter has run the handlers: each
// wait still returns only once every buffer committed before it has completed, its handlers run to
// their end and what it retained let go. Three drawing buffers are committed before the wait, the
// last one's handler outlasting any short spin.
TEST(MetalCommandRecyclingTests, WaitsReturnOnlyOnceTheHandlersRanAndTheRetainedWereLetGo)
{
    ASSERT_TRUE(MetalDeviceForTests());
    const CoveringDraw draw;
    ASSERT_TRUE(draw.IsReady());
    struct Case
    {
        const char* name;
        // Waits for the committed buffers; last is the last of them.
        void (*wait)(MetalCommandQueue& queue, MetalCommandBuffer& last);
        // An empty buffer committed after the drawing ones.
        bool emptyLast;
    } cases[] = {
        {"waiting for the queue's committed buffers", [](MetalCommandQueue& queue, MetalCommandBuffer&) { queue.WaitUntilCommittedCompleted(); },
            false},
        {"waiting for the last buffer", [](MetalCommandQueue&, MetalCommandBuffer& last) { last.WaitUntilCompleted(); }, false},
        {"waiting for the queue, an empty buffer committed last",
            [](MetalCommandQueue& queue, MetalCommandBuffer&) { queue.WaitUntilCommittedCompleted(); }, true},
        {"waiting for an empty buffer committed last", [](MetalCommandQueue&, MetalCommandBuffer& last) { last.WaitUntilCompleted(); }, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
        std::vector<std::weak_ptr<MetalBuffer>> retained;
        std::string order;
        std::shared_ptr<MetalCommandBuffer> last;
        const int drawing = 3;
        for (int i = 0; i < drawing + (test.emptyLast ? 1 : 0); ++i)
        {
            std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
            ASSERT_TRUE(commands);
            if (i < drawing)
            {
                EXPECT_TRUE(draw.EncodeInto(*commands));
                std::shared_ptr<MetalBuffer> used = MetalDeviceForTests()->NewBuffer(16);
                retained.push_back(used);
                commands->Retain(used);
            }
            const bool slow = i == drawing - 1;
            commands->AddCompletedHandler([&order, i, slow](MetalCommandBuffer&) {
                if (slow)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                order += std::to_string(i);
            });
            ASSERT_TRUE(commands->Commit());
            last = commands;
        }
        test.wait(*queue, *last);
        EXPECT_EQ(order, test.emptyLast ? "0123" : "012");
        for (const std::weak_ptr<MetalBuffer>& buffer : retained)
            EXPECT_TRUE(buffer.expired());
        EXPECT_EQ(last->GetStatus(), MetalCommandBufferStatus::Completed);
        draw.ExpectDrawn();
    }
}
