// Rect transforms: the layout maths against hand tables, the approximate-equality threshold,
// size notifications bottom-up, local-position writes moving the anchored position, the
// reparent save and restore, reset and the stored form.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "TransformTestSupport.h"

namespace
{
void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// Counts exact matches of a whole journal entry, written as the object's name, a colon and the
// event.
size_t CountEntries(const std::string& entry)
{
    size_t count = 0;
    for (const std::string& logged : Journal())
        count += logged == entry ? 1 : 0;
    return count;
}

// One row of layout inputs with its results. The rectangle is relative to the element's own pivot,
// so its corner is minus pivot times size; the local position is where that pivot lies in the
// parent. In the last row the anchors span 50 x 50 and the size delta takes off 10, giving 40 x 40
// with its corner at (-40, -40). The pivot's anchor point is the parent's corner (50, 50), and the
// anchored position of -5 moves it to (45, 45).
struct LayoutCase
{
    Vector2f anchorMin;
    Vector2f anchorMax;
    Vector2f anchoredPosition;
    Vector2f sizeDelta;
    Vector2f pivot;
    Rectf rect;
    Vector2f localPosition;
};

// Under a parent whose rectangle is (-50, -50, 100, 100), computed by hand.
const LayoutCase kLayoutCases[] = {
    // Stretched over the parent.
    {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {-50, -50, 100, 100}, {0, 0}},
    // A centred 100 x 100 box.
    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}, {-50, -50, 100, 100}, {0, 0}},
    // Anchored at the lower-left corner with the pivot there, moved by (10, 20).
    {{0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0}, {0, 0, 30, 40}, {-40, -30}},
    // Stretched horizontally, 20 high at the top, pivot at the top middle.
    {{0, 1}, {1, 1}, {0, 0}, {-10, 20}, {0.5f, 1}, {-45, -20, 90, 20}, {0, 50}},
    // Upper-right quarter, pivot (1, 1), inset by the size delta.
    {{0.5f, 0.5f}, {1, 1}, {-5, -5}, {-10, -10}, {1, 1}, {-40, -40, 40, 40}, {45, 45}},
};
}

TEST(RectTransform, DefaultsAndResetKeepTheCachedRectangle)
{
    UI::RectTransform& rect = MakeRectTransform("r");
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100, 100));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetClassID(), 224);
    EXPECT_TRUE(rect.IsDerivedFromClassID(Transform::kClassID));
    ExpectRect(rect.GetRect(), Rectf(-50, -50, 100, 100));

    rect.SetSizeDelta(Vector2f(10, 20));
    rect.SetPivot(Vector2f(0, 0));
    rect.Reset();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100, 100));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    // The cached rectangle is left as it was.
    EXPECT_FALSE(rect.IsRectDirty());
    // Still the rectangle from before Reset: size (10, 20) with the pivot at its lower-left
    // corner, although the getters already return the defaults.
    ExpectRect(rect.GetRect(), Rectf(0, 0, 10, 20));
    DestroyTree(rect);
}

TEST(RectTransform, LaysOutInsideTheParentRectangle)
{
    UI::RectTransform& parent = MakeRectTransform("parent");
    ExpectRect(parent.GetRect(), Rectf(-50, -50, 100, 100));
    for (const LayoutCase& c : kLayoutCases)
    {
        UI::RectTransform& child = MakeRectTransform("child", &parent);
        // Sets a depth of 7 that the layout has to leave alone, as it writes just x and y. The
        // anchored position this write also changes is replaced by SetAnchoredPosition below.
        child.SetLocalPosition(Vector3f(0, 0, 7));
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetAnchoredPosition(c.anchoredPosition);
        child.SetSizeDelta(c.sizeDelta);
        child.SetPivot(c.pivot);
        ExpectRect(child.GetRect(), c.rect);
        ExpectVectorNear(child.GetLocalPosition(), Vector3f(c.localPosition.x, c.localPosition.y, 7));
        // Each case gets a new child, so no layout value carries over from the row before.
        DestroyTree(child);
    }
    DestroyTree(parent);
}

TEST(RectTransform, APlainTransformParentCountsAsAnEmptyRectangle)
{
    Transform& parent = MakeTransform("plain");
    UI::RectTransform& child = MakeRectTransform("child", &parent);
    // With both anchors at the same point the span is zero whatever the parent is, so the size is
    // the default size delta of 100 x 100.
    ExpectRect(child.GetRect(), Rectf(-50, -50, 100, 100));
    child.SetAnchorMin(Vector2f(0, 0));
    child.SetAnchorMax(Vector2f(1, 1));
    // Anchors then only add the size delta.
    ExpectRect(child.GetRect(), Rectf(-50, -50, 100, 100));
    ExpectVectorNear(child.GetLocalPosition(), Vector3f(0, 0, 0));
    DestroyTree(parent);
}

TEST(RectTransform, ChangesBelowTheThresholdAreIgnored)
{
    struct ThresholdCase
    {
        float delta;
        bool stored;
    };
    const ThresholdCase cases[] = {{5e-5f, false}, {7.9e-5f, false}, {1e-4f, true}, {-1e-4f, true}};
    // Each delta is applied twice: to a size near 1 and to an anchor at 0.5. A change too small to
    // count has to leave the stored value exactly as it was and send no notification; one of 1e-4
    // in either direction is stored and notifies once.
    for (const ThresholdCase& c : cases)
    {
        UI::RectTransform& rect = MakeRectTransform("r");
        rect.GetRect();
        Journal().clear();
        rect.SetSizeDelta(Vector2f(1.0f + c.delta, 1.0f));
        // The first change from (100, 100) is always large.
        Journal().clear();
        // Read back rather than assumed, so the next write differs from the stored size by the
        // delta alone.
        const Vector2f before = rect.GetSizeDelta();
        rect.SetSizeDelta(Vector2f(before.x + c.delta, before.y));
        EXPECT_EQ(rect.GetSizeDelta() != before, c.stored) << c.delta;
        EXPECT_EQ(CountEntries("r:OnRectTransformDimensionsChange"), c.stored ? 1u : 0u) << c.delta;

        // The notifications have been counted by now, so those from this anchor change do not
        // disturb the result.
        rect.SetAnchorMin(Vector2f(0.5f + c.delta, 0.5f));
        EXPECT_EQ(rect.GetAnchorMin() != Vector2f(0.5f, 0.5f), c.stored) << c.delta;
        DestroyTree(rect);
    }
    // Large values compare relatively: 1e-6 of 1000 is 1e-3.
    EXPECT_TRUE(CompareApproximatelyVector2(Vector2f(1000.0f, 0), Vector2f(1000.0009f, 0)));
    // The gap of 0.002 exceeds the tolerance of 0.001 at this size, while the 0.0009 above stays
    // within it.
    EXPECT_FALSE(CompareApproximatelyVector2(Vector2f(1000.0f, 0), Vector2f(1000.002f, 0)));
}

TEST(RectTransform, SizeNotificationsArriveBottomUpAndSkipPlainTransforms)
{
    UI::RectTransform& root = MakeRectTransform("root");
    UI::RectTransform& child = MakeRectTransform("child", &root);
    UI::RectTransform& grandchild = MakeRectTransform("grandchild", &child);
    // Journaled although it has no rectangle, so a notification that wrongly reached it would show
    // in the list.
    Transform& plain = MakeJournaledTransform("plain", &root);
    UI::RectTransform& underPlain = MakeRectTransform("underPlain", &plain);
    // Full stretch with no size delta makes each rectangle exactly as large as its parent's, so a
    // resize of the root carries down the chain.
    for (UI::RectTransform* stretched : {&child, &grandchild, &underPlain})
    {
        stretched->SetAnchorMin(Vector2f(0, 0));
        stretched->SetAnchorMax(Vector2f(1, 1));
        stretched->SetSizeDelta(Vector2f(0, 0));
    }
    // Drops the notifications caused by the setup, leaving those of the one resize.
    Journal().clear();
    root.SetSizeDelta(Vector2f(200, 100));
    std::vector<std::string> sizes;
    for (const std::string& entry : Journal())
        if (entry.find("OnRectTransformDimensionsChange") != std::string::npos)
            sizes.push_back(entry);
    // The order matters as well as the contents: the deepest element comes first and the resized
    // root last. The element under the plain transform is absent, because its parent counts as an
    // empty rectangle and its size stays zero.
    EXPECT_EQ(sizes, (std::vector<std::string>{"grandchild:OnRectTransformDimensionsChange", "child:OnRectTransformDimensionsChange",
                                               "root:OnRectTransformDimensionsChange"}));
    ExpectRect(grandchild.GetRect(), Rectf(-100, -50, 200, 100));
    ExpectRect(underPlain.GetRect(), Rectf(0, 0, 0, 0));
    DestroyTree(root);
}

TEST(RectTransform, ALocalPositionWriteMovesTheAnchoredPosition)
{
    UI::RectTransform& parent = MakeRectTransform("parent");
    UI::RectTransform& child = MakeRectTransform("child", &parent);
    child.SetAnchoredPosition(Vector2f(5, 5));
    // Both anchors are at the parent's centre, which is also its pivot, so x and y of the local
    // position equal the anchored position. The depth of 4 has no anchored counterpart and has to
    // survive the layout.
    child.SetLocalPosition(Vector3f(12, -3, 4));
    EXPECT_NEAR(child.GetAnchoredPosition().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.GetAnchoredPosition().y, -3.0f, 1e-5f);
    ExpectVectorNear(child.GetLocalPosition(), Vector3f(12, -3, 4));
    ExpectRect(child.GetRect(), Rectf(-50, -50, 100, 100));

    // A move made by the canvas (0x20) is stored directly, without a new layout.
    child.SetLocalPositionNoNotify(Vector3f(20, 0, 4));
    // The change is reported by hand here so that the test picks the flags itself.
    child.OnTransformChanged(kPositionChanged | kMovedByCanvas);
    EXPECT_NEAR(child.GetAnchoredPosition().x, 20.0f, 1e-5f);
    // Moves by the layout itself (0x100) and sibling-order changes (0x200) are not external.
    child.OnTransformChanged(kPositionChanged | kTransformMachineryChanged);
    child.OnTransformChanged(kPositionChanged | kSiblingOrderChanged);
    EXPECT_NEAR(child.GetAnchoredPosition().x, 20.0f, 1e-5f);
    DestroyTree(parent);
}

TEST(RectTransform, ReparentingWithTheWorldPoseKeptKeepsSizeAndWorldPosition)
{
    UI::RectTransform& first = MakeRectTransform("first");
    UI::RectTransform& second = MakeRectTransform("second");
    second.SetSizeDelta(Vector2f(400, 300));
    second.SetLocalPosition(Vector3f(30, 40, 0));
    UI::RectTransform& element = MakeRectTransform("element", &first);
    element.SetAnchorMin(Vector2f(0, 0));
    element.SetAnchorMax(Vector2f(1, 1));
    element.SetSizeDelta(Vector2f(-20, -20));
    element.SetAnchoredPosition(Vector2f(3, 4));
    // Taken before the move, as the reference for the world position afterwards. The size at this
    // point is 100 - 20 = 80 each way.
    const Vector3f world = element.GetPosition();
    ExpectRect(element.GetRect(), Rectf(-40, -40, 80, 80));

    // The second parent differs in both size and position, so keeping the pose forces new layout
    // values instead of letting the old ones pass by chance.
    ASSERT_TRUE(element.SetParent(&second, true));
    ExpectRect(element.GetRect(), Rectf(-40, -40, 80, 80));
    ExpectVectorNear(element.GetPosition(), world, 1e-4f);
    // Stretched over a 400 x 300 parent, the size delta makes up the difference.
    EXPECT_NEAR(element.GetSizeDelta().x, 80.0f - 400.0f, 1e-4f);
    EXPECT_NEAR(element.GetSizeDelta().y, 80.0f - 300.0f, 1e-4f);

    // Without the world pose kept the stored layout applies to the new parent.
    ASSERT_TRUE(element.SetParent(&first, false));
    // The size delta is still the (-320, -220) computed for the larger parent. Over 100 x 100 that
    // gives a size of (-220, -120) with its corner at (110, 60): negative sizes are kept, not
    // clamped to zero.
    ExpectRect(element.GetRect(), Rectf(-(100.0f - 320.0f) / 2, -(100.0f - 220.0f) / 2, 100.0f - 320.0f, 100.0f - 220.0f));
    DestroyTree(first);
    DestroyTree(second);
}

TEST(RectTransform, StoresTheTransformFieldsThenFiveVectors)
{
    UI::RectTransform& rect = MakeRectTransform("r");
    // All ten numbers differ, so two fields swapped or stored out of order would show up in the
    // comparison.
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2f(5, 6));
    rect.SetSizeDelta(Vector2f(7, 8));
    rect.SetPivot(Vector2f(0.9f, 1.0f));

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(rect, UI::RectTransform::kClassName);
    // Writing is completed before the buffer is looked at, since the size and bytes checked below
    // are those of the finished stream.
    write.GetWriter().CompleteWriting();
    // The transform's 68 bytes (no children), then ten floats.
    ASSERT_EQ(buffer.size(), 12u + 40u + 4u + 12u + 40u);
    const float expected[10] = {0.1f, 0.2f, 0.3f, 0.4f, 5, 6, 7, 8, 0.9f, 1.0f};
    float stored[10];
    // The offset 68 is the sum of the first four sizes above, 12 + 40 + 4 + 12. It holds only
    // while there are no children.
    std::memcpy(stored, buffer.data() + 68, sizeof(stored));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(stored[i], expected[i]) << i;

    // Reads the bytes into a separate object, so the values checked can come only from the stream
    // and not from the transform that wrote it.
    auto* loaded = static_cast<UI::RectTransform*>(Object::Produce(UI::RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader source(buffer.data(), buffer.size());
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, buffer.size());
    read.TransferRoot(*loaded, UI::RectTransform::kClassName);
    EXPECT_EQ(loaded->GetAnchorMin(), Vector2f(0.1f, 0.2f));
    EXPECT_EQ(loaded->GetAnchorMax(), Vector2f(0.3f, 0.4f));
    EXPECT_EQ(loaded->GetAnchoredPosition(), Vector2f(5, 6));
    EXPECT_EQ(loaded->GetSizeDelta(), Vector2f(7, 8));
    EXPECT_EQ(loaded->GetPivot(), Vector2f(0.9f, 1.0f));
    // This object was produced directly and not attached to a game object here, so it is deleted
    // on its own instead of through DestroyTree.
    Object::DeleteLocked(loaded);
    DestroyTree(rect);
}

TEST(RectTransform, RemovalIsBroadcastWhenTheComponentGoes)
{
    UI::RectTransform& rect = MakeRectTransform("r");
    MakeJournaledTransform("below", &rect);
    Journal().clear();
    // This reason is broadcast to the element itself and to the plain transform below it, once
    // each.
    rect.Deactivate(kDeactivateComponentWillBeDestroyed);
    EXPECT_EQ(CountEntries("r:OnRectTransformRemoved"), 1u);
    EXPECT_EQ(CountEntries("below:OnRectTransformRemoved"), 1u);
    Journal().clear();
    // Deactivating the game object leaves the component in place, so nothing may be journaled.
    rect.Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_TRUE(Journal().empty());
    DestroyTree(rect);
}

namespace
{
// The hook is a plain function pointer that receives just the transform, so the count has to live
// outside the test.
int s_ReapplyCount = 0;
void CountReapply(UI::RectTransform&)
{
    ++s_ReapplyCount;
}
const RectTransformScriptingHooks s_CountingHooks = {&CountReapply};
}

TEST(RectTransform, AwakeAndDeactivationAskTheScriptingLayerToReapplyDrivenProperties)
{
    UI::RectTransform& rect = MakeRectTransform("r");
    SetRectTransformScriptingHooks(&s_CountingHooks);
    // Zeroed after the transform was made and the hooks were installed, so the total covers just
    // the three calls below: one from awake, one from deactivation, none from the size change.
    s_ReapplyCount = 0;
    rect.AwakeFromLoad(kAwakeFromLoadDefault);
    rect.Deactivate(kDeactivateGameObjectDeactivated);
    rect.SetSizeDelta(Vector2f(3, 3));
    EXPECT_EQ(s_ReapplyCount, 2);
    // The hooks outlive the test unless they are taken out, and are removed before the tree is
    // destroyed so that its teardown does not call them.
    SetRectTransformScriptingHooks(nullptr);
    DestroyTree(rect);
}
