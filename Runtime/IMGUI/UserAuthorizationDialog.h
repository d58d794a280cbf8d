// The hidden dialog object that answers the immediate-mode GUI while a user-authorization request
// is pending: made on demand, the only target of the GUI's events meanwhile, destroyed once no
// request is pending.
#pragma once

#include <cstdint>

class GameBehaviour;

struct UserAuthorizationState
{
    // Non-zero while a request is pending.
    int32_t active = 0;
    // The dialog's game object, 0 when it does not exist.
    int32_t dialog = 0;
};
UserAuthorizationState& GetUserAuthorizationState();

// Called by the GUI for each event: while the state is active, the dialog object's script
// component (made with the object when missing); otherwise the object is destroyed and null.
GameBehaviour* UpdateUserAuthorizationDialog(UserAuthorizationState& state);
