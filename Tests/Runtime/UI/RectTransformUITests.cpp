// What the canvas module adds to rect transforms: the animation binding of the local z and its
// name rules, the stored form's old anchored-position name, and the size notification that
// pixel-perfect screen-space canvases send to moved elements.
#include <gtest/gtest.h>

#include "Runtime/UI/RectTransformPropertyBinding.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "UITestSupport.h"

namespace
{
using RectTransformUITest = UITest;

// Writes one vector under the name m_Position and nothing else, so the reader can fill the
// anchored position only by accepting that name. The type string matches the one passed to the
// read.
struct OldAnchoredPosition
{
    Vector2f m_Position{12.0f, -7.0f};
    static const char* GetTypeString() { return "RectTransform"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Position, "m_Position", kRectTransformVectorMetaFlags);
    }
};
}

TEST_F(RectTransformUITest, TheBindingTakesOnlyTheLocalZAsAFloatCurve)
{
    RectTransformPropertyBinding binding;
    GenericBinding generic;
    EXPECT_TRUE(binding.GenerateBinding("m_LocalPosition.z", false, generic));
    // Kept so that a neighbouring attribute, which must not bind, can be built from it further
    // down.
    const uint32_t attribute = generic.attribute;
    EXPECT_NE(attribute, 0u);
    for (const char* refused : {"m_LocalPosition.x", "m_LocalPosition", "m_AnchoredPosition.x", ""})
    {
        GenericBinding other;
        EXPECT_FALSE(binding.GenerateBinding(refused, false, other)) << refused;
    }
    GenericBinding reference;
    // The path is the one accepted above; the true flag alone makes the binding refuse it.
    EXPECT_FALSE(binding.GenerateBinding("m_LocalPosition.z", true, reference));
    EXPECT_EQ(binding.DescribeProperty(generic), "m_LocalPosition.z");

    UI::CanvasRenderer& element = MakeElement("element", nullptr);
    UI::RectTransform& rect = RectOf(element);
    BoundCurve bound;
    EXPECT_EQ(binding.BindValue(rect, generic, bound), kBoundValueFloat);
    EXPECT_EQ(binding.BindValue(element, generic, bound), kUnboundValue);
    GenericBinding wrongAttribute = generic;
    wrongAttribute.attribute = attribute + 1;
    EXPECT_EQ(binding.BindValue(rect, wrongAttribute, bound), kUnboundValue);

    // Binds again because the two refused calls above were handed the same bound curve.
    binding.BindValue(rect, generic, bound);
    // With no parent, the anchored position gives local x and y. Writing 3.5 through the curve
    // must change z and leave the 4 and 5 alone.
    rect.SetAnchoredPosition(Vector2f(4, 5));
    binding.SetFloatValue(bound, 3.5f);
    EXPECT_EQ(binding.GetFloatValue(bound), 3.5f);
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(4, 5, 3.5f));
}

TEST_F(RectTransformUITest, TheOldAnchoredPositionNameIsRead)
{
    UI::CanvasRenderer& element = MakeElement("element", nullptr);
    UI::RectTransform& rect = RectOf(element);
    OldAnchoredPosition old;
    StoreAndSafeRead(old, "RectTransform", rect);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(12.0f, -7.0f));
}

TEST_F(RectTransformUITest, PixelPerfectScreenSpaceElementsHearOfTheirMoves)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
    UI::CanvasRenderer& element = MakeElement("element", &TransformOf(canvas));
    // Sits on the element's own game object, where it counts the size notifications that reach it.
    auto& journal = *static_cast<DimensionsJournal*>(AddComponentByClassID(element.GetGameObject(), DimensionsJournal::kClassID));
    canvas.RebuildHierarchy();
    struct Case
    {
        bool pixelPerfect;
        CanvasRenderMode mode;
        int32_t expected;
    };
    // The notification needs both conditions: pixel perfect without the overlay mode, or the
    // overlay mode without pixel perfect, gives none.
    const Case cases[] = {{false, kCanvasRenderOverlay, 0}, {true, kCanvasRenderOverlay, 1}, {true, kCanvasRenderWorld, 0}};
    for (const Case& c : cases)
    {
        canvas.SetPixelPerfect(c.pixelPerfect);
        canvas.SetRenderMode(c.mode);
        // Reset after the two setters, so that anything they send is not counted with the moves.
        journal.m_Count = 0;
        // The count was just cleared, so x is 1. This move to (1, 2, 0) and the one back to the
        // origin both change the position, which gives two notifications in the pixel-perfect
        // overlay case. Ending at the origin lets the next case start from the same place.
        RectOf(element).SetLocalPosition(Vector3f(float(journal.m_Count + 1), 2.0f, 0.0f));
        RectOf(element).SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(journal.m_Count, 2 * c.expected) << c.pixelPerfect << " " << c.mode;
        // The bits in this mask must all be set whether or not a notification was sent; further
        // bits may be set too.
        EXPECT_EQ(element.GetDirtyMask() & 0x813, 0x813);
    }
}
