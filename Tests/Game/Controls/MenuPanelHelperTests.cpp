// The stick help panel: the live highlight over the stick's eight sectors, the tabs' labels and
// selection, opening and closing, and the tabs' visibility.
#include <cmath>
#include <string>
#include <tuple>

#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/TouchControl.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Game/Controls/ControlsTestRig.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
// The four colours differ from one another, so a label or button colour read back tells which of
// the helper's colour fields it was painted from.
const VornaEngine::Color kPlain {1.0f, 1.0f, 1.0f, 1.0f};
const VornaEngine::Color kHighlight {1.0f, 0.5f, 0.0f, 1.0f};
const VornaEngine::Color kTab {0.2f, 0.2f, 0.2f, 1.0f};
const VornaEngine::Color kSelectedTab {0.9f, 0.9f, 0.1f, 1.0f};

// Exact float comparison is enough because the tests expect the helper's colour fields to be
// passed on unchanged; a blended or rounded colour matches none of the four.
bool Same(const VornaEngine::Color& a, const VornaEngine::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Puts a help panel on the rig's scene and ties it to the rig's own stick, so the tests drive it
// with scripted finger 9 and read the result off the labels, the tab buttons and the tweens.
class MenuPanelHelperTest : public ControlsTest
{
protected:
    // The scene comes first because the helper needs m_Stick, which is null until then. No frame
    // runs between adding the helper and filling its last field, so its first update finds
    // everything set.
    void SetUp() override
    {
        ControlsTest::SetUp();
        MakeScene();
        m_Helper = MakeObject("StickHelp").AddComponentOfType<MenuPanelHelper>().Get();
        m_Helper->labelColor = kPlain;
        m_Helper->highlightColor = kHighlight;
        m_Helper->tabColor = kTab;
        m_Helper->selectedTabColor = kSelectedTab;
        m_Helper->stick = m_Stick;
        m_Helper->directionLabels = System::Array::NewOf<Managed::Ref<UILabel>>(MenuPanelHelper::kDirectionCount);
        for (int32_t i = 0; i < MenuPanelHelper::kDirectionCount; ++i)
        {
            // Each label is held twice: in the helper's array, which the code under test uses, and
            // in m_Labels, which lets a test read or repaint it directly.
            m_Labels[i] = MakeObject(("DirectionLabel" + std::to_string(i)).c_str()).AddComponentOfType<UILabel>().Get();
            m_Helper->directionLabels->SetRef(i, m_Labels[i]);
        }
        m_Helper->tab1Terms = Terms("first");
        m_Helper->tab2Terms = Terms("second");
        m_Helper->tab3Terms = Terms("third");
        m_Helper->panelTween = MakeTween("HelpPanel");
        m_Helper->labelsTween = MakeTween("HelpLabels");
        // The tuples hold addresses of the helper's fields so that the loop can assign through
        // them. Each tab's tween and button share one game object, so hiding the tween's object
        // hides the button with it.
        for (auto [tween, button, name] : {std::tuple {&m_Helper->tab1Tween, &m_Helper->tab1Button, "Tab1"},
                                           std::tuple {&m_Helper->tab2Tween, &m_Helper->tab2Button, "Tab2"},
                                           std::tuple {&m_Helper->tab3Tween, &m_Helper->tab3Button, "Tab3"}})
        {
            *tween = MakeTween(name);
            *button = (*tween)->GetGameObject()->AddComponentOfType<UIButton>();
        }
    }
    // Makes eight terms such as "first0" to "first7", each with its own English text, "first0!" to
    // "first7!". The text on a label therefore shows which tab wrote it, which slot it came from
    // and that the lookup took place.
    static Managed::Ref<System::Array> Terms(const std::string& stem)
    {
        Managed::Ref<System::Array> terms = System::Array::NewOf<Managed::Ref<System::String>>(MenuPanelHelper::kDirectionCount);
        for (int32_t i = 0; i < MenuPanelHelper::kDirectionCount; ++i)
        {
            const std::string term = stem + std::to_string(i);
            terms->SetRef(i, System::String::New(term.c_str()).Get());
            // The label shows the term's text, not the term.
            Localization::Set(System::String::New("English").Get(), System::String::New(term.c_str()).Get(),
                              System::String::New((term + "!").c_str()).Get());
        }
        return terms;
    }
    Managed::Ref<UITweenBase> MakeTween(const char* name)
    {
        Managed::Ref<UITweenBase> tween = MakeObject(name).AddComponentOfType<TweenAlpha>();
        tween->SetEnabled(false);
        return tween;
    }
    // The stick moved to the angle at its full radius (finger 9 already down).
    void MoveStick(float degrees)
    {
        PushStickTo(degrees, 1.0f);
    }
    // The stick's centre is at (200, 200) and its radius is 50, so 120 degrees at 0.54 puts the
    // finger near (186.5, 223.4). The touch is sent as moved, so an earlier PushStick must have
    // put finger 9 down. The extra frame lets the helper see the new position.
    void PushStickTo(float degrees, float fraction)
    {
        const float radians = degrees * 3.14159265f / 180.0f;
        Frame({{9, 200.0f + 50.0f * fraction * std::cos(radians), 200.0f + 50.0f * fraction * std::sin(radians), kMoved}});
        RunFrames(1);
    }
    std::string LabelText(int32_t i) { return m_Labels[i]->GetText()->ToUTF8(); }
    // Returns the index of the one highlighted label, -1 if there is none and -2 if there are
    // several. Once at -2 it stays there, so a third match cannot turn it back into an index.
    int HighlightedLabel()
    {
        int found = -1;
        for (int32_t i = 0; i < MenuPanelHelper::kDirectionCount; ++i)
            if (Same(m_Labels[i]->GetColor(), kHighlight))
                found = found == -1 ? i : -2;
        return found;
    }

    MenuPanelHelper* m_Helper = nullptr;
    UILabel* m_Labels[MenuPanelHelper::kDirectionCount] = {};
};
}

TEST_F(MenuPanelHelperTest, TheSectorsSplitTheCircleAndExactly22AndAHalfBelongsToNone)
{
    struct Case
    {
        float angle;
        int32_t direction;
    };
    // The inner loop asks all eight sectors about each angle, so an overlap fails as well as a
    // miss. Sector 0 runs across the jump from 180 to -180: it takes 157.5 and -157.6, while
    // -157.5 already belongs to 7.
    for (const Case& c : {Case {180.0f, 0}, Case {157.5f, 0}, Case {-157.6f, 0}, Case {120.0f, 1}, Case {90.0f, 2}, Case {45.0f, 3},
                          Case {0.0f, 4}, Case {-22.4f, 4}, Case {-22.6f, 5}, Case {-67.4f, 5}, Case {-90.0f, 6}, Case {-157.5f, 7}})
    {
        SCOPED_TRACE(c.angle);
        for (int32_t d = 0; d < MenuPanelHelper::kDirectionCount; ++d)
            EXPECT_EQ(MenuPanelHelper::InSector(d, c.angle), d == c.direction) << d;
    }
    // 22.5 is the border between sector 3 (around 45) and sector 4 (around 0), and both leave it
    // out. A float holds 22.5, 67.5 and 157.5 exactly, so these border checks do not depend on
    // rounding.
    for (int32_t d = 0; d < MenuPanelHelper::kDirectionCount; ++d)
        EXPECT_FALSE(MenuPanelHelper::InSector(d, 22.5f)) << d;
    // -22.5 lies in both 4 and 5 (the highlight tests 5 first); -67.5 in 6 alone.
    EXPECT_TRUE(MenuPanelHelper::InSector(4, -22.5f) && MenuPanelHelper::InSector(5, -22.5f));
    EXPECT_TRUE(MenuPanelHelper::InSector(6, -67.5f) && !MenuPanelHelper::InSector(5, -67.5f));
}

TEST_F(MenuPanelHelperTest, TheHighlightFollowsTheStickAndClearsOnceInsideThreeTenths)
{
    EXPECT_EQ(m_Helper->currentDirection, MenuPanelHelper::kNoDirection);
    PushStick(100.0f, 1.0f);
    RunFrames(1);
    EXPECT_EQ(m_Helper->currentDirection, 2);
    EXPECT_EQ(HighlightedLabel(), 2);
    // Going from 100 to 120 degrees crosses from sector 2 to sector 1. Label 2 must lose the
    // highlight as label 1 gains it, or HighlightedLabel returns -2.
    MoveStick(120.0f);
    EXPECT_EQ(m_Helper->currentDirection, 1);
    EXPECT_EQ(HighlightedLabel(), 1);

    // Squared deflection 0.3 (about 0.5477 of the radius) or less clears it, once.
    PushStickTo(120.0f, 0.54f);
    // 0.54 squared is 0.2916, just under the limit.
    EXPECT_EQ(m_Helper->currentDirection, MenuPanelHelper::kNoDirection);
    EXPECT_EQ(HighlightedLabel(), -1);
    // Painted by hand as a marker: if the helper went on clearing in each frame, label 3 would be
    // plain again after the next one.
    m_Labels[3]->SetColor(kHighlight);
    RunFrames(3);
    EXPECT_EQ(HighlightedLabel(), 3) << "not applied again";
}

// Sector 0 has a half with positive angles and a half with negative ones, and the helper treats
// them differently. Repainting label 0 by hand shows which half writes the colour again while the
// direction stays 0.
TEST_F(MenuPanelHelperTest, HoldingTheUpperLeftSectorAppliesDirectionZeroEveryFrame)
{
    PushStick(170.0f, 1.0f);
    RunFrames(1);
    ASSERT_EQ(m_Helper->currentDirection, 0);
    m_Labels[0]->SetColor(kPlain);
    RunFrames(1);
    EXPECT_EQ(HighlightedLabel(), 0) << "re-applied";
    // Below -157.5 it is applied only on a change.
    MoveStick(-170.0f);
    m_Labels[0]->SetColor(kPlain);
    RunFrames(1);
    EXPECT_EQ(HighlightedLabel(), -1);
}

TEST_F(MenuPanelHelperTest, OpeningSelectsTheFirstTabAndATabSelectedTwiceChangesTheLabelsOnce)
{
    // Switched off first so that the check after Open shows that Open itself enables the stick.
    m_Stick->SetEnabled(false);
    m_Helper->Open();
    EXPECT_TRUE(m_Stick->GetEnabled());
    EXPECT_TRUE(m_Helper->tab1Selected);
    EXPECT_FALSE(m_Helper->tab2Selected);
    EXPECT_EQ(LabelText(0), "first0!");
    EXPECT_EQ(LabelText(7), "first7!");
    EXPECT_TRUE(Same(m_Helper->tab1Button->GetNormalColor(), kSelectedTab));
    EXPECT_TRUE(Same(m_Helper->tab2Button->GetNormalColor(), kTab));
    // No frame has run since Open, so the factor still stands where the restart put it.
    EXPECT_EQ(m_Helper->tab1Tween->GetTweenFactor(), 0.0f) << "restarted from its start";

    m_Helper->SelectTab2();
    EXPECT_EQ(LabelText(4), "second4!");
    EXPECT_TRUE(m_Helper->tab2Selected);
    EXPECT_FALSE(m_Helper->tab1Selected);
    EXPECT_TRUE(Same(m_Helper->tab2Button->GetNormalColor(), kSelectedTab));
    EXPECT_TRUE(Same(m_Helper->tab1Button->GetNormalColor(), kTab));
    // The hand-written text is a marker: had the second SelectTab2 set the labels again, it would
    // read "second4!".
    m_Labels[4]->SetText(System::String::New("edited").Get());
    m_Helper->SelectTab2();
    EXPECT_EQ(LabelText(4), "edited");

    // Open selects tab 1, so selecting it does nothing until Close clears the flags.
    m_Helper->SelectTab3();
    m_Helper->Open();
    m_Labels[1]->SetText(System::String::New("edited").Get());
    m_Helper->SelectTab1();
    EXPECT_EQ(LabelText(1), "edited");
    m_Helper->Close();
    EXPECT_FALSE(m_Stick->GetEnabled());
    EXPECT_FALSE(m_Helper->tab1Selected || m_Helper->tab2Selected || m_Helper->tab3Selected);
    // The same call that left "edited" alone a moment ago now writes the label, because Close
    // cleared the flag that made it return early.
    m_Helper->SelectTab1();
    EXPECT_EQ(LabelText(1), "first1!");
    EXPECT_TRUE(m_Helper->tab1Selected);
}

TEST_F(MenuPanelHelperTest, TabSelectionTakesOnlyTheThreeTabsAndTheTabsShowAndHide)
{
    m_Helper->SetTabSelection(2);
    EXPECT_TRUE(m_Helper->tab2Selected);
    // A number outside 1 to 3 leaves the previous selection in place instead of clearing it.
    m_Helper->SetTabSelection(4);
    EXPECT_TRUE(m_Helper->tab2Selected);
    EXPECT_FALSE(m_Helper->tab1Selected || m_Helper->tab3Selected);

    const auto active = [&](UITweenBase* tween) { return tween->GetGameObject()->GetActiveSelf(); };
    m_Helper->HideAllTabs();
    EXPECT_FALSE(active(m_Helper->tab1Tween.Get()) || active(m_Helper->tab2Tween.Get()) || active(m_Helper->tab3Tween.Get()));
    m_Helper->ShowSecondTab();
    EXPECT_TRUE(active(m_Helper->tab2Tween.Get()));
    EXPECT_FALSE(active(m_Helper->tab3Tween.Get()));
    // All three are shown first, so the inactive third tab can only come from HideThirdTab.
    m_Helper->ShowAllTabs();
    m_Helper->HideThirdTab();
    EXPECT_TRUE(active(m_Helper->tab1Tween.Get()) && active(m_Helper->tab2Tween.Get()));
    EXPECT_FALSE(active(m_Helper->tab3Tween.Get()));
}

TEST_F(MenuPanelHelperTest, MoreTermsThanLabelsRaisesAndLeavesTheLabelsItReached)
{
    Managed::Ref<System::Array> terms = System::Array::NewOf<Managed::Ref<System::String>>(MenuPanelHelper::kDirectionCount + 1);
    // The loop runs one past the label count on purpose, giving nine terms for eight labels. These
    // terms have no entry in the localization table, and such a term is shown as it is, without
    // the "!".
    for (int32_t i = 0; i <= MenuPanelHelper::kDirectionCount; ++i)
        terms->SetRef(i, System::String::New(("extra" + std::to_string(i)).c_str()).Get());
    // Labels 0 to 7 are written before index 8 raises, so a caller that catches the exception
    // finds the new texts in place.
    EXPECT_THROW(m_Helper->SetLabels(terms.Get()), Managed::Thrown<System::IndexOutOfRangeException>);
    EXPECT_EQ(LabelText(7), "extra7");
}
