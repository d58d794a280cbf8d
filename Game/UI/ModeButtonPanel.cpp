#include "Game/UI/ModeButtonPanel.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(ModeButtonPanel, "", "ModeButtonPanel", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(isBusy);
    VORNA_METHOD(SelectMode);
    VORNA_METHOD(get_IsBusy);
    VORNA_METHOD(set_IsBusy);
VORNA_CLASS_END
