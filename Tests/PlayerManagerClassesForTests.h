// The player's global managers a test program registers by class ID alone (player settings,
// input, build settings and the load-time method lists), as one step of its class list.
#pragma once

#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"

inline void RegisterPlayerManagerClassIDsForTests()
{
    PlayerSettings::StaticRegisterClassID();
    InputManager::StaticRegisterClassID();
    BuildSettings::StaticRegisterClassID();
    RuntimeInitializeOnLoadManager::StaticRegisterClassID();
}
