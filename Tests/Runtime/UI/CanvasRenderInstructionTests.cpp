// The instruction fill batching calls per record and sub-mesh, and the rectangle encodings.
#include <gtest/gtest.h>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasRenderInstruction.h"
#include "UITestSupport.h"

namespace
{
// The record comes back holding a counted reference on the mesh data, so a test ends by calling
// ReleaseMeshData on it. Each test then bends this one drawable record to the case it needs.
class CanvasRenderInstructionTest : public UITest
{
protected:
    // A record of a live material, a mesh with one sub-mesh and a 10 x 10 box at the origin.
    CanvasElementRecord MakeRecord()
    {
        Mesh& mesh = MakeMesh(1);
        CanvasElementRecord record;
        // GetSharedMeshData hands out a const reference while the setter takes a mutable pointer,
        // hence the cast.
        record.SetMeshData(const_cast<SharedMeshData*>(&mesh.GetSharedMeshData()));
        record.subMeshes[0] = mesh.GetSubMesh(0);
        record.subMeshCount = 1;
        record.materialIDs[0] = MakeMaterial().GetInstanceID();
        record.localBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(10, 10, 0));
        // Has to follow the localBounds assignment, as the canvas-space box is worked out from the
        // local one. With the matrix a new record starts with, the 10 x 10 box stays where it is.
        record.UpdateCanvasBounds();
        return record;
    }
};

MinMaxAABB Box(float minX, float minY, float maxX, float maxY)
{
    return MinMaxAABB(Vector3f(minX, minY, 0), Vector3f(maxX, maxY, 0));
}
}

TEST_F(CanvasRenderInstructionTest, ActiveOnlyWithGeometryColourAlphaAndALiveMaterial)
{
    struct ActiveCase
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(CanvasElementRecord&);
        bool screenSpace;
        bool active;
    };
    // Each row changes one thing about a drawn record, so a failure points at one condition. The
    // box is tested in screen space alone, and both extents must be zero to drop it: Box(5, 5, 5,
    // 5) is refused, Box(5, 0, 5, 10) still has a height of 10 and stays. A nested canvas's
    // placeholder is active even with colour alpha 0.
    const ActiveCase cases[] = {
        {"drawn", [](CanvasElementRecord&) {}, true, true},
        {"colour alpha 0", [](CanvasElementRecord& r) { r.color.a = 0.0f; }, true, false},
        {"group alpha 0", [](CanvasElementRecord& r) { r.inheritedAlpha = 0.0f; }, true, false},
        {"culled", [](CanvasElementRecord& r) { r.cull = 1; }, true, false},
        {"no material", [](CanvasElementRecord& r) { r.materialIDs[0] = 0; }, true, false},
        {"dead material", [](CanvasElementRecord& r) { r.materialIDs[0] = 999999; }, true, false},
        {"no mesh", [](CanvasElementRecord& r) { r.ReleaseMeshData(); }, true, false},
        {"empty box in screen space", [](CanvasElementRecord& r) { r.canvasBounds = Box(5, 5, 5, 5); }, true, false},
        {"empty box in world space", [](CanvasElementRecord& r) { r.canvasBounds = Box(5, 5, 5, 5); }, false, true},
        {"zero width, height kept", [](CanvasElementRecord& r) { r.canvasBounds = Box(5, 0, 5, 10); }, true, true},
        {"placeholder", [](CanvasElementRecord& r) { r.isNestedCanvas = 1; r.color.a = 0.0f; }, true, true},
    };
    for (const ActiveCase& c : cases)
    {
        // A new record for each row, since the change is written into it.
        CanvasElementRecord record = MakeRecord();
        c.change(record);
        CanvasRenderInstruction instruction;
        FillCanvasRenderInstruction(record, 0, c.screenSpace, instruction);
        EXPECT_EQ(instruction.active != 0, c.active) << c.name;
        // An inactive instruction holds no mesh reference.
        EXPECT_EQ(instruction.meshData != nullptr, c.active && record.meshData != nullptr) << c.name;
        // Called for inactive instructions too, which hold no mesh. The record's own reference is
        // separate and is given back on the next line; in the "no mesh" row that is a second
        // release of an already empty record.
        ReleaseCanvasRenderInstruction(instruction);
        record.ReleaseMeshData();
    }
}

TEST_F(CanvasRenderInstructionTest, CopiesTheRecordAndTheUsedSubMesh)
{
    CanvasElementRecord record = MakeRecord();
    record.order = 7;
    record.textureID = 3;
    record.color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    // Taken as a baseline because the mesh and the record already hold references; the test looks
    // at the difference, one more while the instruction lives.
    const int32_t references = record.meshData->GetRefCount();
    CanvasRenderInstruction instruction;
    FillCanvasRenderInstruction(record, 0, true, instruction);
    EXPECT_EQ(record.meshData->GetRefCount(), references + 1);
    EXPECT_EQ(instruction.materialID, record.materialIDs[0]);
    EXPECT_EQ(instruction.order, 7);
    EXPECT_EQ(instruction.textureID, 3);
    // Sub-mesh 0 of a test mesh has 3 vertices and 3 indices.
    EXPECT_EQ(instruction.indexCount, 3u);
    EXPECT_EQ(instruction.vertexCount, 3u);
    EXPECT_EQ(instruction.color.b, 0.3f);
    EXPECT_EQ(instruction.bounds.max.x, 10.0f);
    ReleaseCanvasRenderInstruction(instruction);
    EXPECT_EQ(record.meshData->GetRefCount(), references);

    // Past the used count: no material, empty ranges, so nothing to draw.
    FillCanvasRenderInstruction(record, 1, true, instruction);
    // Index 1 is past subMeshCount, which is 1, although the record itself is drawable.
    EXPECT_EQ(instruction.materialID, 0);
    EXPECT_EQ(instruction.indexCount, 0u);
    EXPECT_EQ(instruction.active, 0);
    // An inverted box, min above max, stands for "no bounds"; a zero box would wrongly place a
    // point at the origin.
    EXPECT_GT(instruction.subMeshBounds.min.x, instruction.subMeshBounds.max.x);
    // No instruction release is needed before this, as the inactive instruction took no mesh
    // reference.
    record.ReleaseMeshData();
}

TEST(CanvasRectEncoding, OverlapIsStrictAndTouchingIsNot)
{
    struct OverlapCase
    {
        MinMaxAABB a;
        MinMaxAABB b;
        bool overlap;
    };
    // The second and third rows share just an edge, x = 10 and y = 10, and must not count as
    // overlapping. The fifth reaches only 0.5 into the first box and does.
    const OverlapCase cases[] = {
        {Box(0, 0, 10, 10), Box(5, 5, 15, 15), true},
        {Box(0, 0, 10, 10), Box(10, 0, 20, 10), false},
        {Box(0, 0, 10, 10), Box(0, 10, 10, 20), false},
        {Box(0, 0, 10, 10), Box(2, 2, 3, 3), true},
        {Box(0, 0, 10, 10), Box(-5, -5, 0.5f, 20), true},
        {Box(0, 0, 10, 10), Box(11, 11, 12, 12), false},
    };
    for (const OverlapCase& c : cases)
    {
        const CanvasRectEncoding a = EncodeCanvasRect(c.a);
        const CanvasRectEncoding b = EncodeCanvasRect(c.b);
        EXPECT_EQ(CanvasRectsOverlap(a, b), c.overlap);
        // Asked both ways round, since one side is read through its rectMin and the other through
        // its rectMax, and the answer must not depend on which is which.
        EXPECT_EQ(CanvasRectsOverlap(b, a), c.overlap);
    }
    // The upper two lanes hold the opposite edges negated, so Box(1, 2, 3, 4) gives rectMin {1, 2,
    // -3, -4} and rectMax {3, 4, -1, -2}. Overlap is then one strict test in all four lanes,
    // a.rectMin < b.rectMax. For boxes touching at x = 10, lane 2 compares -10 < -10 and fails.
    const CanvasRectEncoding encoded = EncodeCanvasRect(Box(1, 2, 3, 4));
    const float rectMin[4] = {1, 2, -3, -4};
    const float rectMax[4] = {3, 4, -1, -2};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(encoded.rectMin[i], rectMin[i]);
        EXPECT_EQ(encoded.rectMax[i], rectMax[i]);
    }
}
