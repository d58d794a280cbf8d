// MenuPanelHelper: the menus' help panel for the on-screen stick. Eight direction labels around
// the stick show one of three sets of localized texts (one per tab); while the panel is open the
// label of the direction the stick points to takes the highlight colour. The UI manager opens and
// closes the panel and shows or hides tabs as the player unlocks them.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace System
{
class Array;
}
class TouchControl;
class UIButtonColor;
class UITweenBase;

class MenuPanelHelper : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuPanelHelper, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kNoDirection = 99;
    static constexpr int32_t kDirectionCount = 8;

    void Update();
    void SetDirection(int32_t direction);
    // Each label i takes the localized text of term i.
    void SetLabels(System::Array* terms);
    void Open();
    void Close();
    void SelectTab1() { SelectTab(1); }
    void SelectTab2() { SelectTab(2); }
    void SelectTab3() { SelectTab(3); }
    void SetTabSelection(int32_t tab);
    void HideAllTabs();
    void ShowAllTabs();
    void HideThirdTab();
    void ShowSecondTab();
    // Whether the angle (degrees) lies in the direction's sector.
    static bool InSector(int32_t direction, float angle);

    VornaEngine::Color selectedTabColor {};
    VornaEngine::Color tabColor {};
    VornaEngine::Color labelColor {};
    VornaEngine::Color highlightColor {};
    Managed::Ref<System::Array> tab1Terms;
    Managed::Ref<System::Array> tab2Terms;
    Managed::Ref<System::Array> tab3Terms;
    Managed::Ref<System::Array> directionLabels;
    Managed::Ref<TouchControl> stick;
    Managed::Ref<UITweenBase> labelsTween;
    Managed::Ref<UITweenBase> tab1Tween;
    Managed::Ref<UITweenBase> tab2Tween;
    Managed::Ref<UITweenBase> tab3Tween;
    Managed::Ref<UIButtonColor> tab1Button;
    Managed::Ref<UIButtonColor> tab2Button;
    Managed::Ref<UIButtonColor> tab3Button;
    bool tab1Selected = false;
    bool tab2Selected = false;
    bool tab3Selected = false;
    int32_t currentDirection = kNoDirection;
    Managed::Ref<UITweenBase> panelTween;

private:
    void SelectTab(int32_t tab);
    // Tab n's highlight tween forward, the others in reverse; its button selected-coloured.
    void HighlightTab(int32_t tab, bool restart);
    void SetTabActive(int32_t tab, bool active);
    UITweenBase& TabTween(int32_t tab);
    UIButtonColor& TabButton(int32_t tab);
};
