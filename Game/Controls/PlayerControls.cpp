#include "Game/Controls/PlayerControls.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void PlayerControls::ResetInputs()
{
#define PLAYER_CONTROLS_RESET(Type, Name) Name = Type {};
    PLAYER_CONTROLS_PROPERTIES(PLAYER_CONTROLS_RESET)
#undef PLAYER_CONTROLS_RESET
}

VORNA_CLASS_BEGIN(PlayerControls, "", "PlayerControls", GetGameAssembly, Managed::kClassPublic)
#define PLAYER_CONTROLS_DESCRIBE(Type, Name)                                                                           \
    VORNA_FIELD(Name);                                                                                                 \
    VORNA_NAMED_METHOD("get_" #Name, get_##Name);                                                                      \
    VORNA_NAMED_METHOD("set_" #Name, set_##Name);
    PLAYER_CONTROLS_PROPERTIES(PLAYER_CONTROLS_DESCRIBE)
#undef PLAYER_CONTROLS_DESCRIBE
    VORNA_METHOD(HideControls);
    VORNA_METHOD(ResetInputs);
VORNA_CLASS_END
