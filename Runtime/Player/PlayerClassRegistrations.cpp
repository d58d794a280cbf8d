/*
 * Registers two player classes through their static registration functions, one after the other.
 */
#include "Runtime/Player/PlayerClassRegistrations.h"

#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

void InvokePlayerClassRegistrations()
{
    PlayerSettings::StaticRegisterClassID();
    RuntimeInitializeOnLoadManager::StaticRegisterClassID();
}
