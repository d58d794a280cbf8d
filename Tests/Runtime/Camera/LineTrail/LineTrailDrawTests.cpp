// The line and trail node draws on the recording device: one chunk draw with one record per node
// for a batch (150 lines), nodes whose strips lie in another camera's chunk drawn from theirs,
// the single-node draw skipping 2 vertices or fewer and chunks of an ended frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"

namespace
{
class LineTrailDrawTest : public LineTrailTest
{
protected:
    std::vector<std::string> Draws() const { return m_Device->CallsStartingWith("DrawFromBuffers"); }
    // Strip ranges of a recorded draw: "1:0+0@0/<first>+<count>" each.
    static size_t RangeCount(const std::string& draw)
    {
        size_t count = 0;
        for (size_t at = draw.find("1:0+0@"); at != std::string::npos; at = draw.find("1:0+0@", at + 1))
            ++count;
        return count;
    }
};
}

TEST_F(LineTrailDrawTest, OneHundredFiftyLineNodesAreOneChunkDrawWithOneRecordEach)
{
    UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    std::vector<LineRenderer*> lines;
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < 150; ++i)
    {
        lines.push_back(&MakeLine("many", {Vector3f(float(i), 0, 5), Vector3f(float(i), 1, 5), Vector3f(float(i), 2, 5)}));
        renderers.push_back(lines.back());
    }
    PrepareLines(camera, lines);
    EXPECT_EQ(149u * 144u, lines.back()->GetGeometryCache().vertexOffset);
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, renderers);
    ASSERT_EQ(150u, queue.GetNodeCount());
    m_Device->ClearCalls();
    const std::vector<uint32_t> indices = AllNodes(queue);
    DrawLineOrTrailGeometry(queue, indices.data(), nullptr, int32_t(indices.size()), PositionColorUVPass());
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(150u, RangeCount(draws[0]));
    // The last record starts at the last line's first vertex: 149 × 6.
    EXPECT_NE(std::string::npos, draws[0].find("1:0+0@0/894+6")) << draws[0].substr(0, 200);
}

TEST_F(LineTrailDrawTest, NodesBuiltForAnotherCameraDrawFromTheirOwnChunk)
{
    UseRecordingDevice();
    Camera& first = MakeViewCamera(Vector3f(0, 0, 0));
    Camera& second = MakeViewCamera(Vector3f(0, 0, 0));
    LineRenderer& seenByBoth = MakeLine("both", {Vector3f(0, 0, 5), Vector3f(0, 1, 5)});
    LineRenderer& seenBySecond = MakeLine("second", {Vector3f(1, 0, 5), Vector3f(1, 1, 5)});
    PrepareLines(first, {&seenByBoth});
    // The same view: the first line keeps the first camera's chunk, the other gets a new one.
    PrepareLines(second, {&seenByBoth, &seenBySecond});
    ASSERT_NE(seenByBoth.GetGeometryCache().chunk.id, seenBySecond.GetGeometryCache().chunk.id);
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&seenByBoth, &seenBySecond});
    m_Device->ClearCalls();
    const std::vector<uint32_t> indices = AllNodes(queue);
    DrawLineOrTrailGeometry(queue, indices.data(), nullptr, 2, PositionColorUVPass());
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(2u, draws.size());
    // Both from offset 0 of their own chunk.
    for (const std::string& draw : draws)
        EXPECT_NE(std::string::npos, draw.find("ranges=1:0+0@0/0+4")) << draw;
}

TEST_F(LineTrailDrawTest, TheSingleNodeDrawSkipsTwoVerticesOrFewerAndEndedFrames)
{
    UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    TrailRenderer& trail = MakeTrail("one point", Vector3f(0, 0, 5));
    UpdateTrail(trail);
    ASSERT_EQ(1, trail.GetLivePointCount());
    LineRenderer& line = MakeLine("line", {Vector3f(0, 0, 5), Vector3f(0, 1, 5)});
    LineRenderer& unseen = MakeLine("unseen", {Vector3f(0, 0, 5), Vector3f(0, 1, 5)});
    PrepareTrails(camera, {&trail});
    PrepareLines(camera, {&line});
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&trail, &line, &unseen});
    ASSERT_EQ(3u, queue.GetNodeCount());
    m_Device->ClearCalls();
    // The trail's head and its point: 4 vertices draw.
    DrawLineOrTrailNode(queue, 0, PositionColorUVPass(), 0);
    DrawLineOrTrailNode(queue, 1, PositionColorUVPass(), 0);
    // A line no camera prepared has no chunk.
    DrawLineOrTrailNode(queue, 2, PositionColorUVPass(), 0);
    EXPECT_EQ(2u, Draws().size());

    const_cast<LineTrailNodeData*>(static_cast<const LineTrailNodeData*>(queue.GetNode(0).rendererData))->vertexCount = 2;
    m_Device->ClearCalls();
    DrawLineOrTrailNode(queue, 0, PositionColorUVPass(), 0);
    EXPECT_TRUE(Draws().empty());
    DynamicVBO::BeginFrame();
    DrawLineOrTrailNode(queue, 1, PositionColorUVPass(), 0);
    EXPECT_TRUE(Draws().empty());
}
