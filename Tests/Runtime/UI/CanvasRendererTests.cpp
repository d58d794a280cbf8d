// The canvas renderer: each setter's dirty bits, the copy into the records step by step with
// the re-batch rule, contributions, the sub-mesh warning and the material-index error.
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "UITestSupport.h"

namespace
{
// One element on an overlay canvas, attached and already synced, so that a test starts with an
// empty dirty mask and sees just the bits its own calls set.
class CanvasRendererTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_Canvas = &MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
        m_Element = &MakeElement("element", &TransformOf(*m_Canvas));
        // Gives the element its record; without it the main slot has no index for the sync or
        // MainRecord to use.
        m_Canvas->RebuildHierarchy();
        Sync();
    }
    // The manager's copy, then the flags cleared as batching would.
    void Sync()
    {
        UI::GetCanvasManager()->SyncDirtyRenderers(*m_Canvas);
        // Cleared after the copy, because the copy itself can raise the batching flag. A test that
        // wants to see that flag calls SyncDirtyRenderers directly instead of this helper.
        m_Canvas->ClearCanvasFlags(kCanvasFlagBatchingDirty | kCanvasFlagHierarchyDirty);
    }
    // Looks the record up on every call, as a rebuild hands out record indices anew. The main slot
    // must be attached.
    CanvasElementRecord& MainRecord() { return m_Canvas->GetRecords()[m_Element->GetMainSlot().recordIndex]; }

    UI::Canvas* m_Canvas = nullptr;
    UI::CanvasRenderer* m_Element = nullptr;
};
}

// The rows run in order on one element and build on each other: "same material" relies on the row
// before it having set that material, "clip off" on "clip on". Moving a row can change the mask it
// should expect.
TEST_F(CanvasRendererTest, EachSetterMarksItsBits)
{
    Mesh& mesh = MakeMesh(2);
    Material& material = MakeMaterial();
    Texture2D& texture = MakeTexture(kTexFormatRGBA32);
    Texture2D& alpha8 = MakeTexture(kTexFormatAlpha8);
    struct SetterCase
    {
        const char* name;
        // One signature serves all rows; a row leaves the arguments it doesn't use unnamed.
        void (*apply)(UI::CanvasRenderer&, Mesh&, Material&, Texture2D&, Texture2D&);
        uint16_t mask;
    };
    // Every non-zero mask here contains 0x800 next to the bits of what changed. The clear row is
    // the mesh, colour and material masks together, 0x825 | 0x840 | 0x808 = 0x86d, plus 0x400,
    // which no other row sets. Setting the same material, texture, cull or clip again marks
    // nothing. The pop instruction marks no bits either, since it asks for a hierarchy rebuild
    // instead.
    const SetterCase cases[] = {
        {"mesh", [](UI::CanvasRenderer& r, Mesh& m, Material&, Texture2D&, Texture2D&) { r.SetMesh(&m); }, 0x825},
        {"colour", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetColor(ColorRGBAf(1, 1, 1, 1)); }, 0x840},
        {"material count", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetMaterialCount(2); }, 0x808},
        {"material", [](UI::CanvasRenderer& r, Mesh&, Material& m, Texture2D&, Texture2D&) { r.SetMaterial(&m, 0); }, 0x808},
        {"same material", [](UI::CanvasRenderer& r, Mesh&, Material& m, Texture2D&, Texture2D&) { r.SetMaterial(&m, 0); }, 0},
        {"pop count", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetPopMaterialCount(1); }, 0x808},
        {"texture", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D& t, Texture2D&) { r.SetTexture(&t); }, 0x808},
        {"same texture", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D& t, Texture2D&) { r.SetTexture(&t); }, 0},
        {"alpha8 texture", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D& a) { r.SetTexture(&a); }, 0x808},
        {"alpha texture", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D& t, Texture2D&) { r.SetAlphaTexture(&t); }, 0x808},
        {"same alpha texture", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D& t, Texture2D&) { r.SetAlphaTexture(&t); }, 0},
        {"cull", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetCull(true); }, 0xa00},
        {"same cull", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetCull(true); }, 0},
        {"clip on", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.EnableRectClipping(Rectf(0, 0, 5, 5)); }, 0x810},
        {"same clip", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.EnableRectClipping(Rectf(0, 0, 5, 5)); }, 0},
        {"clip off", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.DisableRectClipping(); }, 0x810},
        {"clip off again", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.DisableRectClipping(); }, 0},
        {"pop instruction", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.SetHasPopInstruction(true); }, 0},
        {"clear", [](UI::CanvasRenderer& r, Mesh&, Material&, Texture2D&, Texture2D&) { r.Clear(); }, 0xc6d},
    };
    for (const SetterCase& c : cases)
    {
        c.apply(*m_Element, mesh, material, texture, alpha8);
        EXPECT_EQ(m_Element->GetDirtyMask(), c.mask) << c.name;
        // The renderer is pending in the manager exactly when its mask is not zero, and counts
        // once.
        EXPECT_EQ(UI::GetCanvasManager()->GetDirtyRendererCount(*m_Canvas), c.mask != 0 ? 1u : 0u) << c.name;
        // Empties the mask and the pending list, so the next row's mask holds that row's bits
        // alone.
        Sync();
    }
}

TEST_F(CanvasRendererTest, AttachingMarksEverythingButTheClearedBit)
{
    m_Canvas->RebuildHierarchy();
    // 0xbff is 0xfff without 0x400, the bit that Clear adds. A rebuild thus asks for a full copy
    // into the record but doesn't pass for a Clear.
    EXPECT_EQ(m_Element->GetDirtyMask(), 0xbff);
    EXPECT_EQ(m_Element->AbsoluteDepth(), 0);
    EXPECT_TRUE(m_Element->GetMainSlot().IsAttached());
    // The pop slot is attached only for an element with a pop instruction.
    EXPECT_FALSE(m_Element->GetPopSlot().IsAttached());
}

TEST_F(CanvasRendererTest, AMaterialIndexPastTheCountIsRefused)
{
    Material& material = MakeMaterial();
    // A count of 1 allows index 0 alone, so index 1 below is the first one refused. The pop list
    // was never given a count, so there even index 0 is refused.
    m_Element->SetMaterialCount(1);
    // Drops the bits of SetMaterialCount; otherwise the zero mask below could not show that a
    // refused call marks nothing.
    Sync();
    m_Element->SetMaterial(&material, 1);
    m_Element->SetPopMaterial(&material, 0);
    EXPECT_EQ(std::count(m_Log.begin(), m_Log.end(), "Failed setting material. Index is out of bounds."), 2);
    EXPECT_EQ(m_Element->GetDirtyMask(), 0);
    // The refused call must not have landed in the valid slot either.
    EXPECT_EQ(m_Element->GetMaterialID(0), 0);
}

TEST_F(CanvasRendererTest, TenSubMeshesWithThreeMaterialsUseThreeAndWarnOnce)
{
    // Ten sub-meshes pass two limits: a record takes at most eight, and here three materials cut
    // that down to three.
    Mesh& mesh = MakeMesh(10);
    Material& material = MakeMaterial();
    m_Element->SetMesh(&mesh);
    m_Element->SetMaterialCount(3);
    for (int32_t i = 0; i < 3; ++i)
        m_Element->SetMaterial(&material, i);
    Sync();
    EXPECT_EQ(std::count(m_Log.begin(), m_Log.end(), "Mesh 'Quads' has more than the 8 submeshes. Extra submeshes will be ignored."), 1);
    // The smallest of the mesh's 10 sub-meshes, the limit of 8 and the 3 materials.
    EXPECT_EQ(MainRecord().subMeshCount, 3);
    EXPECT_EQ(MainRecord().materialIDs[2], material.GetInstanceID());
    // Entries past the used count stay 0, so a stale material cannot be taken for a used one.
    EXPECT_EQ(MainRecord().materialIDs[3], 0);
    EXPECT_EQ(MainRecord().meshData, &mesh.GetSharedMeshData());
    // Contributions count the first eight sub-meshes (k + 3 vertices, 3 (k + 1) indices each).
    EXPECT_EQ(m_Element->GetVertexContribution(), 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10);
    // 3 (1 + 2 + ... + 8) = 3 * 36 = 108. Neither contribution looks at the material count, so
    // both are larger than what the record's three sub-meshes would give.
    EXPECT_EQ(m_Element->GetIndexContribution(), 3 * 36);
    // The canvas has this one element, so its total is the element's 52 vertices.
    EXPECT_EQ(m_Canvas->GetVertexTotal(), 52);
}

// The record holds one reference on its mesh's data however often the same mesh syncs again;
// another mesh moves it, and clearing the mesh gives it back.
TEST_F(CanvasRendererTest, TheRecordHoldsOneReferenceOnItsMeshDataAcrossResyncs)
{
    Mesh& first = MakeMesh(2);
    Mesh& second = MakeMesh(3);
    const SharedMeshData& firstData = first.GetSharedMeshData();
    const SharedMeshData& secondData = second.GetSharedMeshData();
    // Baselines taken before the renderer sees either mesh; later counts are compared with these
    // because the meshes hold references of their own.
    const int32_t firstBefore = firstData.GetRefCount();
    const int32_t secondBefore = secondData.GetRefCount();
    m_Element->SetMesh(&first);
    Sync();
    EXPECT_EQ(MainRecord().meshData, &firstData);
    // The count with the mesh in use. The test takes what one sync adds, held - firstBefore, from
    // the first mesh and expects the same of the second.
    const int32_t held = firstData.GetRefCount();
    for (int32_t i = 0; i < 3; ++i)
    {
        // Every bit, the mesh ones included, so that each pass runs the whole copy. Taking a
        // reference without giving back the old one would raise the count by one per pass.
        m_Element->MarkDirty(0xfff);
        Sync();
        EXPECT_EQ(firstData.GetRefCount(), held) << "re-sync " << i;
        EXPECT_EQ(MainRecord().meshData, &firstData);
    }
    m_Element->SetMesh(&second);
    Sync();
    EXPECT_EQ(MainRecord().meshData, &secondData);
    // Moving to another mesh gives back all that was held on the first, not just the record's
    // pointer to it.
    EXPECT_EQ(firstData.GetRefCount(), firstBefore);
    EXPECT_EQ(secondData.GetRefCount(), secondBefore + (held - firstBefore));
    m_Element->SetMesh(nullptr);
    Sync();
    EXPECT_EQ(MainRecord().meshData, nullptr);
    // A null mesh must release as well; otherwise the data would outlive its last user.
    EXPECT_EQ(secondData.GetRefCount(), secondBefore);
}

TEST_F(CanvasRendererTest, CullingRemovesTheContributionAndAPopInstructionDoublesIt)
{
    Mesh& mesh = MakeMesh(2);
    m_Element->SetMesh(&mesh);
    Sync();
    // Two sub-meshes of k + 3 vertices and 3 (k + 1) indices: 3 + 4 = 7 and 3 + 6 = 9.
    EXPECT_EQ(m_Canvas->GetVertexTotal(), 7);
    EXPECT_EQ(m_Canvas->GetIndexTotal(), 9);
    m_Element->SetCull(true);
    Sync();
    EXPECT_EQ(m_Canvas->GetVertexTotal(), 0);
    EXPECT_EQ(MainRecord().cull, 1);
    m_Element->SetCull(false);
    m_Element->SetHasPopInstruction(true);
    // The pop content needs a record of its own, which only a rebuild can add. Checked before
    // Sync, which clears this flag.
    EXPECT_NE(m_Canvas->GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    // Must come before the sync: it attaches the pop slot and marks the element in full, so the
    // sync fills both records.
    m_Canvas->RebuildHierarchy();
    Sync();
    ASSERT_TRUE(m_Element->GetPopSlot().IsAttached());
    // The same mesh is counted once for each record, 2 * 7 vertices and 2 * 9 indices.
    EXPECT_EQ(m_Canvas->GetVertexTotal(), 14);
    EXPECT_EQ(m_Canvas->GetIndexTotal(), 18);
    // Both records carry the content; the pop one counts its own material list.
    CanvasElementRecord& pop = m_Canvas->GetRecords()[m_Element->GetPopSlot().recordIndex];
    EXPECT_EQ(pop.meshData, &mesh.GetSharedMeshData());
    // A record's order is its own index in the canvas, so the pop record does not repeat the main
    // one's.
    EXPECT_EQ(pop.order, m_Element->GetPopSlot().recordIndex);
}

// The batching flag is looked at straight after SyncDirtyRenderers and cleared by hand between the
// parts, so each part sees what its own copy raised.
TEST_F(CanvasRendererTest, TheCopyRebatchesUnlessOnlyMatrixBoundsOrClipMovedWithTheCanvas)
{
    // The same colour re-batches.
    m_Element->SetColor(ColorRGBAf(1, 1, 1, 1));
    Sync();
    m_Element->SetColor(ColorRGBAf(1, 1, 1, 1));
    // The colour setter does not compare with the old value, so an equal colour still marks the
    // renderer and costs a re-batch.
    UI::GetCanvasManager()->SyncDirtyRenderers(*m_Canvas);
    EXPECT_NE(m_Canvas->GetCanvasFlags() & kCanvasFlagBatchingDirty, 0);
    m_Canvas->ClearCanvasFlags(kCanvasFlagBatchingDirty);

    // The same texture does not even mark the renderer.
    Texture2D& texture = MakeTexture(kTexFormatRGBA32);
    m_Element->SetTexture(&texture);
    Sync();
    m_Element->SetTexture(&texture);
    // Nothing is pending at this point, so the call has no element to copy and leaves the flag
    // down.
    UI::GetCanvasManager()->SyncDirtyRenderers(*m_Canvas);
    EXPECT_EQ(m_Canvas->GetCanvasFlags() & kCanvasFlagBatchingDirty, 0);
    EXPECT_EQ(MainRecord().textureID, int32_t(texture.GetTextureID()));
    EXPECT_EQ(MainRecord().texelParams[2], 4.0f);
    EXPECT_EQ(MainRecord().texelParams[3], 2.0f);

    // A move of the canvas: the elements copy their matrices without asking for new batches.
    RectOf(*m_Canvas).SetLocalPosition(Vector3f(0, 0, 0));
    // 0.6 and 0.8 make a unit quaternion (0.36 + 0.64 = 1), a real turn about z.
    RectOf(*m_Canvas).SetRotation(Quaternionf(0, 0, 0.6f, 0.8f));
    // Three bits without 0x800. Elements that move together with their canvas keep their places
    // relative to it, so the existing batches still hold.
    EXPECT_EQ(m_Element->GetDirtyMask(), 0x013);
    // Cleared after the move, so that a flag found below could come only from the sync.
    m_Canvas->ClearCanvasFlags(kCanvasFlagBatchingDirty);
    UI::GetCanvasManager()->SyncDirtyRenderers(*m_Canvas);
    EXPECT_EQ(m_Canvas->GetCanvasFlags() & kCanvasFlagBatchingDirty, 0);
    // The bits are used up all the same: the records were copied, just without a re-batch.
    EXPECT_EQ(m_Element->GetDirtyMask(), 0);

    // A move of the element itself asks for them.
    RectOf(*m_Element).SetAnchoredPosition(Vector2f(3, 4));
    // The same three bits plus 0x800, the one that makes the copy ask for new batches. The element
    // has changed place among its neighbours, so overlaps may differ.
    EXPECT_EQ(m_Element->GetDirtyMask(), 0x813);
    UI::GetCanvasManager()->SyncDirtyRenderers(*m_Canvas);
    EXPECT_NE(m_Canvas->GetCanvasFlags() & kCanvasFlagBatchingDirty, 0);
}

// A group sits between the canvas and the element, so that one sync has both a translation and an
// inherited alpha to carry into the record.
TEST_F(CanvasRendererTest, TheRecordTakesTheMatrixBoundsAndInheritedAlpha)
{
    Mesh& mesh = MakeMesh(1);
    GameObject& groupObject = MakeGameObject("group", &TransformOf(*m_Canvas));
    auto& group = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(groupObject, UI::CanvasGroup::kClassID));
    TransformOf(*m_Element).SetParent(groupObject.GetTransform(), false);
    // The element now hangs below the group; the rebuild attaches it again from there before its
    // record is read.
    m_Canvas->RebuildHierarchy();
    m_Element->SetMesh(&mesh);
    RectOf(*m_Element).SetAnchoredPosition(Vector2f(10, 20));
    group.SetAlpha(0.5f);
    Sync();
    // Fetched after the last rebuild and sync, as the reference points into the canvas's record
    // list.
    const CanvasElementRecord& record = MainRecord();
    EXPECT_FLOAT_EQ(record.inheritedAlpha, 0.5f);
    // The root canvas's world-to-local times the element's local-to-world: a translation here.
    EXPECT_FLOAT_EQ(record.matrix.Get(0, 3), 10.0f);
    // Column 3 of the matrix is the translation, so the anchored position (10, 20) shows up
    // unchanged.
    EXPECT_FLOAT_EQ(record.matrix.Get(1, 3), 20.0f);
    // Mesh box (0..2, 0..0) moved by (10, 20).
    EXPECT_FLOAT_EQ(record.canvasBounds.min.x, 10.0f);
    EXPECT_FLOAT_EQ(record.canvasBounds.max.x, 12.0f);
    // Lane 2 of rectMin is the negated right edge, -(10 + 2) = -12. Lane 3 of rectMax is the
    // negated lower edge, -20.
    EXPECT_FLOAT_EQ(record.rect.rectMin[2], -12.0f);
    EXPECT_FLOAT_EQ(record.rect.rectMax[3], -20.0f);
    EXPECT_EQ(record.isFlat, 1);
    // The local box stays in mesh space, 0..2, while canvasBounds carries the move.
    EXPECT_FLOAT_EQ(record.localBounds.max.x, 2.0f);
}

TEST_F(CanvasRendererTest, AnInactiveElementKeepsItsBitsUnlessCleared)
{
    m_Element->SetColor(ColorRGBAf(0, 1, 0, 1));
    m_Element->GetGameObject().SetActive(false);
    // Called directly rather than through the manager, which takes no renderers of inactive
    // canvases. An inactive element returns from it with its bits still waiting for a later sync.
    m_Element->SyncToCanvas();
    EXPECT_EQ(m_Element->GetDirtyMask() & 0x040, 0x040);
    m_Element->Clear();
    // Clear is the exception: its 0x400 bit lets the copy run while the element is inactive, so
    // the old content does not linger in the record.
    m_Element->SyncToCanvas();
    EXPECT_EQ(m_Element->GetDirtyMask(), 0);
    EXPECT_EQ(MainRecord().color.g, 1.0f);
    // Red is what proves the reset: the colour set above was (0, 1, 0, 1), so green is 1 whether
    // Clear worked or not, and red is 1 only after it.
    EXPECT_EQ(MainRecord().color.r, 1.0f);
}
