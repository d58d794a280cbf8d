// UIKeyNavigation: marks an object that keyboard and controller navigation can highlight. This
// is the part the event camera relies on: the list of enabled components in enable order, the
// search limit (TargetsOnly objects are reached through explicit links only) and the claim to
// start highlighted. The directional search and the message handlers join this class later.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/GrowList.h"

class UIKeyNavigation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIKeyNavigation, VornaEngine::GameBehaviour)
public:
    enum SearchLimit : int32_t
    {
        AnyDirection = 0,
        UpDownOnly = 1,
        LeftRightOnly = 2,
        TargetsOnly = 3,
    };
    using List = GrowList<Managed::Ref<UIKeyNavigation>>;

    void OnEnable();
    void OnDisable();

    static List& GetEnabledList();

    int32_t searchLimit = AnyDirection;
    bool selectAtStart = false;

private:
    static Managed::Ref<List> s_EnabledList;
};
