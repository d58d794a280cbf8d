// TextMesh over hand-made glyphs: the stored form, the mesh it builds in local space (character
// size, offset z, anchor with alignment, one sub-mesh per material), setters that rebuild only on
// change, and the mesh renderer it feeds, also when the renderer comes later.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "TextTestSupport.h"

namespace
{
// MakeText builds a game object with an optional MeshRenderer and a TextMesh, whose mesh is then
// compared before and after a change. Setters such as SetText rebuild by themselves, while a test
// that writes a field directly must call ApplyToMesh. GetApplyCount shows how many rebuilds took
// place. The fixture records the game objects it makes and destroys them before the generator
// cache and the font go away.
class TextMeshTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeHandMadeFont());
        m_Font->m_PixelScale = 1.0f;
        TextMeshGeneratorCache::Flush();
    }
    void TearDown() override
    {
        // Text meshes go first, while the font and the cached generators they draw on still exist.
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        TextMeshGeneratorCache::Flush();
        FontTest::TearDown();
    }
    // A game object with a mesh renderer (when asked) and a text mesh in the test font.
    TextMesh& MakeText(const char* text, bool withRenderer = true)
    {
        GameObject* gameObject = CreateGameObject("Text");
        m_GameObjects.push_back(gameObject);
        // Added before the TextMesh, so the text already finds a renderer when it awakes.
        if (withRenderer)
            AddComponentByClassID(*gameObject, MeshRenderer::kClassID);
        TextMesh& mesh = *static_cast<TextMesh*>(AddComponentByClassID(*gameObject, TextMesh::kClassID));
        // Writing the field does not rebuild anything; the SetText call after it builds the mesh
        // with this font.
        mesh.m_Font = m_Font;
        mesh.SetText(text);
        return mesh;
    }
    // The buffer must be sized to the vertex count first, since GetVertices writes through a bare
    // pointer.
    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.GetVertices(positions.data());
        return positions;
    }

    std::vector<GameObject*> m_GameObjects;
};

// Renaming, reordering or retyping a stored field breaks this test, as it would break reading data
// stored in the old form.
TEST_F(TextMeshTest, TheStoredFormNamesItsFieldsInOrderAndRoundTrips)
{
    TextMesh* text = NewObject<TextMesh>();
    text->m_Text = "abc";
    text->m_OffsetZ = 1.5f;
    text->m_Anchor = 4;
    text->m_Alignment = 2;
    text->m_FontSize = 20;
    text->m_RichText = false;
    text->m_Color = ColorRGBA32(1, 2, 3, 4);
    const TypeTree tree = BuildTypeTree(*text);
    EXPECT_EQ(3, tree.Root().GetNode().m_Version);
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"m_GameObject", "PPtr<GameObject>"}, {"m_Text", "string"},         {"m_OffsetZ", "float"},
        {"m_CharacterSize", "float"},         {"m_LineSpacing", "float"},   {"m_Anchor", "SInt16"},
        {"m_Alignment", "SInt16"},            {"m_TabSize", "float"},       {"m_FontSize", "int"},
        {"m_FontStyle", "int"},               {"m_RichText", "bool"},       {"m_Font", "PPtr<Font>"},
        {"m_Color", "ColorRGBA"}};
    size_t index = 0;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        // Stops before indexing past the list if the tree has more fields than expected. The count
        // check after the loop catches a tree with fewer.
        ASSERT_LT(index, fields.size());
        EXPECT_STREQ(fields[index].first, field.GetName());
        EXPECT_STREQ(fields[index].second, field.GetTypeName());
    }
    EXPECT_EQ(fields.size(), index);
    // The colour carries a version of its own, separate from the text mesh's 3.
    EXPECT_EQ(2, tree.Root().FindChildByName("m_Color").GetNode().m_Version);

    const std::vector<uint8_t> bytes = WriteObject(*text);
    std::vector<uint8_t> swapped;
    // The swapped bytes are not looked at. The point is that the tree can be walked over the
    // written bytes, so description and data agree.
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    TextMesh* read = NewObject<TextMesh>();
    ReadObject(*read, bytes);
    EXPECT_EQ("abc", read->m_Text);
    EXPECT_EQ(1.5f, read->m_OffsetZ);
    EXPECT_EQ(4, read->m_Anchor);
    EXPECT_EQ(2, read->m_Alignment);
    EXPECT_EQ(20, read->m_FontSize);
    EXPECT_FALSE(read->m_RichText);
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read->m_Color);
}

TEST_F(TextMeshTest, CharacterSizeScalesPositionsAndBoundsAndOffsetZMovesEveryVertex)
{
    TextMesh& text = MakeText("ab\ncd");
    // A copy, because ApplyToMesh changes the mesh that the text owns.
    const std::vector<Vector3f> unit = Positions(*text.GetMesh());
    const AABB unitBounds = text.GetMesh()->GetLocalAABB();
    ASSERT_FALSE(unit.empty());
    // The field has no effect until ApplyToMesh runs.
    text.m_CharacterSize = 2.0f;
    text.ApplyToMesh();
    const std::vector<Vector3f> doubled = Positions(*text.GetMesh());
    ASSERT_EQ(unit.size(), doubled.size());
    for (size_t i = 0; i < unit.size(); ++i)
    {
        EXPECT_FLOAT_EQ(unit[i].x * 2.0f, doubled[i].x) << i;
        EXPECT_FLOAT_EQ(unit[i].y * 2.0f, doubled[i].y) << i;
    }
    const AABB doubledBounds = text.GetMesh()->GetLocalAABB();
    // Scaling is about the origin, so the centre of the bounds doubles along with the extent.
    EXPECT_FLOAT_EQ(unitBounds.m_Center.x * 2.0f, doubledBounds.m_Center.x);
    EXPECT_FLOAT_EQ(unitBounds.m_Center.y * 2.0f, doubledBounds.m_Center.y);
    EXPECT_FLOAT_EQ(unitBounds.m_Extent.x * 2.0f, doubledBounds.m_Extent.x);
    EXPECT_FLOAT_EQ(unitBounds.m_Extent.y * 2.0f, doubledBounds.m_Extent.y);

    text.m_OffsetZ = 1.0f;
    text.ApplyToMesh();
    // The character size is still 2 here, so a z of exactly 1 shows that the offset is not scaled
    // by it.
    for (const Vector3f& position : Positions(*text.GetMesh()))
        EXPECT_EQ(1.0f, position.z);
}

// The two lines differ in length, so alignment moves the short one inside the block. The anchor
// must place the block as a whole, whatever that movement is.
TEST_F(TextMeshTest, AnchorsPlaceTheBlockAroundTheOriginWhateverTheAlignment)
{
    TextMesh& text = MakeText("abcd\nab");
    // Upper left: the text hangs below and right of the origin (y up).
    const AABB upperLeft = text.GetMesh()->GetLocalAABB();
    // Centre minus extent is the left edge, and centre plus extent is the top because y points up.
    // Both touch the origin.
    EXPECT_NEAR(0.0f, upperLeft.m_Center.x - upperLeft.m_Extent.x, 1e-4f);
    EXPECT_NEAR(0.0f, upperLeft.m_Center.y + upperLeft.m_Extent.y, 1e-4f);
    for (int16_t alignment : {int16_t(0), int16_t(1), int16_t(2)})
    {
        text.m_Anchor = 4;
        text.SetAlignment(alignment);
        // SetAlignment does nothing when the value is unchanged, as in the first pass with 0, so
        // the directly written anchor needs this explicit rebuild.
        text.ApplyToMesh();
        const AABB centred = text.GetMesh()->GetLocalAABB();
        EXPECT_NEAR(0.0f, centred.m_Center.x, 1e-4f) << alignment;
        EXPECT_NEAR(0.0f, centred.m_Center.y, 1e-4f) << alignment;
    }
}

// Setting the current text, alignment or font must leave the count alone. Each real change then
// adds exactly one rebuild.
TEST_F(TextMeshTest, SettersRebuildOnlyOnChange)
{
    TextMesh& text = MakeText("same");
    const int32_t applied = text.GetApplyCount();
    text.SetText("same");
    text.SetAlignment(0);
    text.SetFont(m_Font->GetInstanceID());
    EXPECT_EQ(applied, text.GetApplyCount());
    text.SetText("other");
    EXPECT_EQ(applied + 1, text.GetApplyCount());
    text.SetAlignment(2);
    EXPECT_EQ(applied + 2, text.GetApplyCount());
    // "other" has five letters, and the implicit line break adds a sixth quad of four vertices.
    EXPECT_EQ(4u * 6u, text.GetMesh()->GetVertexCount());
}

// With markup off the tag is ordinary text, so all its characters are drawn in the first material
// and the second sub-mesh disappears.
TEST_F(TextMeshTest, QuadsOfMaterialOneMakeASecondSubMesh)
{
    TextMesh& text = MakeText("<quad material=1>ab");
    EXPECT_EQ(2u, text.GetMesh()->GetSubMeshCount());
    text.m_RichText = false;
    text.ApplyToMesh();
    EXPECT_EQ(1u, text.GetMesh()->GetSubMeshCount());
}

// SetupMeshRenderer fills slot 0 with the font's material only if that slot exists and is empty.
// It neither adds a slot nor replaces a material that was chosen by hand.
TEST_F(TextMeshTest, TheRendererGetsTheMeshAndAnEmptyFirstSlotTheFontMaterial)
{
    Material* fontMaterial = NewObject<Material>();
    m_Font->m_DefaultMaterial = fontMaterial;
    TextMesh& text = MakeText("ab");
    MeshRenderer* renderer = static_cast<MeshRenderer*>(text.GetGameObject().QueryComponentByClassID(MeshRenderer::kClassID));
    ASSERT_NE(nullptr, renderer);
    // The renderer refers to the mesh by instance ID. The rebuild in SetText keeps that ID, so the
    // link made earlier still holds.
    EXPECT_EQ(text.GetMesh()->GetInstanceID(), renderer->GetSharedMeshID());
    ASSERT_EQ(1, renderer->GetMaterialCount());
    // At awake the text had no font of its own and there is no built-in one.
    EXPECT_EQ(0, renderer->GetMaterialID(0));
    text.SetupMeshRenderer();
    EXPECT_EQ(fontMaterial->GetInstanceID(), renderer->GetMaterialID(0));
    // No material slot: left without a material.
    renderer->SetMaterialCount(0);
    text.SetupMeshRenderer();
    EXPECT_EQ(0, renderer->GetMaterialCount());
    renderer->SetMaterialCount(1);
    // A material already there stays.
    Material* own = NewObject<Material>();
    renderer->SetMaterial(0, own->GetInstanceID());
    text.SetupMeshRenderer();
    EXPECT_EQ(own->GetInstanceID(), renderer->GetMaterialID(0));
}

// Nothing here calls SetupMeshRenderer; adding the component alone must hand the mesh over.
TEST_F(TextMeshTest, ARendererAddedLaterIsAttachedByTheAddComponentMessage)
{
    TextMesh& text = MakeText("ab", false);
    GameObject& gameObject = text.GetGameObject();
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(gameObject, MeshRenderer::kClassID));
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(text.GetMesh()->GetInstanceID(), renderer->GetSharedMeshID());
}

// The text is unchanged, so a setter would skip the rebuild. A font rebuild must not, and counts
// once for each text mesh.
TEST_F(TextMeshTest, AFontRebuildReappliesEveryTextMesh)
{
    TextMesh& text = MakeText("ab");
    const int32_t applied = text.GetApplyCount();
    RebuildAllTextMeshes();
    EXPECT_EQ(applied + 1, text.GetApplyCount());
}
}
