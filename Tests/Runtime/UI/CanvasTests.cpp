// Canvases and canvas groups: defaults and stored forms, the fit to a display or a camera, the
// effective values read from the root or the sorting root, the setters' clamps and refusals,
// the hierarchy rebuild with its placeholders and depths, and group alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "UITestSupport.h"

namespace
{
using CanvasTest = UITest;

// One expected row of a type tree. The flags are those left after ExpectFields masks them, not the
// node's full value.
struct FieldCase
{
    const char* name;
    const char* type;
    uint32_t metaFlags;
};

// Notes every reference a remap visit passes and returns the ID unchanged, so the visited object
// keeps its references.
class CanvasReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID;
    }
    // In the order of the visit, which the test compares as well.
    std::vector<int32_t> seen;
};

// Compares the direct children of the root with the list, in order; nested fields are not entered.
void ExpectFields(const TypeTree& tree, const std::vector<FieldCase>& fields)
{
    size_t index = 0;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        // Guards the indexing below against a tree with more fields than the list. A failure
        // leaves this helper only, and the calling test goes on.
        ASSERT_LT(index, fields.size());
        EXPECT_STREQ(fields[index].name, field.GetName());
        EXPECT_STREQ(fields[index].type, field.GetTypeName()) << fields[index].name;
        // 0x4801 keeps the bits 0x4000, 0x0800 and 0x0001; a difference in any other flag goes
        // unnoticed.
        EXPECT_EQ(fields[index].metaFlags, field.GetNode().m_MetaFlag & 0x4801u) << fields[index].name;
    }
    // Catches the opposite case, a tree that ends before the list does.
    EXPECT_EQ(fields.size(), index);
}
}

TEST_F(CanvasTest, DefaultsAreAWorldSpaceCanvasOfScaleOne)
{
    UI::Canvas& canvas = MakeCanvas("c", nullptr, kCanvasRenderWorld);
    // Produced without a game object or any setter, so the getters show the values a canvas is
    // constructed with. The test owns it and deletes it below.
    UI::Canvas* fresh = static_cast<UI::Canvas*>(Object::Produce(UI::Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(fresh->GetOwnRenderMode(), kCanvasRenderWorld);
    EXPECT_EQ(fresh->GetPlaneDistance(), 100.0f);
    EXPECT_EQ(fresh->GetScaleFactor(), 1.0f);
    EXPECT_EQ(fresh->GetReferencePixelsPerUnit(), 100.0f);
    EXPECT_TRUE(fresh->GetReceivesEvents());
    EXPECT_FALSE(fresh->GetPixelPerfect());
    Object::DeleteLocked(fresh);
    // A canvas added by code gets its rect transform first.
    EXPECT_EQ(TransformOf(canvas).GetClassID(), UI::RectTransform::kClassID);
}

// Follows one canvas through its stored form: the type tree, the bytes written, a read with
// swapped byte order and a read guided by the tree. The reference visit, the canvas group and the
// renderer come after that.
TEST_F(CanvasTest, StoredFormsNameTheirFieldsInOrderAndRoundTrip)
{
    UI::Canvas& canvas = MakeCanvas("c", nullptr, kCanvasRenderCamera);
    // 12.5 and display 3 are chosen because they are not the defaults; a read that skipped the
    // fields would leave the plane distance at 100.
    canvas.SetPlaneDistance(12.5f);
    canvas.SetTargetDisplay(3);
    const TypeTree tree = BuildTypeTree(canvas);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    ExpectFields(tree, {{"m_GameObject", "PPtr<GameObject>", 0x0001},
                        {"m_Enabled", "UInt8", 0x4001},
                        {"m_RenderMode", "int", 0},
                        {"m_Camera", "PPtr<Camera>", 0x0800},
                        {"m_PlaneDistance", "float", 0},
                        {"m_PixelPerfect", "bool", 0},
                        {"m_ReceivesEvents", "bool", 0},
                        {"m_OverrideSorting", "bool", 0},
                        {"m_OverridePixelPerfect", "bool", 0},
                        {"m_SortingBucketNormalizedSize", "float", 0x4000},
                        {"m_SortingLayerID", "int", 0x0001},
                        {"m_SortingOrder", "SInt16", 0x0001},
                        {"m_TargetDisplay", "SInt8", 0x0001}});
    const std::vector<uint8_t> bytes = WriteObject(canvas);
    std::vector<uint8_t> swapped;
    // The tree gives the size of each field, which is what reversing the bytes needs, so this also
    // tests that the tree matches the written data.
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    UI::Canvas* read = static_cast<UI::Canvas*>(Object::Produce(UI::Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectSwapped(*read, swapped);
    EXPECT_EQ(read->GetOwnRenderMode(), kCanvasRenderCamera);
    EXPECT_EQ(read->GetPlaneDistance(), 12.5f);
    EXPECT_EQ(read->GetOwnTargetDisplay(), 3);
    Object::DeleteLocked(read);
    UI::Canvas* safe = static_cast<UI::Canvas*>(Object::Produce(UI::Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    // This read takes the tree along with the bytes and so goes by the stored layout. Here that is
    // the current layout, and the values must come out as in the direct read.
    SafeReadInto(*safe, tree, buffer);
    EXPECT_EQ(safe->GetPlaneDistance(), 12.5f);
    EXPECT_EQ(safe->GetOwnTargetDisplay(), 3);
    Object::DeleteLocked(safe);

    // The reference visit sees the owner, then the camera.
    Camera& camera = MakeCamera("camera");
    // Set only now, so that the visit has a camera ID to report; the bytes above were written
    // without one.
    canvas.SetCamera(&camera);
    CanvasReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    canvas.TransferRemapReferences(remap);
    EXPECT_EQ((std::vector<int32_t>{canvas.GetGameObject().GetInstanceID(), camera.GetInstanceID()}), recorder.seen);

    GameObject& groupObject = MakeGameObject("g", nullptr);
    auto& group = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(groupObject, UI::CanvasGroup::kClassID));
    // Alpha and interactable are moved away from their defaults, while BlocksRaycasts is left
    // alone and must come back as its default, true.
    group.SetAlpha(0.25f);
    group.SetInteractable(false);
    const TypeTree groupTree = BuildTypeTree(group);
    ExpectFields(groupTree, {{"m_GameObject", "PPtr<GameObject>", 0x0001},
                             {"m_Enabled", "UInt8", 0x4001},
                             {"m_Alpha", "float", 0},
                             {"m_Interactable", "bool", 0},
                             {"m_BlocksRaycasts", "bool", 0},
                             {"m_IgnoreParentGroups", "bool", 0x4000}});
    UI::CanvasGroup* readGroup = static_cast<UI::CanvasGroup*>(Object::Produce(UI::CanvasGroup::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObject(*readGroup, WriteObject(group));
    EXPECT_EQ(readGroup->GetAlpha(), 0.25f);
    EXPECT_FALSE(readGroup->GetInteractable());
    EXPECT_TRUE(readGroup->GetBlocksRaycasts());
    Object::DeleteLocked(readGroup);

    // The renderer stores the component base only.
    UI::CanvasRenderer& element = MakeElement("e", nullptr);
    // Mesh, colour and materials are not stored, so whoever uses a renderer has to set them again
    // after loading.
    ExpectFields(BuildTypeTree(element), {{"m_GameObject", "PPtr<GameObject>", 0x0001}});
}

// The position and rotation set by hand are there to be overwritten: an overlay's rect transform
// is driven by its display and scale factor.
TEST_F(CanvasTest, AnOverlayFitsItsDisplay)
{
    UI::Canvas& canvas = MakeCanvas("c", nullptr, kCanvasRenderOverlay);
    canvas.SetTargetDisplay(kUITestDisplay);
    RectOf(canvas).SetLocalPosition(Vector3f(1, 2, 3));
    RectOf(canvas).SetRotation(Quaternionf(0, 0, 0.6f, 0.8f));
    // The last change before the checks. The display is 1136 x 640, so a scale of 2 leaves a
    // canvas of 568 x 320 units.
    canvas.SetScaleFactor(2.0f);
    const UI::RectTransform& rect = RectOf(canvas);
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(568, 320));
    // The scale factor goes to x and y; z stays 1.
    ExpectVectorNearForUI(rect.GetLocalScale(), Vector3f(2, 2, 1));
    // The middle of the display in pixels, 1136 / 2 by 640 / 2. That it equals the size is a
    // coincidence of the scale being 2.
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(568, 320));
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetLocalPosition().z, 0.0f);
    // The turn set above is gone, as is the z of 3.
    EXPECT_EQ(rect.GetRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(canvas.GetRenderMode(), kCanvasRenderOverlay);

    // The overlay projection maps the canvas rectangle's corners onto the display's.
    const Matrix4x4f projection = canvas.GetOverlayProjection();
    const Rectf area = RectOf(canvas).GetRect();
    // The rectangle is in the canvas's own space, so the projection has to undo its pivot and size
    // to reach -1 and 1.
    ExpectVectorNearForUI(projection.MultiplyPoint3(Vector3f(area.x, area.y, 0)), Vector3f(-1, -1, 0));
    ExpectVectorNearForUI(projection.MultiplyPoint3(Vector3f(area.GetXMax(), area.GetYMax(), 0)), Vector3f(1, 1, 0));
}

TEST_F(CanvasTest, ACameraCanvasUsesThePlaneDistanceAndFieldOfView)
{
    Camera& camera = MakeCamera("camera");
    // The canvas takes its pixel size, 1136 x 640, from the camera's display.
    camera.SetTargetDisplay(kUITestDisplay);
    camera.SetFieldOfView(60.0f);
    TransformOf(camera).SetPosition(Vector3f(1, 2, 3));
    UI::Canvas& canvas = MakeCanvas("c", nullptr, kCanvasRenderCamera);
    canvas.SetCamera(&camera);
    EXPECT_EQ(canvas.GetRenderMode(), kCanvasRenderCamera);
    // Called by hand to have the fit follow the current state of the camera before the values are
    // read.
    canvas.UpdateCanvasRectTransform(true);
    // At the default plane distance of 100, a 60 degree camera sees a height of 2 * 100 *
    // tan(30°), about 115.47. Spread over 640 pixels, that makes one canvas unit about 0.1804
    // world units.
    const float unit = 200.0f * std::tan(30.0f * 3.14159265f / 180.0f) / 640.0f;
    EXPECT_NEAR(unit, 0.1804f, 1e-4f);
    ExpectVectorNearForUI(RectOf(canvas).GetLocalScale(), Vector3f(unit, unit, unit));
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(1136, 640));
    // Placed at the plane distance in front of the camera.
    ExpectVectorNearForUI(RectOf(canvas).GetPosition(), Vector3f(1, 2, 103));

    // An orthographic view is twice its size high, 2 * 5 = 10, at any distance, so the plane
    // distance drops out of the scale.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    canvas.UpdateCanvasRectTransform(false);
    ExpectVectorNearForUI(RectOf(canvas).GetLocalScale(), Vector3f(10.0f / 640.0f, 10.0f / 640.0f, 10.0f / 640.0f));

    // Without a live camera the canvas counts as an overlay.
    canvas.SetCamera(nullptr);
    // GetRenderMode gives the effective mode, which can differ from the stored one that
    // GetOwnRenderMode returns.
    EXPECT_EQ(canvas.GetRenderMode(), kCanvasRenderOverlay);
}

// Scale and pixels per unit belong to the root: setting them on a nested canvas changes the root,
// and reading them there returns the root's value.
TEST_F(CanvasTest, ScaleAndPixelsPerUnitClampAndIgnoreNaN)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    ASSERT_EQ(nested.GetParentCanvas(), &root);
    // Zero is raised to the floor of 0.0001, which keeps later divisions by the scale finite.
    nested.SetScaleFactor(0.0f);
    EXPECT_EQ(root.GetScaleFactor(), 0.0001f);
    EXPECT_EQ(nested.GetScaleFactor(), 0.0001f);
    // NaN is ignored and the earlier value kept. It needs its own check, because every ordering
    // comparison with NaN is false and a plain clamp may let it through.
    root.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(root.GetScaleFactor(), 0.0001f);
    root.SetReferencePixelsPerUnit(-5.0f);
    EXPECT_EQ(nested.GetReferencePixelsPerUnit(), 0.0001f);
}

TEST_F(CanvasTest, SortingIsReadFromTheSortingRootAndRefusedWhereItDoesNotApply)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    UI::CanvasManager& manager = *UI::GetCanvasManager();

    // A canvas without a parent has nothing to override, so the flag reads false afterwards.
    root.SetOverrideSorting(true);
    EXPECT_FALSE(root.GetOverrideSorting());
    root.SetSortingOrder(4);
    // Refused, since nested does not override: its own order stays 0 and the effective one is the
    // root's 4.
    nested.SetSortingOrder(9);
    EXPECT_EQ(nested.GetOwnSortingOrder(), 0);
    EXPECT_EQ(nested.GetSortingOrder(), 4);
    root.SetSortingLayerID(kUITestFrontLayerID);
    EXPECT_EQ(nested.GetSortingLayerID(), kUITestFrontLayerID);
    EXPECT_EQ(nested.GetSortingLayerIndex(), 1);
    // No layer has this ID. The canvas falls back to layer 0 rather than keeping the front layer
    // set before.
    root.SetSortingLayerID(12345);
    EXPECT_EQ(root.GetOwnSortingLayerID(), 0);

    // Overriding: the nested canvas is listed by the manager and sorts on its own.
    ASSERT_EQ(root.GetNestedCanvases().size(), 1u);
    // Moves nested from its parent's list to the manager's, as it now has to be sorted against the
    // root canvases.
    nested.SetOverrideSorting(true);
    EXPECT_TRUE(root.GetNestedCanvases().empty());
    // The render order is a position in the manager's list. A canvas that is not listed reports
    // the list's size, one past the last position, which is what the check after the override ends
    // relies on.
    EXPECT_LT(nested.GetRenderOrder(), int32_t(manager.GetCanvases().size()));
    // The same call as the refused one above, accepted now that nested is its own sorting root.
    nested.SetSortingOrder(9);
    EXPECT_EQ(nested.GetSortingOrder(), 9);
    nested.SetOverrideSorting(false);
    EXPECT_EQ(root.GetNestedCanvases().size(), 1u);
    EXPECT_EQ(nested.GetRenderOrder(), int32_t(manager.GetCanvases().size()));

    // A sorting-layer change on an overlay is ignored.
    UI::Canvas& overlay = MakeCanvas("overlay", nullptr, kCanvasRenderOverlay);
    overlay.SetSortingLayerID(kUITestFrontLayerID);
    EXPECT_EQ(overlay.GetOwnSortingLayerID(), 0);
}

TEST_F(CanvasTest, GroupsMultiplyUpToTheCanvasUnlessOneIgnoresItsParents)
{
    struct GroupCase
    {
        float outer;
        float inner;
        bool ignoreParents;
        bool outerEnabled;
        float expected;
    };
    // Both groups count in the first row, 0.5 * 0.5 = 0.25. Ignoring parents stops at the inner
    // 0.5, and a disabled outer group is passed over, which also gives 0.5. An outer alpha of 0
    // hides everything below it.
    const GroupCase cases[] = {
        {0.5f, 0.5f, false, true, 0.25f},
        {0.5f, 0.5f, true, true, 0.5f},
        {0.5f, 0.5f, false, false, 0.5f},
        {0.0f, 1.0f, false, true, 0.0f},
    };
    for (const GroupCase& c : cases)
    {
        // New objects for each case, so no group carries over from the row before.
        GameObject& outer = MakeGameObject("outer", nullptr);
        GameObject& inner = MakeGameObject("inner", outer.GetTransform());
        auto& outerGroup = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(outer, UI::CanvasGroup::kClassID));
        auto& innerGroup = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(inner, UI::CanvasGroup::kClassID));
        outerGroup.SetAlpha(c.outer);
        innerGroup.SetAlpha(c.inner);
        innerGroup.SetIgnoreParentGroups(c.ignoreParents);
        outerGroup.SetEnabled(c.outerEnabled);
        // A null stop lets the walk run to the top of the hierarchy, and a start value of 1
        // changes nothing.
        EXPECT_FLOAT_EQ(UI::ComputeCanvasGroupAlpha(inner.GetTransform(), nullptr, 1.0f), c.expected);
        // A stop before the outer group leaves it out; the start value multiplies unless ignored.
        EXPECT_FLOAT_EQ(UI::ComputeCanvasGroupAlpha(inner.GetTransform(), outer.GetTransform(), 0.5f), c.ignoreParents ? c.inner : c.inner * 0.5f);
    }
    // Alpha is kept in [0, 1].
    GameObject& clamped = MakeGameObject("clamped", nullptr);
    auto& group = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(clamped, UI::CanvasGroup::kClassID));
    // Out-of-range values are clamped, not refused: 3 is stored as 1 and -1 as 0.
    group.SetAlpha(3.0f);
    EXPECT_EQ(group.GetAlpha(), 1.0f);
    group.SetAlpha(-1.0f);
    EXPECT_EQ(group.GetAlpha(), 0.0f);
}

TEST_F(CanvasTest, ANestedCanvasTakesItsParentsGroupAlpha)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    auto& rootGroup = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(root.GetGameObject(), UI::CanvasGroup::kClassID));
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    auto& nestedGroup = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(nested.GetGameObject(), UI::CanvasGroup::kClassID));
    rootGroup.SetAlpha(0.5f);
    nestedGroup.SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(root.ComputeGroupAlpha(), 0.5f);
    // 0.5 * 0.4: the nested canvas's own group times what it gets from the root. The root's group
    // sits on the canvas object itself and still counts.
    EXPECT_FLOAT_EQ(nested.ComputeGroupAlpha(), 0.2f);
}

TEST_F(CanvasTest, TheRebuildAttachesInPreOrderAroundANestedPlaceholder)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::CanvasRenderer& first = MakeElement("first", &TransformOf(root));
    UI::CanvasRenderer& popper = MakeElement("popper", &TransformOf(root));
    UI::CanvasRenderer& insidePopper = MakeElement("insidePopper", &TransformOf(popper));
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    UI::CanvasRenderer& nestedA = MakeElement("nestedA", &TransformOf(nested));
    UI::CanvasRenderer& nestedB = MakeElement("nestedB", &TransformOf(nested));
    UI::CanvasRenderer& last = MakeElement("last", &TransformOf(root));
    // Gives popper a second record, placed after those of all its descendants, so its content can
    // be drawn once before them and once after.
    popper.SetHasPopInstruction(true);
    ASSERT_EQ(nested.GetParentCanvas(), &root);

    // Each canvas fills its own record list. The root sees nested as a single placeholder,
    // whatever nested holds.
    nested.RebuildHierarchy();
    root.RebuildHierarchy();
    // Records: first, popper, insidePopper, popper's pop, the placeholder, last.
    ASSERT_EQ(root.GetRecords().size(), 6u);
    EXPECT_EQ(first.GetMainSlot().recordIndex, 0);
    EXPECT_EQ(popper.GetMainSlot().recordIndex, 1);
    EXPECT_EQ(insidePopper.GetMainSlot().recordIndex, 2);
    EXPECT_EQ(popper.GetPopSlot().recordIndex, 3);
    EXPECT_EQ(root.GetRecords()[4].isNestedCanvas, 1);
    EXPECT_EQ(root.GetRecords()[4].order, 4);
    EXPECT_EQ(last.GetMainSlot().recordIndex, 5);
    EXPECT_EQ(nested.GetHierarchyOrder(), 0.0f);
    EXPECT_EQ(nestedA.GetCanvas(), &nested);
    // Index 0 again, because record indices start over in each canvas.
    EXPECT_EQ(nestedA.GetMainSlot().recordIndex, 0);

    // Depths in pre-order, the nested canvas's elements at its placeholder's place.
    EXPECT_EQ(first.AbsoluteDepth(), 0);
    EXPECT_EQ(popper.AbsoluteDepth(), 1);
    EXPECT_EQ(insidePopper.AbsoluteDepth(), 2);
    EXPECT_EQ(popper.GetPopSlot().absoluteDepth, 3);
    // Depths, unlike record indices, run through nested canvases. The placeholder is one record of
    // the root but covers two depths, 4 and 5, so last has record index 5 and depth 6.
    EXPECT_EQ(nestedA.AbsoluteDepth(), 4);
    EXPECT_EQ(nestedB.AbsoluteDepth(), 5);
    EXPECT_EQ(last.AbsoluteDepth(), 6);
    EXPECT_EQ(root.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    // A rebuild settles the hierarchy and passes the work on: the new records still have to be
    // batched.
    EXPECT_NE(root.GetCanvasFlags() & kCanvasFlagBatchingDirty, 0);

    // The placeholder spans the nested canvas's rectangle (100 x 100 about its pivot).
    const CanvasElementRecord& placeholder = root.GetRecords()[4];
    EXPECT_FLOAT_EQ(placeholder.localBounds.min.x, -50.0f);
    // Lane 0 of rectMax is the right edge. The nested canvas sits at the root's origin, so its
    // half width of 50 appears unshifted.
    EXPECT_FLOAT_EQ(placeholder.rect.rectMax[0], 50.0f);
    EXPECT_EQ(placeholder.isFlat, 1);
    // An inverted box, so canvasBounds is empty even though the encoded rect spans the nested
    // canvas. Code that needs the placeholder's extent has to read the rect.
    EXPECT_GT(placeholder.canvasBounds.min.x, placeholder.canvasBounds.max.x);
}

// The sorting orders are all equal, so the order in which the rebuild meets the canvases decides.
TEST_F(CanvasTest, NestedCanvasesSortBySortingOrderThenHierarchyOrder)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::Canvas& a = MakeCanvas("a", &TransformOf(root), kCanvasRenderWorld);
    // A canvas is met through its elements, so a and b need one each to get a hierarchy order.
    MakeElement("inA", &TransformOf(a));
    UI::Canvas& b = MakeCanvas("b", &TransformOf(root), kCanvasRenderWorld);
    MakeElement("inB", &TransformOf(b));
    // Without elements, c is never seen and sorts last.
    UI::Canvas& c = MakeCanvas("c", &TransformOf(root), kCanvasRenderWorld);
    root.RebuildHierarchy();
    ASSERT_EQ(root.GetNestedCanvases().size(), 3u);
    EXPECT_EQ(root.GetNestedCanvases()[0], &a);
    EXPECT_EQ(root.GetNestedCanvases()[1], &b);
    EXPECT_EQ(root.GetNestedCanvases()[2], &c);
    // -1 marks a canvas that was not met. It goes after 0 and 1, so the sort has to treat it
    // specially instead of comparing the plain numbers.
    EXPECT_EQ(c.GetHierarchyOrder(), -1.0f);
}

TEST_F(CanvasTest, TheDefaultMaterialsAreHiddenAndFallBackToTheErrorShader)
{
    Material* material = UI::Canvas::GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    // The second call returns the same object; the material is made once and shared.
    EXPECT_EQ(material, UI::Canvas::GetDefaultMaterial());
    EXPECT_STREQ(material->GetName(), "Default UI Material");
    EXPECT_EQ(material->GetHideFlags(), 61u);
    EXPECT_EQ(material->GetShader(), GetErrorShader());
    Material* etc1 = UI::Canvas::GetETC1SupportedMaterial();
    ASSERT_NE(etc1, nullptr);
    EXPECT_STREQ(etc1->GetName(), "ETC1 Supported UI Material");
    EXPECT_NE(etc1, material);
    // Kept until the engine's clean-up destroys every object; a destroyed one is made again.
    const int32_t first = material->GetInstanceID();
    DestroySingleObject(material);
    DestroySingleObject(etc1);
    Material* again = UI::Canvas::GetDefaultMaterial();
    ASSERT_NE(again, nullptr);
    // Compared by instance ID, because a new material may be placed at the address of the
    // destroyed one.
    EXPECT_NE(again->GetInstanceID(), first);
    DestroySingleObject(again);
}

TEST_F(CanvasTest, DisablingReleasesTheElementStoreAndDetachesTheRenderers)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderOverlay);
    UI::CanvasRenderer& element = MakeElement("element", &TransformOf(root));
    root.RebuildHierarchy();
    ASSERT_TRUE(element.GetMainSlot().IsAttached());
    // Disabling drops the records at once and detaches the renderers, so no slot is left with an
    // index into an emptied list.
    root.SetEnabled(false);
    EXPECT_FALSE(element.GetMainSlot().IsAttached());
    EXPECT_TRUE(root.GetRecords().empty());
    EXPECT_EQ(element.GetCanvas(), nullptr);
    // The list's size again stands for "not listed".
    EXPECT_EQ(root.GetRenderOrder(), int32_t(UI::GetCanvasManager()->GetCanvases().size()));
    root.SetEnabled(true);
    EXPECT_LT(root.GetRenderOrder(), int32_t(UI::GetCanvasManager()->GetCanvases().size()));
    // The records are gone, so the canvas cannot draw until a rebuild has attached its elements
    // again.
    EXPECT_NE(root.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
}

TEST_F(CanvasTest, ADeviceShutDownMakesEveryCanvasRebuild)
{
    UI::Canvas& first = MakeCanvas("first", nullptr, kCanvasRenderOverlay);
    UI::Canvas& second = MakeCanvas("second", nullptr, kCanvasRenderWorld);
    // Disabled on purpose: a canvas outside the manager's list must hear of the event too, or it
    // would be enabled later without the rebuild it needs.
    second.SetEnabled(false);
    for (UI::Canvas* canvas : {&first, &second})
        canvas->ClearCanvasFlags(kCanvasFlagBatchingDirty | kCanvasFlagHierarchyDirty);
    // Initialising alone must leave the flags down; this shows that the shutdown below is what
    // raises them.
    GetEngineCallbackRegistry().gfxDeviceEvent.Invoke(kGfxDeviceEventInitialize);
    EXPECT_EQ(first.GetCanvasFlags(), 0);
    GetEngineCallbackRegistry().gfxDeviceEvent.Invoke(kGfxDeviceEventShutdown);
    EXPECT_EQ(first.GetCanvasFlags(), kCanvasFlagBatchingDirty | kCanvasFlagHierarchyDirty);
    EXPECT_EQ(second.GetCanvasFlags(), kCanvasFlagBatchingDirty | kCanvasFlagHierarchyDirty);
}

// The bounds cover the canvas and those nested in it, and are kept until marked. SetBatchBounds
// does not mark them, so a caller has to follow it with MarkBoundsDirty for the change to be seen.
TEST_F(CanvasTest, HierarchicalBoundsMergeNestedCanvasesUntilMarked)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    root.SetBatchBounds(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 0)));
    nested.SetBatchBounds(MinMaxAABB(Vector3f(-5, 0, 0), Vector3f(0, 3, 0)));
    const MinMaxAABB merged = root.GetHierarchicalBounds();
    // Merged per axis: the lower x of -5 and the upper y of 3 come from nested, the upper x of 1
    // from the root.
    EXPECT_EQ(merged.min, Vector3f(-5, 0, 0));
    EXPECT_EQ(merged.max, Vector3f(1, 3, 0));
    // Cached until batching marks the canvas or one below it.
    nested.SetBatchBounds(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(9, 9, 0)));
    EXPECT_EQ(root.GetHierarchicalBounds().max, Vector3f(1, 3, 0));
    // Marking nested must reach the root, whose cached box is the one read next.
    nested.MarkBoundsDirty();
    EXPECT_EQ(root.GetHierarchicalBounds().max, Vector3f(9, 9, 0));
}

TEST_F(CanvasTest, ReparentingMovesCanvasesBetweenTheListsAndElementsBetweenCanvases)
{
    UI::Canvas& a = MakeCanvas("a", nullptr, kCanvasRenderWorld);
    UI::Canvas& b = MakeCanvas("b", nullptr, kCanvasRenderWorld);
    UI::CanvasRenderer& element = MakeElement("element", &TransformOf(a));
    a.RebuildHierarchy();
    b.RebuildHierarchy();
    UI::CanvasManager& manager = *UI::GetCanvasManager();
    // Kept as a number, so that the counts below show one canvas leaving the list and coming back.
    const int32_t listed = int32_t(manager.GetCanvases().size());
    EXPECT_EQ(element.GetCanvas(), &a);

    ASSERT_TRUE(TransformOf(b).SetParent(&TransformOf(a), true));
    EXPECT_EQ(b.GetParentCanvas(), &a);
    ASSERT_EQ(a.GetNestedCanvases().size(), 1u);
    // Under a parent, b is no longer in the manager's list and so reports the list's size as its
    // order.
    EXPECT_EQ(b.GetRenderOrder(), int32_t(manager.GetCanvases().size()));
    EXPECT_EQ(int32_t(manager.GetCanvases().size()), listed - 1);
    EXPECT_NE(b.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);

    // The element follows its nearest canvas; both hierarchies rebuild.
    a.ClearCanvasFlags(kCanvasFlagHierarchyDirty);
    ASSERT_TRUE(TransformOf(element).SetParent(&TransformOf(b), false));
    // GetCanvas changes with the reparenting itself; the slot moves to b only when b rebuilds, as
    // checked further down.
    EXPECT_EQ(element.GetCanvas(), &b);
    // The flag was cleared just before the move, so it can only come from a losing the element.
    EXPECT_NE(a.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    EXPECT_NE(b.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    b.RebuildHierarchy();
    a.RebuildHierarchy();
    EXPECT_EQ(element.GetMainSlot().canvas, &b);
    // The element's record is gone, and what remains is the placeholder for b.
    ASSERT_EQ(a.GetRecords().size(), 1u);
    EXPECT_EQ(a.GetRecords()[0].isNestedCanvas, 1);

    ASSERT_TRUE(TransformOf(b).SetParent(nullptr, true));
    EXPECT_EQ(b.GetParentCanvas(), nullptr);
    EXPECT_TRUE(a.GetNestedCanvases().empty());
    // Without a parent, b is a root canvas again and back in the list.
    EXPECT_EQ(int32_t(manager.GetCanvases().size()), listed);
}

// Three levels are needed to show that the value comes from the nearest canvas that overrides it,
// not straight from the root.
TEST_F(CanvasTest, PixelPerfectIsInheritedUnlessOverridden)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderOverlay);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    UI::Canvas& inner = MakeCanvas("inner", &TransformOf(nested), kCanvasRenderWorld);
    root.SetPixelPerfect(true);
    EXPECT_TRUE(inner.GetPixelPerfect());
    // Nested now answers with its own value, still false, and inner below it follows. The root
    // keeps its true.
    nested.SetOverridePixelPerfect(true);
    EXPECT_FALSE(inner.GetPixelPerfect());
    EXPECT_TRUE(root.GetPixelPerfect());
    // Nested canvases share the root's effective mode.
    EXPECT_EQ(inner.GetRenderMode(), kCanvasRenderOverlay);
    // The topmost canvas, not the direct parent, which is nested here.
    EXPECT_EQ(&inner.GetRootCanvas(), &root);
}
