// UIRoot: the top of a UI hierarchy. This part keeps the list of enabled roots, in the order
// they were enabled, that hierarchy creation and the event camera walk.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/GrowList.h"

class UIRoot : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIRoot, VornaEngine::GameBehaviour)
public:
    using List = GrowList<Managed::Ref<UIRoot>>;

    void OnEnable();
    void OnDisable();

    static List& GetList();

private:
    static Managed::Ref<List> s_List;
};
