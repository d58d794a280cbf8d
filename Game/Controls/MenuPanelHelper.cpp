/*
 * Maps the stick's angle to a sector and recolours the matching label, and switches the label
 * texts and tab colours between three tabs. Update does the first by itself each frame, with
 * currentDirection remembering the last result; the open, close and tab calls do the second. Those
 * calls share the selected flags: Open and SelectTab set one, Close clears them, and SelectTab
 * ignores a tab whose flag is already set. HighlightTab changes only looks and SetTabActive only
 * visibility; neither touches the flags.
 */
#include "Game/Controls/MenuPanelHelper.h"

#include "Game/Controls/TouchControl.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;

namespace
{
// Compared with the squared deflection, so the stick must move past about 0.55 (0.55 squared is
// about 0.3) to count.
constexpr float kDeflectionThreshold = 0.3f;
}

bool MenuPanelHelper::InSector(int32_t direction, float a)
{
    // The sectors are 45 degrees wide and centred on multiples of 45: 0 lies at 180, 2 at 90, 4 at
    // 0 and 6 at -90. An angle of 100, for example, falls in case 2. Sector 0 straddles the jump
    // from 180 to -180, so it joins its bounds with an or where the others use an and.
    switch (direction)
    {
    case 0:
        return a >= 157.5f || a < -157.5f;
    case 1:
        return a >= 112.5f && a < 157.5f;
    case 2:
        return a >= 67.5f && a < 112.5f;
    case 3:
        return a > 22.5f && a < 67.5f;
    case 4:
        return a >= -22.5f && a < 22.5f;
    case 5:
        return a > -67.5f && a <= -22.5f;
    case 6:
        return a > -112.5f && a <= -67.5f;
    case 7:
        return a >= -157.5f && a < -112.5f;
    default:
        return false;
    }
}

void MenuPanelHelper::Update()
{
    TouchControl& s = Require(stick);
    // A stick at rest clears the highlight once; later frames find kNoDirection and do nothing.
    if (s.GetSquaredMagnitude() <= kDeflectionThreshold)
    {
        if (currentDirection != kNoDirection)
            SetDirection(kNoDirection);
        return;
    }
    const float a = s.GetAngle();
    // Directions 0 and 4 are left to the tests after the loop. A direction that is already current
    // is passed over, so its labels are not recoloured each frame.
    for (int32_t direction : {3, 2, 1, 7, 6, 5})
    {
        if (InSector(direction, a) && direction != currentDirection)
        {
            SetDirection(direction);
            return;
        }
    }
    // The upper half of the left sector is applied again every frame, the lower only on a change.
    if (a >= 157.5f)
        SetDirection(0);
    else if (a < -157.5f && currentDirection != 0)
        SetDirection(0);
    else if (InSector(4, a) && currentDirection != 4)
        SetDirection(4);
}

void MenuPanelHelper::SetDirection(int32_t direction)
{
    currentDirection = direction;
    System::Array& labels = Require(directionLabels);
    // kNoDirection (99) matches no index of the eight labels, so it puts them all back to
    // labelColor.
    for (int32_t i = 0; i < labels.GetLength(); ++i)
        Require(static_cast<UILabel*>(labels.GetRef(i))).SetColor(i == direction ? highlightColor : labelColor);
}

void MenuPanelHelper::SetLabels(System::Array* terms)
{
    // Labels beyond the end of a shorter list keep their previous text.
    System::Array& list = Require(terms);
    System::Array& labels = Require(directionLabels);
    // A term list longer than the labels is a scene fault: the label lookup raises.
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        Managed::Ref<System::String> text = Localization::Get(static_cast<System::String*>(list.GetRef(i)));
        Require(static_cast<UILabel*>(labels.GetRef(i))).SetText(text.Get());
    }
}

UITweenBase& MenuPanelHelper::TabTween(int32_t tab)
{
    // A tab other than 1 or 2 means the third, here and in TabButton; the callers pass 1 to 3.
    return Require(tab == 1 ? tab1Tween : (tab == 2 ? tab2Tween : tab3Tween));
}

UIButtonColor& MenuPanelHelper::TabButton(int32_t tab)
{
    return Require(tab == 1 ? tab1Button : (tab == 2 ? tab2Button : tab3Button));
}

void MenuPanelHelper::HighlightTab(int32_t tab, bool restart)
{
    for (int32_t n = 1; n <= 3; ++n)
    {
        UITweenBase& tween = TabTween(n);
        if (n == tab)
            tween.PlayForward();
        else
            tween.PlayReverse();
    }
    // The reset follows the play calls, so each tween has its new direction by then. Open asks for
    // it; SelectTab does not, and lets the tweens run on from where they are.
    if (restart)
        for (int32_t n = 1; n <= 3; ++n)
            TabTween(n).ResetToStart();
    for (int32_t n = 1; n <= 3; ++n)
        TabButton(n).SetNormalColor(n == tab ? selectedTabColor : tabColor);
}

void MenuPanelHelper::Open()
{
    Require(panelTween).PlayForward();
    Require(stick).SetEnabled(true);
    // Tab 1 is set up directly instead of through SelectTab, which would return early if its flag
    // were still set and would not restart the tweens.
    HighlightTab(1, true);
    SetTabSelection(1);
    SetLabels(tab1Terms.Get());
    Require(labelsTween).PlayForward();
}

void MenuPanelHelper::Close()
{
    Require(stick).SetEnabled(false);
    Require(panelTween).PlayReverse();
    // With the flags cleared, the next SelectTab is accepted for whichever tab it names.
    tab1Selected = tab2Selected = tab3Selected = false;
    Require(labelsTween).PlayReverse();
}

void MenuPanelHelper::SelectTab(int32_t tab)
{
    const bool selected = tab == 1 ? tab1Selected : (tab == 2 ? tab2Selected : tab3Selected);
    if (selected)
        return;
    SetLabels((tab == 1 ? tab1Terms : (tab == 2 ? tab2Terms : tab3Terms)).Get());
    SetTabSelection(tab);
    HighlightTab(tab, false);
}

void MenuPanelHelper::SetTabSelection(int32_t tab)
{
    // An unknown tab keeps the present selection; without this test the comparisons below would
    // clear all three flags.
    if (tab < 1 || tab > 3)
        return;
    tab1Selected = tab == 1;
    tab2Selected = tab == 2;
    tab3Selected = tab == 3;
}

void MenuPanelHelper::SetTabActive(int32_t tab, bool active)
{
    // Acts on the object that carries the tab's tween. Hiding the selected tab leaves its texts on
    // the labels.
    XeloTools::SetActive(TabTween(tab).GetGameObject().Get(), active);
}

void MenuPanelHelper::HideAllTabs()
{
    for (int32_t n = 1; n <= 3; ++n)
        SetTabActive(n, false);
}

void MenuPanelHelper::ShowAllTabs()
{
    for (int32_t n = 1; n <= 3; ++n)
        SetTabActive(n, true);
}

void MenuPanelHelper::HideThirdTab()
{
    SetTabActive(3, false);
}

void MenuPanelHelper::ShowSecondTab()
{
    SetTabActive(2, true);
}

// The three SelectTab methods without arguments are listed in place of the private SelectTab they
// forward to.
VORNA_CLASS_BEGIN(MenuPanelHelper, "", "MenuPanelHelper", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(selectedTabColor).Public();
    VORNA_FIELD(tabColor).Public();
    VORNA_FIELD(labelColor).Public();
    VORNA_FIELD(highlightColor).Public();
    VORNA_FIELD(tab1Terms).Public();
    VORNA_FIELD(tab2Terms).Public();
    VORNA_FIELD(tab3Terms).Public();
    VORNA_FIELD(directionLabels).Public();
    VORNA_FIELD(stick).Public();
    VORNA_FIELD(labelsTween).Public();
    VORNA_FIELD(tab1Tween).Public();
    VORNA_FIELD(tab2Tween).Public();
    VORNA_FIELD(tab3Tween).Public();
    VORNA_FIELD(tab1Button).Public();
    VORNA_FIELD(tab2Button).Public();
    VORNA_FIELD(tab3Button).Public();
    VORNA_FIELD(tab1Selected);
    VORNA_FIELD(tab2Selected);
    VORNA_FIELD(tab3Selected);
    VORNA_FIELD(currentDirection);
    VORNA_FIELD(panelTween).Public();
    VORNA_METHOD(Update);
    VORNA_METHOD(SetDirection);
    VORNA_METHOD(SetLabels);
    VORNA_METHOD(Open);
    VORNA_METHOD(Close);
    VORNA_METHOD(SelectTab1);
    VORNA_METHOD(SelectTab2);
    VORNA_METHOD(SelectTab3);
    VORNA_METHOD(SetTabSelection);
    VORNA_METHOD(HideAllTabs);
    VORNA_METHOD(ShowAllTabs);
    VORNA_METHOD(HideThirdTab);
    VORNA_METHOD(ShowSecondTab);
VORNA_CLASS_END
