// The line renderer as a component: construction and reset, positions and their error, widths
// and colours, the stored form (and the older world-space name), bounds in both spaces, and per
// camera the strip its jobs build, reused only for the same view within the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// The line is produced without a game object, so no scene cleans it up: each test that calls this
// deletes its lines with Object::DeleteLocked.
LineRenderer& ProduceLine()
{
    return *static_cast<LineRenderer*>(Object::Produce(LineRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extents, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(center[axis], box.m_Center[axis], 1e-5f) << what << " centre " << axis;
        EXPECT_NEAR(extents[axis], box.m_Extent[axis], 1e-5f) << what << " extent " << axis;
    }
}

// What the older files stored: the world-space switch under its first name.
struct StoredOlderLine
{
    // Transfers a single field under the older name, so a line reading this data finds no
    // m_UseWorldSpace and has to fall back on m_WorldSpace.
    bool worldSpace = false;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(worldSpace, "m_WorldSpace");
    }
};
}

TEST(LineRendererClass, ConstructionLeavesTheLineEmptyAndOutOfTheScene)
{
    LineRenderer& line = ProduceLine();
    EXPECT_EQ(96, TrailRenderer::kClassID);
    EXPECT_EQ(kRendererTypeLine, line.GetRendererType());
    EXPECT_EQ(0, line.GetPositionCount());
    EXPECT_FALSE(line.GetUseWorldSpace());
    EXPECT_FALSE(line.GetHasContent());
    EXPECT_EQ(0u, line.GetParameters().m_StartColor.GetUInt32());
    EXPECT_EQ(1.0f, line.GetParameters().startWidth);
    EXPECT_EQ(0u, line.m_RenderData.GetFlags() & (kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
    EXPECT_TRUE(line.GetGeometryCache().chunk.IsEmpty());
    // Each renderer type has its own slot in the callback table, and the static
    // PrepareGeometryForCamera of the matching class must be registered there.
    EXPECT_TRUE(GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeLine].IsRegistered(&LineRenderer::PrepareGeometryForCamera));
    EXPECT_TRUE(GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeTrail].IsRegistered(&TrailRenderer::PrepareGeometryForCamera));

    // Widths are set before Reset to show that it keeps them: 2 and 3 are still there below, while
    // the positions, the colours and the space switch get new values.
    line.SetWidth(2.0f, 3.0f);
    line.Reset();
    EXPECT_TRUE(line.GetUseWorldSpace());
    ASSERT_EQ(2, line.GetPositionCount());
    EXPECT_EQ(Vector3f(0, 0, 0), line.GetPosition(0));
    EXPECT_EQ(Vector3f(0, 0, 1), line.GetPosition(1));
    EXPECT_EQ(0xFFFFFFFFu, line.GetParameters().m_EndColor.GetUInt32());
    EXPECT_EQ(2.0f, line.GetParameters().startWidth);
    EXPECT_EQ(3.0f, line.GetParameters().endWidth);
    EXPECT_TRUE(line.GetHasContent());
    Object::DeleteLocked(&line);
}

TEST(LineRendererClass, PositionsOutsideTheListAreRefusedWithTheError)
{
    LineRenderer& line = ProduceLine();
    line.Reset();
    // With two positions the valid indices are 0 and 1, so 2 is the first one past the end. Each
    // index gets its own log, which proves one message per refused call.
    for (const int32_t index : {-1, 2, 1000})
    {
        meshtest::LogLines log;
        line.SetPosition(index, Vector3f(9, 9, 9));
        EXPECT_EQ(std::vector<std::string>{"LineRenderer.SetPosition index out of bounds!"}, log.lines) << index;
    }
    // None of the refused calls wrote its (9, 9, 9); the second point is still the one Reset gave.
    EXPECT_EQ(Vector3f(0, 0, 1), line.GetPosition(1));
    line.SetPosition(1, Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(4, 5, 6), line.GetPosition(1));
    // Colours are packed with the engine's rounding.
    line.SetColors(ColorRGBAf(1.0f, 0.5f, 0.0f, 2.0f), ColorRGBAf(-1.0f, 0.25f, 1.0f, 0.0f));
    // Channels are clamped to 0..1 and then rounded to the nearest step of 255: 0.5 gives 127.5
    // and packs as 128, 0.25 gives 63.75 and packs as 64, 2 becomes 255 and -1 becomes 0.
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 255), line.GetParameters().m_StartColor);
    EXPECT_EQ(ColorRGBA32(0, 64, 255, 0), line.GetParameters().m_EndColor);
    Object::DeleteLocked(&line);
}

TEST(LineRendererClass, TheStoredFormRoundTripsInBothByteOrdersAndReadsTheOlderName)
{
    LineRenderer& source = ProduceLine();
    source.Reset();
    source.SetPosition(1, Vector3f(1.5f, -2.0f, 3.0f));
    source.SetWidth(0.25f, 0.75f);
    // Palindromic colours: a stored colour keeps its byte order in either stream, which a
    // reversal by type tree does not.
    source.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0.5f, 0, 0, 0.5f));
    // Reset turned world space on; turning it off makes the final stored byte 0, which is checked
    // below.
    source.SetUseWorldSpace(false);
    const std::vector<uint8_t> bytes = WriteObject(source);
    // The last field is the one-byte switch, with no alignment after it.
    EXPECT_EQ(0, bytes.back());

    LineRenderer& copy = ProduceLine();
    ReadObject(copy, bytes);
    // Writing the copy again and comparing the streams covers every stored field at once,
    // including those not checked by name.
    EXPECT_EQ(bytes, WriteObject(copy));
    EXPECT_EQ(Vector3f(1.5f, -2.0f, 3.0f), copy.GetPosition(1));
    EXPECT_EQ(0.75f, copy.GetParameters().endWidth);
    EXPECT_EQ(ColorRGBA32(128, 0, 0, 128), copy.GetParameters().m_EndColor);

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    // The reversal finds the field boundaries through the type tree, so it also depends on the
    // tree describing exactly the bytes that were written.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    LineRenderer& swapped = ProduceLine();
    ReadObjectSwapped(swapped, reversed);
    // The swapped line is written in the normal order again, so it must give the source's bytes
    // and not the reversed ones.
    EXPECT_EQ(bytes, WriteObject(swapped));

    // Collects the line's three own fields in tree order and passes over the other children, so
    // the expected list pins names, types and order without depending on the rest of the layout.
    std::vector<std::string> own;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        const std::string name = child.GetName();
        if (name == "m_Positions" || name == "m_Parameters" || name == "m_UseWorldSpace")
        {
            // The masked flag prints as 2048 when set and as 0 when clear: the positions and
            // parameters carry it, the closing switch does not.
            std::string field = name + ":" + child.GetTypeName() + ":" + std::to_string(child.GetNode().m_MetaFlag & 0x800u);
            // Goes one level down, so the array inside m_Positions is named but its own children
            // are not.
            for (TypeTreeIterator inner = child.FirstChild(); !inner.IsNull(); inner = inner.NextSibling())
                field += std::string(" ") + inner.GetName() + ":" + inner.GetTypeName();
            own.push_back(field);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"m_Positions:vector:2048 Array:Array",
                                        "m_Parameters:LineParameters:2048 startWidth:float endWidth:float m_StartColor:ColorRGBA "
                                        "m_EndColor:ColorRGBA",
                                        "m_UseWorldSpace:bool:0"}),
              own);

    LineRenderer& older = ProduceLine();
    StoredOlderLine stored;
    // A produced line starts with world space off, so true can reach the older line only through
    // the stored value.
    stored.worldSpace = true;
    StoreAndSafeRead(stored, "LineRenderer", older);
    EXPECT_TRUE(older.GetUseWorldSpace());
    for (LineRenderer* line : {&source, &copy, &swapped, &older})
        Object::DeleteLocked(line);
}

class LineRendererTest : public LineTrailTest
{
};

TEST_F(LineRendererTest, BoundsAreThePositionsBoxInTheirSpaceAndFollowTheTransformOnlyInLocalSpace)
{
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(2, 4, 0), Vector3f(1, -2, 6)};
    LineRenderer& world = MakeLine("world", positions, true);
    LineRenderer& local = MakeLine("local", positions, false);
    // A width this large would show at once if it were added to the box; the expected extents come
    // from the positions alone.
    world.SetWidth(10.0f, 10.0f);
    for (LineRenderer* line : {&world, &local})
        MoveTo(*line, Vector3f(10, 0, 0));
    AABB box;
    world.GetWorldAABB(box);
    // The positions span x 0..2, y -2..4 and z 0..6, which gives centre (1, 1, 3) and half sizes
    // (1, 3, 3). Moving the object to x = 10 leaves a world-space line where it was.
    ExpectBox(box, Vector3f(1, 1, 3), Vector3f(1, 3, 3), "world line, world box");
    world.GetLocalAABB(box);
    // The object's offset is taken off the world box: 1 - 10 = -9 on x.
    ExpectBox(box, Vector3f(-9, 1, 3), Vector3f(1, 3, 3), "world line, local box");
    local.GetWorldAABB(box);
    // Here the positions are relative to the object, so the offset is added: 1 + 10 = 11 on x.
    ExpectBox(box, Vector3f(11, 1, 3), Vector3f(1, 3, 3), "local line, world box");
    local.GetLocalAABB(box);
    ExpectBox(box, Vector3f(1, 1, 3), Vector3f(1, 3, 3), "local line, local box");
}

TEST_F(LineRendererTest, TheStripFacesTheCameraInWorldSpaceWithFortyEightBytesPerPosition)
{
    // The device has to be installed before the lines are prepared, since their strips are written
    // into a chunk of its dynamic vertex buffer.
    RecordingGfxDevice& device = UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    LineRenderer& first = MakeLine("first", {Vector3f(-1, 0, 5), Vector3f(1, 0, 5)}, true);
    first.SetWidth(1.0f, 3.0f);
    // Local positions on an object at (0, 1, 0).
    LineRenderer& second = MakeLine("second", {Vector3f(0, -1, 5), Vector3f(0, -1, 6), Vector3f(0, -1, 7)}, false);
    MoveTo(second, Vector3f(0, 1, 0));
    PrepareLines(camera, {&first, &second});
    const LineTrailGeometryCache& a = first.GetGeometryCache();
    const LineTrailGeometryCache& b = second.GetGeometryCache();
    ASSERT_TRUE(device.GetDynamicVBO().IsChunkValid(a.chunk));
    // Lines prepared in one call share a chunk and follow each other in it. The first has two
    // positions of 48 bytes each, two vertices per position, so the second starts at byte 96.
    EXPECT_EQ(a.chunk.id, b.chunk.id);
    EXPECT_EQ(0u, a.vertexOffset);
    EXPECT_EQ(96u, b.vertexOffset);
    const LineVertex* strip = VerticesOf(a);
    ASSERT_NE(nullptr, strip);
    // Across the segment as the camera sees it: ±y, half widths 0.5 and 1.5.
    ExpectNearPoint(Vector3f(-1, -0.5f, 5), strip[0].position, "first pair");
    ExpectNearPoint(Vector3f(-1, 0.5f, 5), strip[1].position, "first pair");
    ExpectNearPoint(Vector3f(1, -1.5f, 5), strip[2].position, "last pair");
    ExpectNearPoint(Vector3f(1, 1.5f, 5), strip[3].position, "last pair");
    // Pointing away from the camera along its axis: no width; taken to world space first.
    const LineVertex* axial = VerticesOf(b);
    // Integer division maps each pair of vertices to its position: 0 and 1 to z = 5, 2 and 3 to z
    // = 6, 4 and 5 to z = 7. The local y of -1 plus the object's 1 gives 0.
    for (int i = 0; i < 6; ++i)
        ExpectNearPoint(Vector3f(0, 0, 5.0f + float(i / 2)), axial[i].position, "axial");
}

TEST_F(LineRendererTest, TheCacheIsKeyedOnTheChunkTheMatricesAndTheCullingMask)
{
    RecordingGfxDevice& device = UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    Camera& twin = MakeViewCamera(Vector3f(0, 0, 0));
    // Both cameras stand at the same place, so the mask is what tells their views apart.
    twin.SetCullingMask(1);
    LineRenderer& line = MakeLine("cached", {Vector3f(-1, 0, 5), Vector3f(1, 0, 5)}, true);
    PrepareLines(camera, {&line});
    const DynamicVBOChunkHandle first = line.GetGeometryCache().chunk;
    // The colour is copied out as a value because later steps build the strip anew and the vertex
    // pointer may then lead elsewhere.
    const uint32_t colorBefore = VerticesOf(line.GetGeometryCache())[0].color.GetUInt32();
    ASSERT_NE(-1, first.id);

    // The steps run in order on one line and build on each other: change is applied first, then
    // the line is prepared for camera, and regenerates says whether a new strip is expected.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        Camera* camera;
        bool regenerates;
    };
    // The line remembers a single view. Going back to the first camera therefore builds again,
    // although nothing about that camera changed, because the twin's strip has replaced its entry.
    const Step steps[] = {
        // A camera culled twice in a frame reuses; colours and positions wait for the next build.
        {"same camera again", [] {}, &camera, false},
        {"colours changed", [&] { line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(1, 0, 0, 1)); }, &camera, false},
        {"position changed", [&] { line.SetPosition(0, Vector3f(-2, 0, 5)); }, &camera, false},
        // Equal matrices, another mask.
        {"twin camera", [] {}, &twin, true},
        {"back to the first", [] {}, &camera, true},
        {"next frame", [] { DynamicVBO::BeginFrame(); }, &camera, true},
        {"moved camera", [&] { MoveTo(camera, Vector3f(0, 0, -1)); }, &camera, true},
    };
    DynamicVBOChunkHandle previous = first;
    for (const Step& step : steps)
    {
        step.change();
        device.ClearCalls();
        PrepareLines(*step.camera, {&line});
        const DynamicVBOChunkHandle now = line.GetGeometryCache().chunk;
        // A new id or a new frame stamp counts as a rebuild, so a strip that gets the same id in a
        // later frame is still noticed.
        const bool regenerated = now.id != previous.id || now.frameStamp != previous.frameStamp;
        EXPECT_EQ(step.regenerates, regenerated) << step.what;
        EXPECT_TRUE(device.GetDynamicVBO().IsChunkValid(now)) << step.what;
        previous = now;
    }
    // The rebuilt strip has the new colour and position.
    const LineVertex* strip = VerticesOf(line.GetGeometryCache());
    // The colour and position edits were made in steps that reused the strip; the later rebuilds
    // picked them up. Moving the camera along z does not shift the vertices in x, so the first one
    // is at -2.
    EXPECT_NE(colorBefore, strip[0].color.GetUInt32());
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), strip[0].color);
    EXPECT_NEAR(-2.0f, strip[0].position.x, 1e-5f);
}

TEST_F(LineRendererTest, AJobReadsThePointsItWasGivenWhileTheLineEditsACopy)
{
    UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    LineRenderer& line = MakeLine("shared", {Vector3f(0, 0, 5), Vector3f(1, 0, 5)}, true);
    const LinePoints* before = &line.GetPointList();
    // A reader elsewhere (as a job would be) holds the list: the edit goes to a copy.
    const_cast<LinePoints*>(before)->AddRef();
    line.SetPosition(0, Vector3f(7, 0, 5));
    // With a second reference on the list, SetPosition must not write into it: the line switches
    // to a new list, and the old one still holds (0, 0, 5).
    EXPECT_NE(before, &line.GetPointList());
    EXPECT_EQ(Vector3f(0, 0, 5), before->GetPoints()[0]);
    EXPECT_EQ(1, line.GetPointList().GetRefCount());
    // This gives up the test's hold on the old list, so before must not be read after it.
    const_cast<LinePoints*>(before)->Release();
    // After the camera's jobs finished, the list is the line's alone again.
    PrepareLines(camera, {&line});
    EXPECT_EQ(1, line.GetPointList().GetRefCount());
    const LinePoints* after = &line.GetPointList();
    line.SetPosition(1, Vector3f(2, 0, 5));
    // With a reference count of 1 nobody else can be reading, so the edit is made in place and the
    // list keeps its address.
    EXPECT_EQ(after, &line.GetPointList());
}
