// Automatic layout against hand-computed tables: margins collapsing in both orientations,
// spacing between and after children, interpolation then stretch, half-to-even placement, the
// second ComputeWidths, scroll groups (a 500-high content in 300, the 32 cap), the width a
// wrapped label is measured for, and the passes through OnGUI (areas at exactly their size, used
// events, too many requests), the top level and areas every layout event starts from, and the
// groups and elements a layout event drops coming back as new ones.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Memory/Allocation.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutPassCache.h"
#include "ScriptingAPI/GUI/GUILayoutScrollGroup.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUILayoutWrappedText.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"
#include "Tests/ScreenForTests.h"

namespace managedguilayout
{
VORNA_DECLARE_ASSEMBLY(LayoutTestAssembly)
VORNA_ASSEMBLY(LayoutTestAssembly, "ManagedGUILayoutTests.dll")

// A group whose own pass (0 widths computed, 1 placed horizontally, 2 heights computed, 3 placed
// vertically) sets the margins of the given styles, as code in a group of another class may.
class MarginChangingGroup : public VornaEngine::GUILayoutGroup
{
    VORNA_CLASS(MarginChangingGroup, VornaEngine::GUILayoutGroup)
public:
    void Construct() { VornaEngine::GUILayoutGroup::Construct(); }
    void ComputeWidths() override
    {
        // The base class does its part first, here and in the three passes below. The group's own
        // result thus comes from the old margins, and the change can be seen only by what the
        // parent lays out after this group.
        VornaEngine::GUILayoutGroup::ComputeWidths();
        Changed(0);
    }
    void PlaceHorizontally(float x, float width) override
    {
        VornaEngine::GUILayoutGroup::PlaceHorizontally(x, width);
        Changed(1);
    }
    void ComputeHeights() override
    {
        VornaEngine::GUILayoutGroup::ComputeHeights();
        Changed(2);
    }
    void PlaceVertically(float y, float height) override
    {
        VornaEngine::GUILayoutGroup::PlaceVertically(y, height);
        Changed(3);
    }

    // -1 matches none of the passes 0 to 3, so a new group changes nothing until a test chooses a
    // pass.
    int32_t m_ChangingPass = -1;
    // Plain pointers that keep nothing alive: the test must hold the styles for as long as the
    // group may still be laid out.
    std::vector<VornaEngine::GUIStyle*> m_Styles;

private:
    void Changed(int32_t pass)
    {
        if (pass != m_ChangingPass)
            return;
        // The edges go in as left, right, top and bottom. All four values are larger than and
        // different from those the test starts with, so a margin read too early or too late gives
        // other positions on either axis.
        for (VornaEngine::GUIStyle* style : m_Styles)
            SetEdges(*style->GetMargin(), 10, 20, 30, 40);
    }
};
}

VORNA_CLASS_BEGIN(managedguilayout::MarginChangingGroup, "ManagedGUILayoutTests", "MarginChangingGroup",
                  managedguilayout::LayoutTestAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

namespace
{
using managedguilayout::MarginChangingGroup;
using VornaEngine::GUILayout;
using VornaEngine::GUILayoutElement;
using VornaEngine::GUILayoutGroup;
using VornaEngine::GUILayoutScrollGroup;
using VornaEngine::GUILayoutUtility;
using VornaEngine::GUILayoutWrappedText;
using VornaEngine::kEventLayout;
using VornaEngine::kEventRepaint;
using VornaEngine::kEventUsed;

// The horizontal result of one child. The tables compare it exactly, without a tolerance, which
// works because placement rounds to whole numbers.
struct Placed
{
    float x;
    float width;
};

// Top-level layouts are limited to the screen.
constexpr int32_t kLayoutScreenWidth = 640;
// Both sizes live at namespace scope because ScreenForTests takes their addresses as template
// arguments, which needs objects with static storage.
constexpr int32_t kLayoutScreenHeight = 480;

class ManagedGUILayoutTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // The factory must be in place before CreateScreenManager, so that the screen made is the
        // 640 × 480 one of these tests. TearDown goes the other way round and clears the factory,
        // so later tests do not get this screen.
        SetScreenManagerFactory(&ScreenForTests<&kLayoutScreenWidth, &kLayoutScreenHeight>::Make);
        CreateScreenManager();
    }
    void TearDown() override
    {
        DestroyScreenManager();
        SetScreenManagerFactory(nullptr);
        GUITest::TearDown();
    }

    // A non-stretching element of fixed width and height with the style's margins.
    Managed::Ref<GUILayoutElement> Element(float minWidth, float maxWidth, VornaEngine::GUIStyle* style, int32_t stretch = 0, float height = 10)
    {
        Managed::Ref<GUILayoutElement> element = Managed::New<GUILayoutElement>();
        element->ConstructWithSizes(minWidth, maxWidth, height, height, style != nullptr ? style : Plain());
        // The stretches are written after construction because ConstructWithSizes sets both of
        // them from the style. Written earlier, they would be overwritten.
        element->m_StretchWidth = stretch;
        element->m_StretchHeight = 0;
        return element;
    }
    Managed::Ref<GUILayoutElement> Space(float width)
    {
        // Nothing but the style tells a space from another request: it is an ordinary element of
        // equal minimum and maximum width.
        return Element(width, width, GUILayoutUtility::GetSpaceStyle());
    }
    template<class G = GUILayoutGroup>
    Managed::Ref<G> Group(bool vertical, VornaEngine::GUIStyle* style = nullptr)
    {
        Managed::Ref<G> group = Managed::New<G>();
        // Without a style the group keeps the none style it was constructed with and takes its
        // margin from its children. With a style, even one of zero margins, it keeps that style's
        // margin, so the two kinds give different positions.
        if (style != nullptr)
            group->SetStyle(style);
        group->m_IsVertical = vertical;
        return group;
    }
    // A style that neither stretches nor pads.
    VornaEngine::GUIStyle* Plain()
    {
        // Made at the first call and then shared by all elements of the test that name no style. A
        // test that changes it therefore changes those elements together.
        if (!m_Plain)
        {
            m_Plain = StyleWithMargin(0, 0);
            m_Plain->SetStretchWidth(false);
            m_Plain->SetStretchHeight(false);
        }
        return m_Plain.Get();
    }
    static Placed At(GUILayoutElement& element) { return Placed{element.m_Rect.x, element.m_Rect.width}; }

    Managed::Ref<VornaEngine::GUIStyle> m_Plain;
};

void ExpectPlaced(const std::vector<Placed>& expected, GUILayoutGroup& group)
{
    // Stops this helper when the number of children is wrong, so the loop never indexes past the
    // end. The calling test itself goes on.
    ASSERT_EQ(int32_t(expected.size()), group.GetEntries().GetCount());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].x, group.GetEntries()[int32_t(i)]->m_Rect.x) << "child " << i;
        EXPECT_EQ(expected[i].width, group.GetEntries()[int32_t(i)]->m_Rect.width) << "child " << i;
    }
}

TEST_F(ManagedGUILayoutTest, SpacingCountsBetweenButtonsInTheMinimumAndAfterEveryChildInPlacement)
{
    Managed::Ref<GUILayoutGroup> row = Group(false);
    row->m_Spacing = 5;
    row->Add(Element(40, 40, nullptr).Get());
    row->Add(Element(40, 40, nullptr).Get());
    row->Add(Space(20).Get());
    row->Add(Element(40, 40, nullptr).Get());
    row->ComputeWidths();
    EXPECT_EQ(150.0f, row->m_MinWidth); // 3 × 40 + 20 + two spacings
    // The 5 follows each child here, the space included: 0 + 40 + 5 = 45, 45 + 40 + 5 = 90 and 90
    // + 20 + 5 = 115. The last child ends at 155, beyond the 150 given, as the minimum counted two
    // spacings and placement puts three in front of it.
    row->PlaceHorizontally(0, 150);
    ExpectPlaced({{0, 40}, {45, 40}, {90, 20}, {115, 40}}, *row);
}

TEST_F(ManagedGUILayoutTest, NeighbourMarginsCollapseToTheLargerAndSpacesDoNotBreakIt)
{
    Managed::Ref<VornaEngine::GUIStyle> left = StyleWithMargin(3, 6);
    Managed::Ref<VornaEngine::GUIStyle> right = StyleWithMargin(10, 2);
    for (bool withSpace : {false, true})
    {
        Managed::Ref<GUILayoutGroup> row = Group(false);
        row->Add(Element(30, 30, left.Get()).Get());
        // A space of width 0 adds nothing itself, so the row must come out exactly as without it.
        // It sits between the two children and would separate their margins if it took part in the
        // collapsing.
        if (withSpace)
            row->Add(Space(0).Get());
        row->Add(Element(30, 30, right.Get()).Get());
        row->ComputeWidths();
        // The margins that meet are 6 and 10, of which the larger counts: 30 + 10 + 30 = 70. The
        // outer edges, 3 on the left and 2 on the right, are not in this sum; they become the
        // row's own margin below.
        EXPECT_EQ(70.0f, row->m_MinWidth);
        // The plain group takes the outer margins as its own.
        EXPECT_EQ(3, row->GetMargin()->GetLeft());
        EXPECT_EQ(2, row->GetMargin()->GetRight());
        row->PlaceHorizontally(0, 70);
        GUILayoutElement& second = *row->GetEntries()[withSpace ? 2 : 1];
        // The first child starts at 0 and not at its left margin of 3, because the row has taken
        // that 3 over and whoever places the row leaves it outside.
        EXPECT_EQ(0.0f, row->GetEntries()[0]->m_Rect.x);
        EXPECT_EQ(40.0f, second.m_Rect.x) << "10 apart after the first child's 30";
    }
}

// Every edge of the two children's margins differs, so each axis must read its own two edges:
// along the group they collapse between neighbours, across it each child sits at its own.
TEST_F(ManagedGUILayoutTest, EachAxisReadsItsOwnEdgesOfEveryMargin)
{
    struct AxisCase
    {
        bool vertical;
        float width, height;
        VornaEngine::Rect first, second;
        int32_t ownLeft, ownRight, ownTop, ownBottom;
    };
    // In the column the lefts 1 and 5 give 1 for the group, which puts the second child at 5 - 1 =
    // 4, and the width is 4 + 40 + (6 - 2) = 48. Downwards 4 and 7 collapse to 7: 10 + 7 + 10 =
    // 27. In the row 2 and 5 collapse to 5: 40 + 5 + 40 = 85. Its minimum height is just the
    // tallest child's 10, although the second child sits at 7 - 3 = 4.
    const AxisCase cases[] = {
        {true, 48, 27, VornaEngine::Rect{0, 0, 40, 10}, VornaEngine::Rect{4, 17, 40, 10}, 1, 2, 3, 8},
        {false, 85, 10, VornaEngine::Rect{0, 0, 40, 10}, VornaEngine::Rect{45, 4, 40, 10}, 1, 6, 3, 4},
    };
    Managed::Ref<VornaEngine::GUIStyle> a = StyleWithMargin(1, 2, 3, 4);
    Managed::Ref<VornaEngine::GUIStyle> b = StyleWithMargin(5, 6, 7, 8);
    for (const AxisCase& c : cases)
    {
        Managed::Ref<GUILayoutGroup> group = Group(c.vertical);
        group->Add(Element(40, 40, a.Get()).Get());
        group->Add(Element(40, 40, b.Get()).Get());
        // The four passes have a fixed order. Widths are placed before heights are computed
        // because a height may depend on the width given, as it does for wrapped text.
        group->ComputeWidths();
        EXPECT_EQ(c.width, group->m_MinWidth) << c.vertical;
        group->PlaceHorizontally(0, c.width);
        group->ComputeHeights();
        EXPECT_EQ(c.height, group->m_MinHeight) << c.vertical;
        group->PlaceVertically(0, c.height);
        for (int32_t i = 0; i < 2; ++i)
        {
            const VornaEngine::Rect expected = i == 0 ? c.first : c.second;
            const VornaEngine::Rect placed = group->GetEntries()[i]->m_Rect;
            EXPECT_EQ(expected.x, placed.x) << c.vertical << " child " << i;
            EXPECT_EQ(expected.y, placed.y) << c.vertical << " child " << i;
            EXPECT_EQ(expected.width, placed.width) << c.vertical << " child " << i;
            EXPECT_EQ(expected.height, placed.height) << c.vertical << " child " << i;
        }
        VornaEngine::RectOffset& own = *group->GetMargin();
        EXPECT_EQ(c.ownLeft, own.GetLeft()) << c.vertical;
        EXPECT_EQ(c.ownRight, own.GetRight()) << c.vertical;
        EXPECT_EQ(c.ownTop, own.GetTop()) << c.vertical;
        EXPECT_EQ(c.ownBottom, own.GetBottom()) << c.vertical;
    }
}

TEST_F(ManagedGUILayoutTest, AVerticalGroupTakesItsChildrensSmallerMarginSoEachSitsAtItsOwn)
{
    Managed::Ref<VornaEngine::GUIStyle> outerStyle = StyleWithMargin(0, 0);
    Managed::Ref<GUILayoutGroup> outer = Group(true, outerStyle.Get());
    Managed::Ref<GUILayoutGroup> inner = Group(true);
    inner->Add(Element(20, 20, StyleWithMargin(4, 0).Get()).Get());
    inner->Add(Element(20, 20, StyleWithMargin(8, 0).Get()).Get());
    outer->Add(inner.Get());
    outer->ComputeWidths();
    EXPECT_EQ(4, inner->GetMargin()->GetLeft());
    // The inner group takes the smaller left margin, 4, as its own. The second child then sits 8 -
    // 4 = 4 further in and needs 4 + 20 = 24, and the styled outer group adds the 4 it leaves
    // around the inner one: 28.
    EXPECT_EQ(24.0f, inner->m_MinWidth);
    EXPECT_EQ(28.0f, outer->m_MinWidth);
    outer->PlaceHorizontally(0, 100);
    EXPECT_EQ(4.0f, inner->m_Rect.x);
    // Rectangles of nested children are in the coordinates of the outermost group, not relative to
    // their parent: 4 and 8 are exactly the two children's own left margins.
    EXPECT_EQ(4.0f, inner->GetEntries()[0]->m_Rect.x);
    EXPECT_EQ(8.0f, inner->GetEntries()[1]->m_Rect.x);
}

TEST_F(ManagedGUILayoutTest, WidthsInterpolateBetweenMinimumAndMaximumThenShareTheRestByStretch)
{
    struct Case
    {
        float width;
        std::vector<Placed> expected;
    };
    // The minimums add up to 30 and the maximums to 90. A width of 60 lies halfway, so both
    // children get half of their range: 10 + 10 = 20 and 20 + 20 = 40. At 110 both have reached
    // their maximum, and the 20 left over go to the second child, the only one that stretches: 60
    // + 20 = 80.
    for (const Case& c : {Case{30, {{0, 10}, {10, 20}}}, Case{60, {{0, 20}, {20, 40}}}, Case{90, {{0, 30}, {30, 60}}},
                          Case{110, {{0, 30}, {30, 80}}}})
    {
        Managed::Ref<GUILayoutGroup> row = Group(false);
        row->Add(Element(10, 30, nullptr).Get());
        row->Add(Element(20, 60, nullptr, 1).Get());
        row->ComputeWidths();
        row->PlaceHorizontally(0, c.width);
        SCOPED_TRACE(c.width);
        ExpectPlaced(c.expected, *row);
    }
}

// Requests of one style in a row read its margin once per pass; a group of another class between
// them whose own pass changes that margin makes the requests after it read it again. Each layout
// is compared with the same one where every request has a style of its own (so each reads its own
// margin) and the group changes all of them alike, along and across either orientation, under a
// plain and a styled parent, whichever pass changes the margins.
TEST_F(ManagedGUILayoutTest, RequestsOfOneStyleSeeItsMarginChangedByAGroupBetweenThem)
{
    // The styles of the six requests: the changing group sits before the fourth; the fifth has
    // another style, which the group leaves alone.
    constexpr int32_t kRequests = 6;
    constexpr int32_t kGroupBefore = 3;
    constexpr int32_t kOther = 4;
    // Keeps the styles alive together with the tree, since the changing group points at them
    // without holding them.
    struct Laid
    {
        Managed::Ref<GUILayoutGroup> parent;
        std::vector<Managed::Ref<VornaEngine::GUIStyle>> styles;
    };
    auto lay = [&](bool vertical, bool styledParent, int32_t changingPass, bool shareStyle) {
        Laid laid;
        laid.parent = Group(vertical, styledParent ? Plain() : nullptr);
        Managed::Ref<MarginChangingGroup> changer = Managed::New<MarginChangingGroup>();
        changer->m_ChangingPass = changingPass;
        Managed::Ref<VornaEngine::GUIStyle> shared = StyleWithMargin(1, 2, 3, 4);
        Managed::Ref<VornaEngine::GUIStyle> other = StyleWithMargin(5, 6, 7, 8);
        for (int32_t i = 0; i < kRequests; ++i)
        {
            if (i == kGroupBefore)
                laid.parent->Add(changer.Get());
            // With sharing, five of the six requests have the very same style object, so its
            // margin can be remembered from one to the next. Without sharing, each of them gets a
            // style of its own with equal values.
            Managed::Ref<VornaEngine::GUIStyle> style = i == kOther ? other : (shareStyle ? shared : StyleWithMargin(1, 2, 3, 4));
            // The shared style is listed once, at the first request. Unshared styles are all
            // listed, also those of the requests before the group, because a change of the shared
            // style would reach those requests too in a later pass.
            if (i != kOther && (!shareStyle || changer->m_Styles.empty()))
                changer->m_Styles.push_back(style.Get());
            laid.styles.push_back(style);
            laid.parent->Add(Element(40, 40, style.Get(), 0, 10).Get());
        }
        GUILayoutGroup& parent = *laid.parent;
        parent.ComputeWidths();
        // Gives 17 more than the maximum across and 11 more down below, so no child is squeezed
        // under its maximum size in either direction.
        parent.PlaceHorizontally(0, parent.m_MaxWidth + 17);
        parent.ComputeHeights();
        parent.PlaceVertically(0, parent.m_MaxHeight + 11);
        return laid;
    };
    for (bool vertical : {true, false})
        for (bool styledParent : {false, true})
            for (int32_t changingPass = 0; changingPass < 4; ++changingPass)
            {
                SCOPED_TRACE(testing::Message() << "vertical " << vertical << ", styled parent " << styledParent << ", pass "
                                                << changingPass);
                // Each combination is laid out twice from new trees and new styles, because the
                // margins are left changed after a layout and could not serve for a second one.
                const Laid shared = lay(vertical, styledParent, changingPass, true);
                // The reference: as no two requests in it share a style, apart from the one with
                // the other style, there is no remembered margin that could be out of date.
                const Laid fresh = lay(vertical, styledParent, changingPass, false);
                GUILayoutGroup& a = *shared.parent;
                GUILayoutGroup& b = *fresh.parent;
                EXPECT_EQ(b.m_MinWidth, a.m_MinWidth);
                EXPECT_EQ(b.m_MaxWidth, a.m_MaxWidth);
                EXPECT_EQ(b.m_MinHeight, a.m_MinHeight);
                EXPECT_EQ(b.m_MaxHeight, a.m_MaxHeight);
                EXPECT_EQ(b.GetMargin()->GetLeft(), a.GetMargin()->GetLeft());
                EXPECT_EQ(b.GetMargin()->GetRight(), a.GetMargin()->GetRight());
                EXPECT_EQ(b.GetMargin()->GetTop(), a.GetMargin()->GetTop());
                EXPECT_EQ(b.GetMargin()->GetBottom(), a.GetMargin()->GetBottom());
                // Both trees hold seven entries, the six requests and the changing group. The
                // group's own rectangle is compared as well, since it too is placed among the
                // requests.
                ASSERT_EQ(b.GetEntries().GetCount(), a.GetEntries().GetCount());
                for (int32_t i = 0; i < a.GetEntries().GetCount(); ++i)
                {
                    const VornaEngine::Rect expected = b.GetEntries()[i]->m_Rect;
                    const VornaEngine::Rect placed = a.GetEntries()[i]->m_Rect;
                    EXPECT_EQ(expected.x, placed.x) << "child " << i;
                    EXPECT_EQ(expected.y, placed.y) << "child " << i;
                    EXPECT_EQ(expected.width, placed.width) << "child " << i;
                    EXPECT_EQ(expected.height, placed.height) << "child " << i;
                }
            }
}

TEST_F(ManagedGUILayoutTest, PlacementRoundsHalvesToEven)
{
    Managed::Ref<GUILayoutGroup> row = Group(false);
    row->Add(Element(10.5f, 10.5f, nullptr).Get());
    row->Add(Element(1, 1, nullptr).Get());
    row->Add(Element(1, 1, nullptr).Get());
    row->ComputeWidths();
    row->PlaceHorizontally(0, 12.5f);
    // The exact positions are 0, 10.5 and 11.5. Rounding halves to the even neighbour turns 10.5
    // into 10 and 11.5 into 12, and the width 10.5 into 10. The running position stays unrounded,
    // so errors do not add up; rounding halves upwards would give 11, 11 and 12 for the same three
    // halves.
    ExpectPlaced({{0, 10}, {10, 1}, {12, 1}}, *row);
}

// A request stretches along an axis only where its style stretches there and fixes no size, each
// axis on its own; a group also takes a copy of the style's margin, not the style's offset itself.
TEST_F(ManagedGUILayoutTest, AStyleStretchesARequestOnlyAlongAxesWithoutAFixedSizeAndAGroupCopiesItsMargin)
{
    struct Case
    {
        float fixedWidth;
        bool stretchWidth;
        float fixedHeight;
        bool stretchHeight;
        int32_t expectedWidth;
        int32_t expectedHeight;
    };
    // A fixed size is any value other than 0: -3 and 0.5 stop the stretching just as 12 and 7 do.
    // The rows with a fixed size on one axis show that the other axis still follows its own flag.
    const Case cases[] = {
        {0, true, 0, true, 1, 1},   {0, true, 0, false, 1, 0},  {0, false, 0, true, 0, 1}, {0, false, 0, false, 0, 0},
        {12, true, 0, true, 0, 1},  {0, true, 7, true, 1, 0},   {12, true, 7, true, 0, 0}, {-3, true, 0.5f, true, 0, 0},
        {12, false, 0, true, 0, 1}, {0, false, 7, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<VornaEngine::GUIStyle> style = StyleWithMargin(1, 2, 3, 4);
        style->SetFixedWidth(c.fixedWidth);
        style->SetStretchWidth(c.stretchWidth);
        style->SetFixedHeight(c.fixedHeight);
        style->SetStretchHeight(c.stretchHeight);
        Managed::Ref<GUILayoutElement> element = Managed::New<GUILayoutElement>();
        element->ConstructWithSizes(1, 2, 3, 4, style.Get());
        Managed::Ref<GUILayoutGroup> group = Managed::New<GUILayoutGroup>();
        group->SetStyle(style.Get());
        // The cast gives both list items one type, so that the request and the group go through
        // the same checks.
        for (GUILayoutElement* request : {element.Get(), static_cast<GUILayoutElement*>(group.Get())})
        {
            EXPECT_EQ(c.expectedWidth, request->m_StretchWidth) << c.fixedWidth << " " << c.stretchWidth;
            EXPECT_EQ(c.expectedHeight, request->m_StretchHeight) << c.fixedHeight << " " << c.stretchHeight;
            EXPECT_EQ(style.Get(), request->GetStyle());
        }
        VornaEngine::RectOffset& margin = *group->GetMargin();
        EXPECT_NE(style->GetMargin(), &margin);
        // Changing the style afterwards is the real test of the copy: the group must still show 1,
        // 2, 3 and 4 and not 9.
        SetEdges(*style->GetMargin(), 9, 9, 9, 9);
        EXPECT_EQ(1, margin.GetLeft());
        EXPECT_EQ(2, margin.GetRight());
        EXPECT_EQ(3, margin.GetTop());
        EXPECT_EQ(4, margin.GetBottom());
    }
}

TEST_F(ManagedGUILayoutTest, TheSecondComputeWidthsOfAGroupStopsItStretching)
{
    Managed::Ref<GUILayoutGroup> row = Group(false, Plain());
    row->Add(Element(10, 20, nullptr, 1).Get());
    row->ComputeWidths();
    // The row's style does not stretch, so this 1 comes from the child. Only the first pass hands
    // it up; a second one on the same group answers 0, so calling ComputeWidths once more than
    // needed changes the layout.
    EXPECT_EQ(1, row->m_StretchWidth);
    EXPECT_EQ(20.0f, row->m_MaxWidth);
    row->ComputeWidths();
    EXPECT_EQ(0, row->m_StretchWidth);
}

TEST_F(ManagedGUILayoutTest, AScrollGroupGivesTallContentItsHeightAndRelaysItForTheVerticalBar)
{
    Managed::Ref<GUILayoutScrollGroup> scroll = Group<GUILayoutScrollGroup>(true);
    Managed::Ref<VornaEngine::GUIStyle> bar = StyleWithMargin(0, 0);
    bar->SetFixedWidth(15);
    bar->SetFixedHeight(15);
    scroll->m_VerticalScrollbar = bar;
    scroll->m_HorizontalScrollbar = bar;
    // The content is as wide as 100 and as high as 500, and its stretch of 1 lets it follow the
    // width it is given, so its final width shows how much room was left beside the bar.
    scroll->Add(Element(100, 100, nullptr, 1, 500).Get());
    scroll->ComputeWidths();
    EXPECT_EQ(32.0f, scroll->m_MinWidth) << "the content's 100 is capped";
    scroll->PlaceHorizontally(0, 200);
    scroll->ComputeHeights();
    scroll->PlaceVertically(0, 300);
    EXPECT_EQ(500.0f, scroll->m_ClientHeight);
    // The 500 of content do not fit into 300, so the vertical bar is needed and its 15 are taken
    // off: 200 - 15 = 185. The content was first placed before the height was known and is placed
    // again at this width, while the scroll group itself keeps its full 200 × 300.
    EXPECT_EQ(185.0f, scroll->m_ClientWidth);
    EXPECT_EQ(185.0f, scroll->GetEntries()[0]->m_Rect.width);
    EXPECT_EQ(200.0f, scroll->m_Rect.width);
    EXPECT_EQ(300.0f, scroll->m_Rect.height);

    Managed::Ref<GUILayoutScrollGroup> given = Group<GUILayoutScrollGroup>(true);
    // A minimum that is already set before the pass is kept: it is neither raised to the content's
    // 100 nor lowered to the cap of 32.
    given->m_MinWidth = 50;
    given->Add(Element(100, 100, nullptr).Get());
    given->ComputeWidths();
    EXPECT_EQ(50.0f, given->m_MinWidth);
}

TEST_F(ManagedGUILayoutTest, AWrappedLabelIsGivenTheGroupWidthLessTheLargerOfPaddingAndMargin)
{
    Managed::Ref<VornaEngine::GUIStyle> boxStyle = StyleWithMargin(0, 0);
    SetEdges(*boxStyle->GetPadding(), 5, 7, 0, 0);
    Managed::Ref<GUILayoutGroup> column = Group(true, boxStyle.Get());
    Managed::Ref<VornaEngine::GUIStyle> labelStyle = StyleWithMargin(3, 9);
    labelStyle->SetWordWrap(true);
    labelStyle->SetStretchWidth(true);
    Managed::Ref<GUILayoutWrappedText> label = Managed::New<GUILayoutWrappedText>();
    label->Construct(labelStyle.Get(), VornaEngine::GUIContent::TempFromText(ManagedText("some words")), nullptr);
    // The widths are given by hand instead of being measured from the words. The wide range from
    // 10 to 400 leaves the label free to take whatever width the column offers.
    label->m_MinWidth = 10;
    label->m_MaxWidth = 400;
    column->Add(label.Get());
    column->ComputeWidths();
    column->PlaceHorizontally(0, 200);
    // On each side the larger of the group's padding and the label's margin counts, not their sum.
    // On the left that is 5 against 3, on the right 9 against 7, so 200 - 5 - 9 = 186 remain for
    // the text to wrap in.
    EXPECT_EQ(5.0f, label->m_Rect.x);
    EXPECT_EQ(200.0f - 5 - 9, label->m_Rect.width);
}

TEST_F(ManagedGUILayoutTest, AnAreaIsLaidOutAtExactlyItsRectangleWhateverItsContentNeeds)
{
    MakeProbe("area");
    VornaEngine::Rect area{};
    VornaEngine::Rect inside{};
    GUIProbeActions()["area"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(10, 20, 300, 200));
        // Asks for more than the area has in both directions, so an area that grew with its
        // content would show up below.
        inside = GUILayoutUtility::GetRectOfSize(500, 400, nullptr);
        GUILayout::EndArea();
        // The area has no final rectangle while the layout event still collects requests, so it is
        // read in the repaint that follows.
        if (VornaEngine::Event::GetCurrent()->GetType() == kEventRepaint)
            area = GUILayoutUtility::Current().m_Areas->GetEntries()[0]->m_Rect;
    };
    // One repaint runs the action twice, first for a layout event and then for the repaint itself.
    // Both runs write to inside, and the value from the repaint is the one that stays.
    Repaint();
    EXPECT_EQ(10.0f, area.x);
    EXPECT_EQ(20.0f, area.y);
    EXPECT_EQ(300.0f, area.width);
    EXPECT_EQ(200.0f, area.height);
    EXPECT_EQ(0.0f, inside.x) << "children of an area are placed from its own origin";
    EXPECT_EQ(300.0f, inside.width) << "the empty style stretches to the area's width";
}

TEST_F(ManagedGUILayoutTest, RequestsGetTheDummyInLayoutAndUsedEventsAndTheirRectsAfter)
{
    MakeProbe("rows");
    std::vector<std::pair<int32_t, VornaEngine::Rect>> seen;
    GUIProbeActions()["rows"] = [&](GUIState&) {
        VornaEngine::Event& current = *VornaEngine::Event::GetCurrent();
        const int32_t type = current.GetType();
        GUILayout::BeginVerticalGroup(nullptr);
        seen.emplace_back(type, GUILayoutUtility::GetRectOfSize(40, 10, nullptr));
        if (type == kEventRepaint)
        {
            // The type is changed in the middle of the pass and put back at once. If it stayed
            // used, the last request would get the dummy too and its position could not be
            // checked.
            current.SetType(kEventUsed);
            seen.emplace_back(kEventUsed, GUILayoutUtility::GetRectOfSize(40, 10, nullptr));
            current.SetType(kEventRepaint);
        }
        GUILayout::AddSpace(20);
        seen.emplace_back(type, GUILayoutUtility::GetRectOfSize(40, 10, nullptr));
        GUILayout::EndVerticalGroup();
    };
    Repaint();
    // Two entries come from the layout event and three from the repaint. In order they are: both
    // layout requests, the first repaint request, the one made while the event was used, and the
    // last repaint request.
    ASSERT_EQ(5u, seen.size());
    for (int32_t i : {0, 1})
        EXPECT_EQ(1.0f, seen[size_t(i)].second.width) << "layout request " << i;
    EXPECT_EQ(0.0f, seen[2].second.y);
    EXPECT_EQ(40.0f, seen[2].second.width);
    EXPECT_EQ(1.0f, seen[3].second.width) << "a used event gets the dummy";
    // The first request is 10 high and the space 20, so the last one starts at 30. Had the used
    // request taken a rectangle, the last one would have asked for more controls than the layout
    // event made.
    EXPECT_EQ(30.0f, seen[4].second.y) << "below the first and the 20-high space; the used request took no slot";
}

TEST_F(ManagedGUILayoutTest, MoreRequestsThanTheLayoutEventMadeRaiseTheGetNextError)
{
    // A fixed size: measured without a font.
    Managed::Ref<VornaEngine::GUIStyle> style = StyleWithMargin(0, 0);
    style->SetFixedWidth(10);
    style->SetFixedHeight(10);
    struct Case
    {
        const char* name;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"a request of a size", [] { GUILayoutUtility::GetRectOfSize(10, 10, nullptr); }},
        {"a request for content",
         [&] { GUILayoutUtility::GetRectForContent(VornaEngine::GUIContent::GetNone(), style.Get(), nullptr); }},
    };
    for (const Case& c : cases)
    {
        // Actions are found by the name of the game object, so each case gets a probe with a name
        // of its own.
        const std::string probe = std::string("extra ") + c.name;
        MakeProbe(probe.c_str());
        std::string message;
        GUIProbeActions()[probe] = [&](GUIState&) {
            // Runs in both events, so the layout event leaves exactly one control in the group and
            // this request uses it up in the repaint. The second request, made only in the
            // repaint, has nothing left to take.
            c.request();
            if (VornaEngine::Event::GetCurrent()->GetType() != kEventRepaint)
                return;
            try
            {
                // Caught inside the action, so that the exception does not leave OnGUI and the
                // text can be compared after the frame.
                c.request();
            }
            catch (Managed::Thrown<System::ArgumentException>& e)
            {
                message = System::String::ToUTF8(e.Get()->GetMessage().Get());
            }
        };
        Repaint();
        // Controls are counted from 0: the second request asks for control 1, while the group has
        // one control, number 0.
        EXPECT_EQ("Getting control 1's position in a group with only 1 controls when doing 7\nAborting", message) << c.name;
        // The probe lives on until TearDown, and its action refers to locals of this round of the
        // loop. Left in the map, it would run again in the next case's repaint, when those locals
        // are gone.
        GUIProbeActions().erase(probe);
    }
}

TEST_F(ManagedGUILayoutTest, ASpaceInAVerticalGroupIsZeroWideAndAsHighAsAsked)
{
    MakeProbe("column");
    VornaEngine::Rect space{};
    VornaEngine::Rect below{};
    GUIProbeActions()["column"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(0, 0, 300, 200));
        GUILayout::AddSpace(20);
        // Asks for the rectangle of the space that was just added, as AddSpace itself answers
        // none. The layout event's answer is overwritten by the one from the repaint.
        space = GUILayoutUtility::GetLastRectOrCached();
        // The plain style has no margins, so the request sits directly under the space and its y
        // is exactly the space's height of 20.
        below = GUILayoutUtility::GetRectOfSizeWithStyle(50, 10, Plain(), nullptr);
        GUILayout::EndArea();
    };
    Repaint();
    EXPECT_EQ(0.0f, space.width);
    EXPECT_EQ(20.0f, space.height);
    EXPECT_EQ(20.0f, below.y);
}

TEST_F(ManagedGUILayoutTest, TwoFlexibleSpacesCentreAButtonThatDoesNotStretch)
{
    MakeProbe("row");
    VornaEngine::Rect button{};
    GUIProbeActions()["row"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(0, 0, 300, 100));
        GUILayout::BeginHorizontalGroup(nullptr);
        GUILayout::AddFlexibleSpace();
        button = GUILayoutUtility::GetRectOfSizeWithStyle(100, 20, Plain(), nullptr);
        GUILayout::AddFlexibleSpace();
        GUILayout::EndHorizontalGroup();
        GUILayout::EndArea();
    };
    Repaint();
    // The button takes 100 of the 300, and the two flexible spaces share the other 200 equally, so
    // it starts at 100. With a style that stretched, the button would take part of that rest
    // itself.
    EXPECT_EQ(100.0f, button.x);
    EXPECT_EQ(100.0f, button.width);
}

TEST_F(ManagedGUILayoutTest, AScrollAreaThatAlwaysShowsItsVerticalBarLeavesRoomForItFromTheFirstLayout)
{
    MakeProbe("scroll");
    Managed::Ref<VornaEngine::GUIStyle> horizontal = StyleWithMargin(0, 0);
    horizontal->SetFixedHeight(15);
    Managed::Ref<VornaEngine::GUIStyle> vertical = StyleWithMargin(3, 0);
    vertical->SetFixedWidth(15);
    VornaEngine::Rect content{};
    VornaEngine::Vector2 scroll{0, 0};
    GUIProbeActions()["scroll"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(0, 0, 300, 200));
        // The flags ask for the vertical bar at all times but not for the horizontal one. The
        // position that comes back is passed in again at the next event, as a script does that
        // keeps its scroll position.
        scroll = GUILayout::BeginScrollAreaWithStyles(scroll, false, true, horizontal.Get(), vertical.Get(), VornaEngine::GUIStyle::GetNone(), nullptr);
        content = GUILayoutUtility::GetRectOfSize(50, 20, nullptr);
        GUILayout::EndScrollArea();
        GUILayout::EndArea();
    };
    Repaint();
    // 300 less 15 for the bar and 3 for its left margin leaves 282. The content is only 20 high
    // and would fit into 200 without scrolling, so the room is given up for the flag alone and not
    // because of the content.
    EXPECT_EQ(282.0f, content.width) << "the area less the bar and its margin";
}

TEST_F(ManagedGUILayoutTest, ALaidOutSliderIsMeasuredForItsStyleAndTakesAPressInsideIt)
{
    MakeProbe("slider");
    Managed::Ref<VornaEngine::GUIStyle> track = StyleWithMargin(0, 0);
    track->SetFixedHeight(12);
    Managed::Ref<VornaEngine::GUIStyle> thumb = StyleWithMargin(0, 0);
    thumb->SetFixedWidth(10);
    float value = 0.0f;
    std::vector<float> layoutValues;
    GUIProbeActions()["slider"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(0, 0, 210, 100));
        value = GUILayout::SliderWithStyles(value, 0, 100, track.Get(), thumb.Get(), nullptr);
        // The value is noted after the slider has answered, so these entries show what the slider
        // makes of a layout event.
        if (VornaEngine::Event::GetCurrent()->GetType() == kEventLayout)
            layoutValues.push_back(value);
        GUILayout::EndArea();
    };
    // Across 210 at 2 pixels per unit: a press at x 105 puts the thumb's centre there.
    SendInput(Event(kInputEventMouseDown, 105, 6));
    // The thumb is 10 wide, which leaves 200 of travel for 100 units, or 2 pixels each. With its
    // centre at 105 the thumb starts at 100, and 100 / 2 = 50.
    EXPECT_EQ(50.0f, value);
    // The release ends the first press before the next one starts, so the press at y 30 is judged
    // by its own position and not as part of a drag.
    SendInput(Event(kInputEventMouseUp, 105, 6));
    SendInput(Event(kInputEventMouseDown, 105, 30));
    SendInput(Event(kInputEventMouseUp, 105, 30));
    EXPECT_EQ(50.0f, value) << "below the 12-high slider the press misses it";
    // Each of the four inputs is preceded by a layout event of its own. The first still sees 0,
    // because the press that sets 50 comes after it, and the other three see 50.
    EXPECT_EQ((std::vector<float>{0, 50, 50, 50}), layoutValues) << "the layout event changes nothing";
}

// A content request tells layout and used events from the rest by the stored type: the type a
// disabled GUI or a pointer outside the clip gives (ignore) takes the next rectangle as the
// stored type does, and a used event the dummy, whatever the event's type reads as.
TEST_F(ManagedGUILayoutTest, AContentRequestTakesItsRectangleInEveryEventButLayoutAndUsedWhateverTheTypeReadsAs)
{
    // Here type is what is sent, while readType is what the event's getter must answer at the
    // moment of the second request. The rectangle has to follow the former.
    struct Case
    {
        const char* name;
        int32_t type;
        float x;
        bool enabled;
        bool used;
        int32_t readType;
    };
    const Case cases[] = {
        {"a press inside the area", kInputEventMouseDown, 10, true, false, VornaEngine::kEventMouseDown},
        {"a press outside the area", kInputEventMouseDown, 300, true, false, VornaEngine::kEventIgnore},
        {"a press in a disabled GUI", kInputEventMouseDown, 10, false, false, VornaEngine::kEventIgnore},
        {"a key in a disabled GUI", kInputEventKeyDown, 10, false, false, VornaEngine::kEventIgnore},
        {"a key in an enabled GUI", kInputEventKeyDown, 10, true, false, VornaEngine::kEventKeyDown},
        {"a used press in a disabled GUI", kInputEventMouseDown, 10, false, true, VornaEngine::kEventUsed},
    };
    MakeProbe("column");
    Managed::Ref<VornaEngine::GUIStyle> style = StyleWithMargin(0, 0);
    // A fixed size: measured without a font.
    style->SetFixedWidth(50);
    style->SetFixedHeight(20);
    int32_t sending = -1;
    int32_t readType = -1;
    std::vector<VornaEngine::Rect> rects;
    GUIProbeActions()["column"] = [&](GUIState&) {
        VornaEngine::Event& current = *VornaEngine::Event::GetCurrent();
        // Tells the input sent by the loop below from layout events and from the first repaint,
        // when sending is still -1. It is worked out before the GUI is disabled, since that
        // changes what GetType answers.
        const bool sent = current.GetType() != kEventLayout && sending >= 0;
        GUILayout::BeginAreaInRect(MakeRect(0, 0, 100, 100));
        VornaEngine::GUIContent* content = VornaEngine::GUIContent::GetNone();
        rects.clear();
        rects.push_back(GUILayoutUtility::GetRectForContent(content, style.Get(), nullptr));
        if (sent)
        {
            const Case& c = cases[sending];
            // The GUI is disabled between the two requests, so the first one moves on to the
            // second rectangle under ordinary conditions and only the second request meets the
            // special one.
            VornaEngine::GUI::SetEnabled(c.enabled);
            if (c.used)
                current.SetType(kEventUsed);
            readType = current.GetType();
        }
        rects.push_back(GUILayoutUtility::GetRectForContent(content, style.Get(), nullptr));
        // Enabled again before the area ends, so that nothing after this action runs with the GUI
        // disabled because of it.
        VornaEngine::GUI::SetEnabled(true);
        GUILayout::EndArea();
    };
    Repaint();
    ASSERT_EQ(2u, rects.size());
    // The repaint gives the reference: the second request lies 20 down. Input events must answer
    // this same rectangle for the same request, as the layout event before each of them sees the
    // same two requests.
    const VornaEngine::Rect laidOut = rects[1];
    EXPECT_EQ(20.0f, laidOut.y) << "below the first request";
    EXPECT_EQ(20.0f, laidOut.height);
    for (sending = 0; sending < int32_t(std::size(cases)); ++sending)
    {
        const Case& c = cases[sending];
        // Reset for each case, so that an event that never reached the action is seen as -1 and
        // not as the type left by the case before.
        readType = -1;
        SendInput(Event(c.type, c.x, 10));
        EXPECT_EQ(c.readType, readType) << c.name;
        ASSERT_EQ(2u, rects.size()) << c.name;
        // Only the case that marks the event as used expects the dummy. The press at x 300 lies
        // outside the 100-wide area and reads as ignore, yet it still gets the rectangle.
        const VornaEngine::Rect expected = c.used ? GUILayoutElement::DummyRect() : laidOut;
        EXPECT_EQ(expected.x, rects[1].x) << c.name;
        EXPECT_EQ(expected.y, rects[1].y) << c.name;
        EXPECT_EQ(expected.width, rects[1].width) << c.name;
        EXPECT_EQ(expected.height, rects[1].height) << c.name;
    }
}
}

namespace
{
// Everything a layout event can leave in a group, against a new group's values.
void ExpectLikeANewGroup(GUILayoutGroup& group, const char* which)
{
    // The comparison is with a group made at this moment and not with fixed numbers, so it follows
    // the constructor and whatever the none style holds now.
    Managed::Ref<GUILayoutGroup> fresh = Managed::New<GUILayoutGroup>();
    EXPECT_EQ(0, group.GetEntries().GetCount()) << which;
    EXPECT_EQ(fresh->GetStyle(), group.GetStyle()) << which;
    for (auto edge : {&VornaEngine::RectOffset::GetLeft, &VornaEngine::RectOffset::GetRight, &VornaEngine::RectOffset::GetTop,
                      &VornaEngine::RectOffset::GetBottom})
        EXPECT_EQ((fresh->GetMargin()->*edge)(), (group.GetMargin()->*edge)()) << which;
    // This list and the next must name the fields in the same order, since they are compared by
    // index and a failure reports just that index. The same holds for the two lists of flags
    // further down.
    const float sizes[] = {group.m_MinWidth, group.m_MaxWidth, group.m_MinHeight, group.m_MaxHeight, group.m_Rect.x, group.m_Rect.y,
                           group.m_Rect.width, group.m_Rect.height, group.m_Spacing, group.m_ChildMinWidth, group.m_ChildMaxWidth,
                           group.m_ChildMinHeight, group.m_ChildMaxHeight};
    const float freshSizes[] = {fresh->m_MinWidth, fresh->m_MaxWidth, fresh->m_MinHeight, fresh->m_MaxHeight, fresh->m_Rect.x,
                                fresh->m_Rect.y, fresh->m_Rect.width, fresh->m_Rect.height, fresh->m_Spacing, fresh->m_ChildMinWidth,
                                fresh->m_ChildMaxWidth, fresh->m_ChildMinHeight, fresh->m_ChildMaxHeight};
    for (size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(freshSizes[i], sizes[i]) << which << " size " << i;
    const int32_t flags[] = {group.m_StretchWidth, group.m_StretchHeight, group.m_IsVertical, group.m_ResetCoords, group.m_IsWindow,
                             group.m_WindowID, group.m_Cursor, group.m_StretchableCountX, group.m_StretchableCountY,
                             group.m_HeightGivenByOptions, group.m_WidthGivenByOptions};
    const int32_t freshFlags[] = {fresh->m_StretchWidth, fresh->m_StretchHeight, fresh->m_IsVertical, fresh->m_ResetCoords,
                                  fresh->m_IsWindow, fresh->m_WindowID, fresh->m_Cursor, fresh->m_StretchableCountX,
                                  fresh->m_StretchableCountY, fresh->m_HeightGivenByOptions, fresh->m_WidthGivenByOptions};
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(freshFlags[i], flags[i]) << which << " field " << i;
}
}

TEST_F(ManagedGUILayoutTest, EveryLayoutEventStartsFromANewTopLevelAndAreasEvenWhereTheOldOnesAreReused)
{
    MakeProbe("scribbler");
    std::vector<GUILayoutGroup*> topLevels;
    std::vector<uint32_t> topLevelCounts;
    bool checked = false;
    Managed::Ref<GUILayoutGroup> kept;
    GUIProbeActions()["scribbler"] = [&](GUIState&) {
        GUILayoutGroup& top = *GUILayoutUtility::Current().m_TopLevel;
        GUILayoutGroup& areas = *GUILayoutUtility::Current().m_Areas;
        // Only a layout event starts from new groups. In the repaint that follows, the groups
        // rightly still hold what the layout event left in them.
        if (VornaEngine::Event::GetCurrent()->GetType() != kEventLayout)
            return;
        topLevels.push_back(&top);
        ExpectLikeANewGroup(top, "top level");
        ExpectLikeANewGroup(areas, "areas");
        // The open groups are the top level alone, held as a new one would be.
        const VornaEngine::ObjectStack& open = *GUILayoutUtility::Current().m_LayoutGroups;
        EXPECT_EQ(1, open.GetCount());
        EXPECT_EQ(&top, open.Peek());
        // The count is noted in the same place each time, to show later that a reused group is
        // held by as many references as a new one. One left over would keep the group from being
        // reused the next time.
        topLevelCounts.push_back(top.GetReferenceCount());
        checked = true;
        // Leave every field changed for the next layout event.
        for (GUILayoutGroup* group : {&top, &areas})
        {
            group->SetStyle(StyleWithMargin(3, 4, 5, 6).Get());
            group->m_IsVertical = false;
            group->m_ResetCoords = group->m_IsWindow = group->m_HeightGivenByOptions = group->m_WidthGivenByOptions = true;
            group->m_Spacing = 2.0f;
            group->m_WindowID = 9;
            group->m_Cursor = 1;
            group->m_StretchableCountX = group->m_StretchableCountY = 3;
            group->m_ChildMinWidth = group->m_ChildMaxWidth = group->m_ChildMinHeight = group->m_ChildMaxHeight = 7.0f;
            group->m_Rect = MakeRect(1, 2, 3, 4);
            group->m_MinWidth = group->m_MaxWidth = group->m_MinHeight = group->m_MaxHeight = 8.0f;
            // The one element added here is also what the group kept further down is recognised
            // by: it must still have its single entry after the next layout event.
            group->Add(Managed::New<GUILayoutElement>().Get());
        }
    };
    Repaint();
    Repaint();
    ASSERT_TRUE(checked);
    // Two repaints mean two layout events. The second one began with the groups that the first had
    // filled, so its checks inside the action are the ones that matter.
    ASSERT_EQ(2u, topLevels.size());

    // A group someone else still holds keeps what it had, and the layout event gets another one.
    kept = GUILayoutUtility::Current().m_TopLevel;
    Repaint();
    ASSERT_EQ(3u, topLevels.size());
    EXPECT_NE(kept.Get(), topLevels[2]);
    EXPECT_EQ(1, kept->GetEntries().GetCount());
    EXPECT_EQ(9, kept->m_WindowID);
    // Neither the stack nor the state holds the old one any more; the new one is held alike.
    EXPECT_EQ(1u, kept->GetReferenceCount());
    ASSERT_EQ(3u, topLevelCounts.size());
    EXPECT_EQ(topLevelCounts[0], topLevelCounts[1]);
    // The first and third counts belong to different groups, and both are held alike, whether or
    // not the second event reused the first group.
    EXPECT_EQ(topLevelCounts[0], topLevelCounts[2]);
}

TEST_F(ManagedGUILayoutTest, GroupsAndElementsALayoutDropsComeBackAsNewOnesUnlessSomeoneStillHoldsThem)
{
    auto scribble = [](GUILayoutElement& element) {
        element.ConstructWithSizes(5.0f, 6.0f, 7.0f, 8.0f, StyleWithMargin(1, 2, 3, 4).Get());
        element.m_Rect = MakeRect(1, 2, 3, 4);
        element.m_StretchWidth = element.m_StretchHeight = 2;
    };
    {
        // Whatever other cases left spare is taken first (more than the most kept).
        std::vector<Managed::Ref<GUILayoutElement>> taken;
        for (int32_t i = 0; i < 600; ++i)
            taken.push_back(GUILayoutGroup::MakeBlankElement());
        for (int32_t i = 0; i < 70; ++i)
            taken.push_back(GUILayoutGroup::MakePlain());
    }
    Managed::Ref<GUILayoutGroup> top = Managed::New<GUILayoutGroup>();
    Managed::Ref<GUILayoutGroup> child = Managed::New<GUILayoutGroup>();
    Managed::Ref<GUILayoutGroup> grandchild = Managed::New<GUILayoutGroup>();
    Managed::Ref<GUILayoutElement> inner = Managed::New<GUILayoutElement>();
    Managed::Ref<GUILayoutElement> outer = Managed::New<GUILayoutElement>();
    Managed::Ref<GUILayoutElement> held = Managed::New<GUILayoutElement>();
    // The child groups are scribbled on as elements as well, so both kinds have sizes, a
    // rectangle, a style and stretches that renewal has to clear.
    for (GUILayoutElement* element : {static_cast<GUILayoutElement*>(child.Get()), static_cast<GUILayoutElement*>(grandchild.Get()),
                                      inner.Get(), outer.Get(), held.Get()})
        scribble(*element);
    child->m_WindowID = grandchild->m_WindowID = 4;
    grandchild->Add(inner.Get());
    child->Add(grandchild.Get());
    top->Add(child.Get());
    top->Add(outer.Get());
    // The tree is now top with child, outer and held, child with grandchild, and grandchild with
    // inner. Renewal must go down two levels to reach inner.
    top->Add(held.Get());
    // Bare addresses are kept for comparison, as the references are given up next. They are used
    // only to recognise the objects and are not followed.
    GUILayoutGroup* const childAt = child.Get();
    GUILayoutGroup* const grandchildAt = grandchild.Get();
    GUILayoutElement* const innerAt = inner.Get();
    GUILayoutElement* const outerAt = outer.Get();
    // After these four lines the tree is the only holder of the four objects, which makes them
    // free for reuse. The reference in held stays and keeps that element out.
    child = nullptr;
    grandchild = nullptr;
    inner = nullptr;
    outer = nullptr;
    // The 1 stands for the reference in top itself. With any further holder the group would refuse
    // and nothing would be dropped.
    ASSERT_TRUE(top->RenewIfHeldOnlyBy(1));

    // The spares come back last dropped first, each like a new one; the held element is not among them.
    std::vector<Managed::Ref<GUILayoutGroup>> groups{GUILayoutGroup::MakePlain(), GUILayoutGroup::MakePlain()};
    // Spares come out in reverse order. The child comes first, so it went in after the grandchild:
    // a group's own entries are put away before the group is.
    EXPECT_EQ(childAt, groups[0].Get());
    EXPECT_EQ(grandchildAt, groups[1].Get());
    for (Managed::Ref<GUILayoutGroup>& group : groups)
        ExpectLikeANewGroup(*group, "spare group");
    std::vector<Managed::Ref<GUILayoutElement>> elements{GUILayoutGroup::MakeBlankElement(), GUILayoutGroup::MakeBlankElement()};
    // Plain elements are kept apart from groups. The inner one went in while the child was
    // emptied, before the outer one that follows the child in the list, so the outer one comes
    // back first.
    EXPECT_EQ(outerAt, elements[0].Get());
    EXPECT_EQ(innerAt, elements[1].Get());
    for (Managed::Ref<GUILayoutElement>& element : elements)
    {
        EXPECT_EQ(nullptr, element->GetStyle());
        for (float value : {element->m_MinWidth, element->m_MaxWidth, element->m_MinHeight, element->m_MaxHeight, element->m_Rect.x,
                            element->m_Rect.y, element->m_Rect.width, element->m_Rect.height})
            EXPECT_EQ(0.0f, value);
        EXPECT_EQ(0, element->m_StretchWidth + element->m_StretchHeight);
    }
    // Both values are those scribbled at the start. Renewal removes a held element from the list
    // but leaves its contents alone, since they belong to the other holder now.
    EXPECT_EQ(5.0f, held->m_MinWidth);
    EXPECT_EQ(3.0f, held->m_Rect.width);
}

// Renewing lets go of every entry it cannot keep as a spare, beside ones it keeps or not: after it
// the list holds nothing, and only the other holder holds what it could not keep.
TEST_F(ManagedGUILayoutTest, RenewingAGroupLetsGoOfTheEntriesItCannotKeep)
{
    struct Case
    {
        const char* what;
        Managed::Ref<GUILayoutElement> (*make)();
        bool withKeptEntry;
    };
    // The rows differ in why the entry cannot be kept, and in whether another entry before it can.
    // The second matters because an entry that is kept must not make the one after it stay in the
    // list.
    const Case cases[] = {
        {"an element held elsewhere", [] { return Managed::New<GUILayoutElement>(); }, false},
        {"an element held elsewhere, after one kept", [] { return Managed::New<GUILayoutElement>(); }, true},
        {"a group held elsewhere", [] { return Managed::Ref<GUILayoutElement>(Managed::New<GUILayoutGroup>().Get()); }, false},
        {"a scroll group", [] { return Managed::Ref<GUILayoutElement>(Managed::New<GUILayoutScrollGroup>().Get()); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Managed::Ref<GUILayoutGroup> top = Managed::New<GUILayoutGroup>();
        // This element is held by the list alone, so it is one that can be kept as a spare.
        if (c.withKeptEntry)
            top->Add(Managed::New<GUILayoutElement>().Get());
        Managed::Ref<GUILayoutElement> held = c.make();
        top->Add(held.Get());
        // One reference is the test's and one the list's. Checking it first makes sure that the 1
        // expected below really is the list letting go.
        ASSERT_EQ(2u, held->GetReferenceCount());
        // Renewal succeeds although an entry is held elsewhere: only the number of holders of the
        // group itself decides.
        ASSERT_TRUE(top->RenewIfHeldOnlyBy(1));
        EXPECT_EQ(0, top->GetEntries().GetCount());
        EXPECT_EQ(1u, held->GetReferenceCount());
    }
}

// A renewed group and the plain groups it held take the none style's stretch and margin as they
// are now, like a group constructed now, also once a script has changed the none style.
TEST_F(ManagedGUILayoutTest, RenewedGroupsTakeTheNoneStylesCurrentStretchAndMargin)
{
    {
        // Whatever other cases left spare is taken first.
        std::vector<Managed::Ref<GUILayoutGroup>> taken;
        for (int32_t i = 0; i < 70; ++i)
            taken.push_back(GUILayoutGroup::MakePlain());
    }
    VornaEngine::GUIStyle& none = *VornaEngine::GUIStyle::GetNone();
    VornaEngine::RectOffset& noneMargin = *none.GetMargin();
    // The none style is one object shared by all code, so its values are copied here and written
    // back at the end, for the sake of the tests that follow.
    const int32_t saved[] = {noneMargin.GetLeft(), noneMargin.GetRight(), noneMargin.GetTop(), noneMargin.GetBottom()};
    const bool savedStretch[] = {none.GetStretchWidth(), none.GetStretchHeight()};
    struct Case
    {
        bool stretchWidth;
        bool stretchHeight;
        int32_t left, right, top, bottom;
    };
    // The second case turns both stretches round and changes three of the four edges, so values
    // remembered from the first case would be noticed.
    for (const Case& c : {Case{false, true, 1, 2, 3, 4}, Case{true, false, 0, 9, 0, 7}})
    {
        none.SetStretchWidth(c.stretchWidth);
        none.SetStretchHeight(c.stretchHeight);
        SetEdges(noneMargin, c.left, c.right, c.top, c.bottom);
        // Both groups start with a style other than the none style, so the values checked below
        // can only come from renewal.
        Managed::Ref<GUILayoutGroup> top = Group(false, StyleWithMargin(5, 6, 7, 8).Get());
        Managed::Ref<GUILayoutGroup> child = Group(false, StyleWithMargin(5, 6, 7, 8).Get());
        top->Add(child.Get());
        GUILayoutGroup* const childAt = child.Get();
        child = nullptr;
        ASSERT_TRUE(top->RenewIfHeldOnlyBy(1));
        Managed::Ref<GUILayoutGroup> spare = GUILayoutGroup::MakePlain();
        // Makes sure that the group handed out is the child just dropped. A newly made one would
        // pass the checks below without showing anything about reuse.
        ASSERT_EQ(childAt, spare.Get());
        for (GUILayoutGroup* group : {top.Get(), spare.Get()})
        {
            ExpectLikeANewGroup(*group, "renewed");
            // The values are also compared with the case itself, not just with a new group, as the
            // two could agree with each other and both be out of date.
            EXPECT_EQ(int32_t(c.stretchWidth), group->m_StretchWidth);
            EXPECT_EQ(int32_t(c.stretchHeight), group->m_StretchHeight);
            EXPECT_EQ(c.left, group->GetMargin()->GetLeft());
            EXPECT_EQ(c.right, group->GetMargin()->GetRight());
            EXPECT_EQ(c.top, group->GetMargin()->GetTop());
            EXPECT_EQ(c.bottom, group->GetMargin()->GetBottom());
        }
    }
    none.SetStretchWidth(savedStretch[0]);
    none.SetStretchHeight(savedStretch[1]);
    SetEdges(noneMargin, saved[0], saved[1], saved[2], saved[3]);
}

// A spare element may keep the none style for the next request; constructed, it is exactly a new
// element constructed alike, whichever style it had and whichever style the request brings, and
// it keeps no other style alive.
TEST_F(ManagedGUILayoutTest, ASpareElementConstructedForARequestIsLikeANewOneConstructedAlike)
{
    {
        // Whatever other cases left spare is taken first.
        std::vector<Managed::Ref<GUILayoutElement>> taken;
        for (int32_t i = 0; i < 600; ++i)
            taken.push_back(GUILayoutGroup::MakeBlankElement());
    }
    Managed::Ref<VornaEngine::GUIStyle> own = StyleWithMargin(1, 2, 3, 4);
    own->SetStretchWidth(true);
    own->SetFixedHeight(12.0f);
    VornaEngine::GUIStyle* const none = VornaEngine::GUIStyle::GetNone();
    // Two styles before and two after give four combinations: the none style kept or replaced, and
    // the other style replaced by none or by itself.
    for (VornaEngine::GUIStyle* before : {none, own.Get()})
        for (VornaEngine::GUIStyle* request : {none, own.Get()})
        {
            Managed::Ref<GUILayoutGroup> top = Managed::New<GUILayoutGroup>();
            {
                Managed::Ref<GUILayoutElement> dropped = Managed::New<GUILayoutElement>();
                dropped->ConstructWithSizes(5.0f, 6.0f, 7.0f, 8.0f, before);
                dropped->m_Rect = MakeRect(1, 2, 3, 4);
                top->Add(dropped.Get());
            }
            const uint32_t ownCount = own->GetReferenceCount();
            ASSERT_TRUE(top->RenewIfHeldOnlyBy(1));
            // An element that had the other style must give it up when it becomes a spare, so the
            // count falls by one. Where it had the none style, the count of the other style does
            // not move.
            EXPECT_EQ(before == own.Get() ? ownCount - 1 : ownCount, own->GetReferenceCount()) << "a spare holds no other style";
            // An element from here may still have its old none style, so it must be constructed
            // before use. MakeBlankElement, in contrast, gives one without a style.
            Managed::Ref<GUILayoutElement> reused = GUILayoutGroup::MakeElementToConstruct();
            // Minimum and maximum differ on both axes, so fields that were swapped or skipped
            // would show. The style's fixed height of 12 also lies outside the 10 to 11 asked for,
            // so it matters whether the style was applied.
            reused->ConstructWithOptions(20.0f, 30.0f, 10.0f, 11.0f, request, nullptr);
            Managed::Ref<GUILayoutElement> fresh = Managed::New<GUILayoutElement>();
            fresh->ConstructWithOptions(20.0f, 30.0f, 10.0f, 11.0f, request, nullptr);
            const char* which = request == none ? "none style requested" : "own style requested";
            EXPECT_EQ(fresh->GetStyle(), reused->GetStyle()) << which;
            for (float GUILayoutElement::*field : {&GUILayoutElement::m_MinWidth, &GUILayoutElement::m_MaxWidth,
                                                   &GUILayoutElement::m_MinHeight, &GUILayoutElement::m_MaxHeight})
                EXPECT_EQ((*fresh).*field, (*reused).*field) << which;
            EXPECT_EQ(fresh->m_StretchWidth, reused->m_StretchWidth) << which;
            EXPECT_EQ(fresh->m_StretchHeight, reused->m_StretchHeight) << which;
            // The old rectangle was (1, 2, 3, 4) and construction is given none, so the zeros show
            // that it was cleared on the way.
            for (float value : {reused->m_Rect.x, reused->m_Rect.y, reused->m_Rect.width, reused->m_Rect.height})
                EXPECT_EQ(0.0f, value) << which;
        }
}

// A content request's element is what a new element constructed with the measured size, the
// style and the options gives, whichever of the style's fixed sizes and stretches are set and
// whichever options override them.
TEST_F(ManagedGUILayoutTest, AContentRequestsElementIsLikeANewOneConstructedWithItsSizeStyleAndOptions)
{
    struct StyleCase
    {
        float fixedWidth;
        bool stretchWidth;
        float fixedHeight;
        bool stretchHeight;
    };
    const StyleCase styles[] = {{0, true, 0, true}, {0, false, 0, true}, {0, true, 0, false}, {12, true, 0, true},
                                {0, true, 7, true}, {12, false, 7, false}, {0, false, 9, true}};
    // A null array stands for a request without options, the most common call; the other two
    // arrays override a size and a stretch, or a stretch alone.
    Managed::Ref<System::Array> noOptions;
    // Holds a width of 33 and stretching in height. Together they meet styles that fix either size
    // or do not stretch, so option and style disagree in many of the combinations.
    Managed::Ref<System::Array> widthAndStretch = System::Array::NewOf<VornaEngine::GUILayoutOption>(2);
    widthAndStretch->SetRef(0, GUILayout::MakeSizeOption(33).Get());
    widthAndStretch->SetRef(1, GUILayout::MakeHeightStretchOption(true).Get());
    Managed::Ref<System::Array> noHeightStretch = System::Array::NewOf<VornaEngine::GUILayoutOption>(1);
    noHeightStretch->SetRef(0, GUILayout::MakeHeightStretchOption(false).Get());
    Managed::Ref<VornaEngine::GUIContent> content = VornaEngine::GUIContent::GetNone();
    MakeProbe("content");
    for (const StyleCase& c : styles)
        for (System::Array* options : {noOptions.Get(), widthAndStretch.Get(), noHeightStretch.Get()})
        {
            SCOPED_TRACE(testing::Message() << "fixed " << c.fixedWidth << " x " << c.fixedHeight << ", stretch " << c.stretchWidth
                                            << " " << c.stretchHeight << ", options " << (options ? options->GetLength() : 0));
            Managed::Ref<VornaEngine::GUIStyle> style = StyleWithMargin(1, 2, 3, 4);
            style->SetFixedWidth(c.fixedWidth);
            style->SetStretchWidth(c.stretchWidth);
            style->SetFixedHeight(c.fixedHeight);
            style->SetStretchHeight(c.stretchHeight);
            Managed::Ref<GUILayoutElement> requested;
            Managed::Ref<GUILayoutElement> fresh = Managed::New<GUILayoutElement>();
            // The one probe gets a new action in each round. The old action refers to locals that
            // are gone by then, and it is replaced before the next repaint could run it.
            GUIProbeActions()["content"] = [&](GUIState&) {
                if (VornaEngine::Event::GetCurrent()->GetType() != kEventLayout)
                    return;
                GUILayoutUtility::GetRectForContent(content.Get(), style.Get(), options);
                GUILayoutGroup& top = *GUILayoutUtility::Current().m_TopLevel;
                // A request is added at the end of the open group, which is the top level here, so
                // the last entry is the one just made.
                requested = top.GetEntries()[top.GetEntries().GetCount() - 1];
                // Measured during the same event and with the same style as the request, without
                // any limits. The measured width and height then serve as both minimum and
                // maximum.
                const VornaEngine::Vector2 size = style->CalcSizeWithConstraints(content.Get(), VornaEngine::Vector2{0, 0});
                fresh->ConstructWithOptions(size.x, size.x, size.y, size.y, style.Get(), options);
            };
            Repaint();
            ASSERT_TRUE(requested);
            // None of these styles wraps text, so the request must be of the plain element class
            // itself and not of the class for wrapped text.
            EXPECT_EQ(&GUILayoutElement::StaticClass(), &requested->GetClass());
            EXPECT_EQ(fresh->GetStyle(), requested->GetStyle());
            EXPECT_EQ(fresh->m_MinWidth, requested->m_MinWidth);
            EXPECT_EQ(fresh->m_MaxWidth, requested->m_MaxWidth);
            EXPECT_EQ(fresh->m_MinHeight, requested->m_MinHeight);
            EXPECT_EQ(fresh->m_MaxHeight, requested->m_MaxHeight);
            EXPECT_EQ(fresh->m_StretchWidth, requested->m_StretchWidth);
            EXPECT_EQ(fresh->m_StretchHeight, requested->m_StretchHeight);
        }
}

// The layout keeps a style's fixed sizes, stretching, wrapping and image position as it read
// them; a setter between two requests of one layout event makes the second request see the
// change: it is made as the style's getters now say (wrapped text or a plain element, and the
// plain element's stretching), and differs from the first.
TEST_F(ManagedGUILayoutTest, ARequestAfterItsStyleChangedInTheSameLayoutEventIsMadeForTheChangedStyle)
{
    using VornaEngine::GUIStyle;
    struct Change
    {
        const char* what;
        void (*before)(GUIStyle&);
        void (*change)(GUIStyle&);
    };
    // The last four rows change whether the request becomes wrapped text at all, and the first
    // four change the sizes or stretches. The first function brings the style into its starting
    // state, which some changes need to have any effect.
    const Change changes[] = {
        {"a fixed width", [](GUIStyle&) {}, [](GUIStyle& s) { s.SetFixedWidth(12.0f); }},
        {"a fixed height", [](GUIStyle&) {}, [](GUIStyle& s) { s.SetFixedHeight(7.0f); }},
        {"no stretching across", [](GUIStyle&) {}, [](GUIStyle& s) { s.SetStretchWidth(false); }},
        {"stretching down", [](GUIStyle&) {}, [](GUIStyle& s) { s.SetStretchHeight(true); }},
        {"wrapping", [](GUIStyle&) {}, [](GUIStyle& s) { s.SetWordWrap(true); }},
        {"no wrapping", [](GUIStyle& s) { s.SetWordWrap(true); }, [](GUIStyle& s) { s.SetWordWrap(false); }},
        {"a wrapping style's image alone", [](GUIStyle& s) { s.SetWordWrap(true); }, [](GUIStyle& s) { s.SetImagePosition(2); }},
        {"a fixed height stopping the wrapping", [](GUIStyle& s) { s.SetWordWrap(true); }, [](GUIStyle& s) { s.SetFixedHeight(9.0f); }},
    };
    struct Made
    {
        const Managed::Class* klass;
        int32_t stretchWidth;
        int32_t stretchHeight;
        float minWidth;
        float minHeight;
    };
    auto made = [](GUILayoutElement& element) {
        return Made{&element.GetClass(), element.m_StretchWidth, element.m_StretchHeight, element.m_MinWidth, element.m_MinHeight};
    };
    // What a request of the style must be made as, from the getters.
    auto expected = [](GUIStyle& style) {
        // Text wraps only when the style asks for it, fixes no height and shows more than the
        // image; 2 is the image position that rules wrapping out. The stretches follow the rule
        // for other requests: a fixed size stops them on its axis.
        const bool wraps = style.GetFixedHeight() == 0.0f && style.GetWordWrap() && style.GetImagePosition() != 2;
        const Managed::Class* klass = wraps ? &GUILayoutWrappedText::StaticClass() : &GUILayoutElement::StaticClass();
        return std::make_pair(klass, std::make_pair(int32_t(style.GetFixedWidth() == 0.0f && style.GetStretchWidth()),
                                                    int32_t(style.GetFixedHeight() == 0.0f && style.GetStretchHeight())));
    };
    Managed::Ref<VornaEngine::GUIContent> content = VornaEngine::GUIContent::GetNone();
    MakeProbe("changing");
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        Managed::Ref<GUIStyle> style = StyleWithMargin(0, 0);
        c.before(*style);
        std::vector<Made> requests;
        std::pair<const Managed::Class*, std::pair<int32_t, int32_t>> wanted;
        GUIProbeActions()["changing"] = [&](GUIState&) {
            if (VornaEngine::Event::GetCurrent()->GetType() != kEventLayout)
                return;
            GUILayoutGroup& top = *GUILayoutUtility::Current().m_TopLevel;
            GUILayoutUtility::GetRectForContent(content.Get(), style.Get(), nullptr);
            requests.push_back(made(*top.GetEntries()[top.GetEntries().GetCount() - 1]));
            // The change is made between two requests of one event. The first request has already
            // made the layout read the style, so whatever it remembers of it is out of date now.
            c.change(*style);
            // Worked out right after the change and before the second request, from the getters
            // alone, so it does not depend on what the layout remembers.
            wanted = expected(*style);
            GUILayoutUtility::GetRectForContent(content.Get(), style.Get(), nullptr);
            requests.push_back(made(*top.GetEntries()[top.GetEntries().GetCount() - 1]));
        };
        Repaint();
        ASSERT_EQ(2u, requests.size());
        const Made& first = requests[0];
        const Made& second = requests[1];
        EXPECT_EQ(wanted.first, second.klass);
        // The stretches are compared for plain elements only; for wrapped text the class is what
        // the change was about.
        if (second.klass == &GUILayoutElement::StaticClass())
        {
            EXPECT_EQ(wanted.second.first, second.stretchWidth);
            EXPECT_EQ(wanted.second.second, second.stretchHeight);
        }
        // Checks the table itself: if a change made no difference to the request, a layout that
        // missed it would pass the checks above unnoticed.
        EXPECT_TRUE(first.klass != second.klass || first.stretchWidth != second.stretchWidth ||
                    first.stretchHeight != second.stretchHeight || first.minWidth != second.minWidth || first.minHeight != second.minHeight)
            << "the change makes no other request";
    }
}

// The screen of the kept-layout test, whose width changes between frames.
int32_t s_KeptLayoutScreenWidth = kLayoutScreenWidth;
// Variables and not constants, as the width changes between frames. The screen type is given their
// addresses and so sees a new value without being made again.
int32_t s_KeptLayoutScreenHeight = kLayoutScreenHeight;

// A frame whose layout requests are those of the frame before gets the rectangles a full pass
// gives; so does a frame after any one thing the pass reads changed (a style's margin, padding,
// stretching or fixed size, a group style's, also while the group is open, an option, a request's
// size, the screen, the number or the order of the requests, a request moving between groups). Each changed frame is compared with the same frame laid out
// with nothing kept, and each change moves some rectangle.
TEST_F(ManagedGUILayoutTest, AFrameLikeTheLastOneOrChangedInAnyInputIsLaidOutAsWithNothingKept)
{
    // The screen made by the fixture has a constant size, so it is replaced by one that reads the
    // two variables. TearDown destroys whichever screen is current and needs no change for this.
    DestroyScreenManager();
    SetScreenManagerFactory(&ScreenForTests<&s_KeptLayoutScreenWidth, &s_KeptLayoutScreenHeight>::Make);
    CreateScreenManager();
    // Made before: the first pass making it would make the next frame differ anyway.
    GUILayoutUtility::GetSpaceStyle();
    // The default values describe the frame that all changes start from, and each change alters
    // one member.
    struct Config
    {
        int32_t margin[4] = {2, 3, 4, 5};
        int32_t groupPadding[4] = {1, 2, 6, 7};
        int32_t groupMargin[4] = {0, 0, 0, 0};
        bool stretchWidth = true;
        float fixedWidth = 0.0f;
        bool groupStretchHeight = false;
        float groupFixedHeight = 0.0f;
        float optionWidth = 0.0f;
        float firstHeight = 14.0f;
        int32_t requests = 4;
        bool swapped = false;
        // The last of the group's requests made after the group ends instead.
        bool lastMovedOut = false;
        // The group style stretching from inside the pass, after the group took its stretch.
        bool groupStretchesLater = false;
        int32_t screenWidth = kLayoutScreenWidth;
    };
    // The same two style objects serve all frames, and their values are rewritten before each one.
    // A kept layout therefore cannot tell frames apart by the style object and has to notice the
    // changed value.
    Managed::Ref<VornaEngine::GUIStyle> request = StyleWithMargin(0, 0);
    Managed::Ref<VornaEngine::GUIStyle> group = StyleWithMargin(0, 0);
    Config config;
    std::vector<VornaEngine::Rect> seen;
    MakeProbe("kept");
    // At the top level a request and a row whose first request shrinks with the screen; in an
    // area, a group of the group style with the requests of the request style, and one after it.
    GUIProbeActions()["kept"] = [&](GUIState&) {
        const bool repaint = VornaEngine::Event::GetCurrent()->GetType() == kEventRepaint;
        // Rectangles are noted only in the repaint, as the layout event answers the dummy. A frame
        // with the default values notes eight: three at the top level, four in the group and one
        // after it.
        auto note = [&](const VornaEngine::Rect& rect) {
            if (repaint)
                seen.push_back(rect);
        };
        Managed::Ref<System::Array> options;
        if (config.optionWidth != 0.0f)
        {
            options = System::Array::NewOf<VornaEngine::GUILayoutOption>(1);
            options->SetRef(0, GUILayout::MakeSizeOption(config.optionWidth).Get());
        }
        note(GUILayoutUtility::GetRectOfSize(20.0f, 8.0f, nullptr));
        GUILayout::BeginHorizontalGroup(nullptr);
        // The maximum of 700 is more than either screen width, 640 or 560, so this request follows
        // the screen and makes the narrower one visible in the result.
        note(GUILayoutUtility::ReserveRectOfSizeRange(100.0f, 700.0f, 12.0f, 12.0f, request.Get(), nullptr));
        note(GUILayoutUtility::GetRectOfSize(30.0f, 12.0f, nullptr));
        GUILayout::EndHorizontalGroup();
        GUILayout::BeginAreaInRect(MakeRect(10, 20, 300, 200));
        GUILayout::BeginVerticalGroupWithStyle(VornaEngine::GUIContent::GetNone(), group.Get(), nullptr);
        // Here the group has already taken its stretch from the style, so the change comes too
        // late for this group in this event, but it is there for the next one. The frame function
        // sets the flag anew before each frame.
        if (config.groupStretchesLater)
            group->SetStretchHeight(true);
        for (int32_t i = 0; i < config.requests; ++i)
        {
            const bool last = i == config.requests - 1;
            // With the flag set, the group ends before its last request, which then lands in the
            // area. The number and sizes of all requests stay the same; only the tree differs.
            if (last && config.lastMovedOut)
                GUILayout::EndVerticalGroup();
            // With the default values the heights are 14, 11, 12 and 13. With swapped set, the
            // first request gets 10 and the others 14, so they are 10, 14, 14 and 14. Changing
            // firstHeight to 19 alone gives 19, 11, 12 and 13.
            const float height = (i == 0) != config.swapped ? config.firstHeight : 10.0f + float(i);
            note(GUILayoutUtility::GetRectOfSizeWithStyle(40.0f, height, request.Get(), i == 1 ? options.Get() : nullptr));
        }
        if (!config.lastMovedOut)
            GUILayout::EndVerticalGroup();
        note(GUILayoutUtility::GetRectOfSizeWithStyle(50.0f, 15.0f, request.Get(), nullptr));
        GUILayout::EndArea();
    };
    // Writes all values of a configuration into the two styles, also the unchanged ones, so that
    // nothing is left over from the frame before. It answers a copy of the rectangles, since the
    // next frame clears the list.
    auto frame = [&](const Config& c) {
        config = c;
        const int32_t* m = c.margin;
        SetEdges(*request->GetMargin(), m[0], m[1], m[2], m[3]);
        request->SetStretchWidth(c.stretchWidth);
        request->SetFixedWidth(c.fixedWidth);
        SetEdges(*group->GetPadding(), c.groupPadding[0], c.groupPadding[1], c.groupPadding[2], c.groupPadding[3]);
        SetEdges(*group->GetMargin(), c.groupMargin[0], c.groupMargin[1], c.groupMargin[2], c.groupMargin[3]);
        group->SetStretchHeight(c.groupStretchHeight);
        group->SetFixedHeight(c.groupFixedHeight);
        s_KeptLayoutScreenWidth = c.screenWidth;
        seen.clear();
        Repaint();
        return seen;
    };
    auto expectSame = [](const std::vector<VornaEngine::Rect>& expected, const std::vector<VornaEngine::Rect>& laid) {
        ASSERT_EQ(expected.size(), laid.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i].x, laid[i].x) << "request " << i;
            EXPECT_EQ(expected[i].y, laid[i].y) << "request " << i;
            EXPECT_EQ(expected[i].width, laid[i].width) << "request " << i;
            EXPECT_EQ(expected[i].height, laid[i].height) << "request " << i;
        }
    };
    // A different number of rectangles counts as a difference as well, which is how the case with
    // five requests instead of four passes.
    auto differs = [](const std::vector<VornaEngine::Rect>& a, const std::vector<VornaEngine::Rect>& b) {
        if (a.size() != b.size())
            return true;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height)
                return true;
        return false;
    };
    struct Change
    {
        const char* what;
        void (*apply)(Config&);
    };
    const Change changes[] = {
        {"nothing", [](Config&) {}},
        {"a request style's left margin", [](Config& c) { c.margin[0] = 9; }},
        {"a request style's bottom margin", [](Config& c) { c.margin[3] = 11; }},
        {"a group style's padding", [](Config& c) { c.groupPadding[2] = 13; }},
        {"a group style's margin", [](Config& c) { c.groupMargin[0] = 8; }},
        {"a request style's stretching", [](Config& c) { c.stretchWidth = false; }},
        {"a request style's fixed width", [](Config& c) { c.fixedWidth = 33.0f; }},
        {"a group style's stretching", [](Config& c) { c.groupStretchHeight = true; }},
        {"a group style's fixed height", [](Config& c) { c.groupFixedHeight = 90.0f; }},
        {"an option", [](Config& c) { c.optionWidth = 70.0f; }},
        {"a request's size", [](Config& c) { c.firstHeight = 19.0f; }},
        {"the screen", [](Config& c) { c.screenWidth = 560; }},
        {"the number of requests", [](Config& c) { c.requests = 5; }},
        {"the order of requests", [](Config& c) { c.swapped = true; }},
        {"a request moving out of its group", [](Config& c) { c.lastMovedOut = true; }},
        {"a group style's stretching after the group began", [](Config& c) { c.groupStretchesLater = true; }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        // Nothing is kept from the change before, so the first frame is certain to be laid out in
        // full, and it is the layout that the next frame may wrongly reuse.
        VornaEngine::GUILayoutPassCache::Forget();
        const Config before;
        const std::vector<VornaEngine::Rect> first = frame(before);
        Config after;
        change.apply(after);
        // Laid out while the result of the first frame is still kept. Forgetting then comes before
        // the third frame, which has the same values and so shows what a full pass gives.
        const std::vector<VornaEngine::Rect> kept = frame(after);
        VornaEngine::GUILayoutPassCache::Forget();
        const std::vector<VornaEngine::Rect> fresh = frame(after);
        expectSame(fresh, kept);
        // An unchanged frame must match the first one. For a real change the opposite is required:
        // if no rectangle moved, a wrongly reused layout would look right too.
        if (std::string(change.what) == "nothing")
            expectSame(first, kept);
        else
            EXPECT_TRUE(differs(first, fresh)) << "the change moves no rectangle";
        // And back: the frame like the first one after the change.
        expectSame(first, frame(before));
    }
    s_KeptLayoutScreenWidth = kLayoutScreenWidth;
}

// Two passes over the same tree at the same place and with the same room (a group laid out as an
// area and then as a top level, at a screen of no size) each give their own results.
TEST_F(ManagedGUILayoutTest, AKeptLayoutIsOnlyReusedByTheSamePass)
{
    // Answers a new tree each time with equal contents, so the two layouts below cannot be told
    // apart by their requests.
    auto tree = [&] {
        Managed::Ref<GUILayoutGroup> column = Group(true);
        column->Add(Element(40, 80, nullptr).Get());
        column->Add(Element(30, 90, nullptr).Get());
        return column;
    };
    using Pass = void (*)(GUILayoutGroup&, float, float);
    const Pass narrow = [](GUILayoutGroup& group, float, float) {
        group.ComputeWidths();
        group.PlaceHorizontally(0, 50);
        group.ComputeHeights();
        group.PlaceVertically(0, 20);
    };
    // Differs from the narrow pass only in the width, 85 instead of 50, and that number is inside
    // the function. What LayOut is told about place and room is the same for both, so the function
    // itself has to count in the comparison.
    const Pass wide = [](GUILayoutGroup& group, float, float) {
        group.ComputeWidths();
        group.PlaceHorizontally(0, 85);
        group.ComputeHeights();
        group.PlaceVertically(0, 20);
    };
    VornaEngine::GUILayoutPassCache::Forget();
    // Made before: the first pass making it would make the second differ anyway.
    GUILayoutUtility::GetSpaceStyle();
    // Only the address matters: it says whose layout is kept. Both calls pass the same one, as two
    // passes over the layout of one owner would.
    const int32_t owner = 0;
    Managed::Ref<GUILayoutGroup> first = tree();
    VornaEngine::GUILayoutPassCache::LayOut(&owner, -1, *first, 0, 0, narrow);
    Managed::Ref<GUILayoutGroup> second = tree();
    VornaEngine::GUILayoutPassCache::LayOut(&owner, -1, *second, 0, 0, wide);
    Managed::Ref<GUILayoutGroup> fresh = tree();
    wide(*fresh, 0, 0);
    // The column is placed 85 wide. The first child stops at its maximum of 80, and the second may
    // go up to 90 and takes the full 85. A layout kept from the narrow pass could not reach these
    // widths, as it had 50.
    ExpectPlaced({{0, 80}, {0, 85}}, *fresh);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(fresh->GetEntries()[i]->m_Rect.x, second->GetEntries()[i]->m_Rect.x) << "child " << i;
        EXPECT_EQ(fresh->GetEntries()[i]->m_Rect.width, second->GetEntries()[i]->m_Rect.width) << "child " << i;
    }
    // The owner is a local whose address may be used again after this test, so nothing must stay
    // kept under it.
    VornaEngine::GUILayoutPassCache::Forget();
}

namespace
{
// Owners and windows of the same number keep apart, and selecting one again, right after itself
// or after others, answers its own state and makes it current.
TEST_F(ManagedGUILayoutTest, SelectingByIdAnswersEachOwnersOwnStateAndMakesItCurrent)
{
    Managed::Ref<VornaEngine::GUILayoutState> saved = Managed::New<VornaEngine::GUILayoutState>();
    // Selecting changes the current groups for the whole program. This state remembers which ones
    // were current before the test, and the last line points back at them.
    saved->PointAt(GUILayoutUtility::Current());
    struct Selection
    {
        int32_t id;
        bool isWindow;
    };
    // Covers a repeat right after itself, a window with the number of an owner, another owner in
    // between and the way back to both, so a shortcut for the last selection as well as the lookup
    // behind it are used.
    const Selection order[] = {{7001, false}, {7001, false}, {7001, true}, {7002, false}, {7001, false}, {7001, true}, {7001, true}};
    std::map<std::pair<int32_t, bool>, VornaEngine::GUILayoutState*> first;
    for (const Selection& s : order)
    {
        VornaEngine::GUILayoutState* state = GUILayoutUtility::SelectStateById(s.id, s.isWindow);
        ASSERT_NE(nullptr, state);
        // Stores the state only when the pair of number and kind is new; later it answers the
        // entry already there. The comparison below therefore says something from the second
        // selection of a pair on.
        auto [at, added] = first.emplace(std::make_pair(s.id, s.isWindow), state);
        EXPECT_EQ(at->second, state) << s.id << (s.isWindow ? " window" : " owner");
        // The current state is compared by its groups and not by its address: it points at the
        // groups of the selected state.
        EXPECT_EQ(state->m_TopLevel.Get(), GUILayoutUtility::Current().m_TopLevel.Get()) << s.id;
        EXPECT_EQ(state->m_Areas.Get(), GUILayoutUtility::Current().m_Areas.Get()) << s.id;
    }
    EXPECT_EQ(3u, first.size());
    std::set<VornaEngine::GUILayoutState*> distinct;
    for (const auto& entry : first)
        distinct.insert(entry.second);
    // The seven selections use three pairs: owner 7001, window 7001 and owner 7002. Counting
    // distinct states as well is needed because one state shared by all would pass every check in
    // the loop.
    EXPECT_EQ(3u, distinct.size());
    GUILayoutUtility::Current().PointAt(*saved);
}
}
