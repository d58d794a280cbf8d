// DiskSpaceWarning: the guard of the settings switch whose feature needs storage. On device
// generations too weak for the feature, or with less than 250 MiB free (an unreadable volume
// counts as too little), the feature's preference becomes 0 and the switch on this object can no
// longer be pressed: its toggle and collider go off, the first three behaviours hide and the
// fourth (the "not available" look) shows. Generations 13 and 16 start with the feature off.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Behaviour;
}

class DiskSpaceWarning : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DiskSpaceWarning, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kMinimumFreeMegabytes = 250;

    void Check();

    // --- Fields, in declaration order: three behaviours to hide, one to show ---
    Managed::Ref<VornaEngine::Behaviour> hiddenA;
    Managed::Ref<VornaEngine::Behaviour> hiddenB;
    Managed::Ref<VornaEngine::Behaviour> hiddenC;
    Managed::Ref<VornaEngine::Behaviour> unavailableLook;
};
