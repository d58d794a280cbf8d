// UIPopupList: the popup list's shared open state, which key navigation and the event camera
// read (while a list is open, navigation pauses and controller messages for the list's source
// go to the list). The list's items, its value and the opened list itself join this class later.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class UIPopupList : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIPopupList, VornaEngine::GameBehaviour)
public:
    // False without an open list's object; otherwise true while a list is shown or still fading out.
    static bool GetIsOpen();

    // The object whose press opened the list.
    Managed::Ref<VornaEngine::GameObject> source;

    // The popup list whose callbacks run, or that opened the shown list.
    static Managed::Ref<UIPopupList> current;
    // The opened list's object (null while none is open), the list being shown, and the end of
    // the fade-out in unscaled seconds.
    static Managed::Ref<VornaEngine::GameObject> openListObject;
    static Managed::Ref<UIPopupList> shownList;
    static inline float fadeOutEndTime = 0.0f;
};
