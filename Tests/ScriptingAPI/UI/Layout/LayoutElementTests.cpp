// A layout element overrides the sizes the queries see by its higher priority (0 is a value, a
// negative one is none) and asks for its layout only when a value really changes.
#include <gtest/gtest.h>

#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/LayoutQueries.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutScene.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutTestClasses.h"

using VornaEngine::RectTransform;
using VornaEngine::UI::LayoutElement;
using VornaEngine::UI::LayoutQueries;

namespace
{
// Adds nothing to LayoutScene; the empty queue each case starts from comes from the base SetUp.
class LayoutElementTest : public LayoutScene
{
};
}

TEST_F(LayoutElementTest, OnlyAChangedValueOfAnOperatingElementRequestsItsLayout)
{
    // The child driver on the group is what gives a request from the child somewhere to climb to,
    // so the queue holds the group and never the child.
    Managed::Ref<RectTransform> group = NewRect("group");
    Managed::Ref<RectTransform> child = NewRect("child", group.Get());
    Add<UIFrameworkTests::TestChildDriver>(group.Get());
    Managed::Ref<LayoutElement> element = Add<LayoutElement>(child.Get());
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{group.Get()})) << "enabling asks";
    RunQueued();
    // Empties the queue and the shared log, so the table below sees only what its own setters
    // cause.
    TakeLog();

    // The rows run in order on one element, so each expectation depends on the value left before
    // it. The first -1 equals the initial value and asks for nothing, and 20 asks once but not
    // when repeated. Going from -1 to -3 does ask, although both mean no opinion, because the
    // stored numbers are compared.
    const struct
    {
        void (LayoutElement::*set)(float);
        float value;
        bool requests;
    } cases[] = {
        {&LayoutElement::SetMinimumWidth, -1.0f, false},
        {&LayoutElement::SetMinimumWidth, 20.0f, true},
        {&LayoutElement::SetMinimumWidth, 20.0f, false},
        {&LayoutElement::SetIdealHeight, 0.0f, true},
        {&LayoutElement::SetGrowWidth, 2.0f, true},
        {&LayoutElement::SetGrowHeight, -1.0f, false},
        {&LayoutElement::SetMinimumHeight, 5.0f, true},
        {&LayoutElement::SetIdealWidth, -3.0f, true},
    };
    for (const auto& c : cases)
    {
        (element.Get()->*c.set)(c.value);
        EXPECT_EQ(!QueuedRoots().empty(), c.requests) << c.value;
        // Without a run after each row, a task queued by one row would still be there for the next
        // and hide a row that asks for nothing.
        RunQueued();
    }
    element->SetExcludeFromLayout(true);
    EXPECT_EQ(QueuedRoots().size(), 1u);
    RunQueued();
    EXPECT_EQ(element->GetIdealWidth(), -3.0f) << "stored unclamped";

    element->SetEnabled(false);
    // Clears whatever disabling queued, so the next check covers the setter alone.
    RunQueued();
    element->SetGrowWidth(7.0f);
    EXPECT_TRUE(QueuedRoots().empty()) << "a disabled element stores silently";
    EXPECT_EQ(element->GetGrowWidth(), 7.0f);
    child->SetParent(nullptr, false);
    EXPECT_TRUE(QueuedRoots().empty());
    TakeLog();
}

TEST_F(LayoutElementTest, ItsValuesWinOverOtherSourcesZeroIncludedNegativeGivesThemBack)
{
    Managed::Ref<RectTransform> rect = NewRect("rect");
    Managed::Ref<UIFrameworkTests::TestSizeSource> image = Add<UIFrameworkTests::TestSizeSource>(rect.Get());
    image->minimum = 10.0f;
    image->ideal = 100.0f;
    image->grow = 1.0f;
    Managed::Ref<LayoutElement> element = Add<LayoutElement>(rect.Get());
    // The test source keeps its default priority 0, so any value of 0 or more given to the element
    // outranks it.
    EXPECT_EQ(element->GetSizePriority(), 1);
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 100.0f) << "a fresh element says nothing";
    EXPECT_EQ(LayoutQueries::GetGrowHeight(rect.Get()), 1.0f);

    element->SetIdealWidth(0.0f);
    // The minimum has to be zeroed too: an ideal query never answers below the minimum, so the
    // image's 10 would otherwise turn the ideal of 0 into 10.
    element->SetMinimumWidth(0.0f);
    element->SetGrowHeight(0.0f);
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 0.0f);
    EXPECT_EQ(LayoutQueries::GetMinimumWidth(rect.Get()), 0.0f);
    EXPECT_EQ(LayoutQueries::GetGrowHeight(rect.Get()), 0.0f);
    EXPECT_EQ(LayoutQueries::GetIdealHeight(rect.Get()), 100.0f) << "an axis it leaves alone";

    element->SetIdealWidth(-1.0f);
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 100.0f);
    // An enabled element would answer 40 here, so getting 100 back proves that it was skipped and
    // not merely silent.
    element->SetIdealWidth(40.0f);
    element->SetEnabled(false);
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 100.0f) << "a disabled element is not asked";
    RunQueued();
}
