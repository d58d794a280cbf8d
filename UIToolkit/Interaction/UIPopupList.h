// UIPopupList: the drop-down control's shared open state, which key navigation reads to pause
// while a list is open: the list whose list is shown, the shown list's object, and the unscaled
// time at which a closed list has finished fading out.
#pragma once

#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UIPopupList : public UIWidgetContainer
{
    VORNA_CLASS(UIPopupList, UIWidgetContainer)
public:
    // False without a current list; else true while its list object is shown or still fading.
    static bool GetIsOpen();

    static Managed::Ref<UIPopupList> current;
    static Managed::Ref<VornaEngine::GameObject> listObject;
    static inline float fadeOutComplete = 0.0f;
};
