/*
 * Calls the one class registration of this folder, TimeManager's, explicitly.
 */
#include "Runtime/Misc/MiscClassRegistrations.h"

#include "Runtime/Misc/TimeManager.h"

void InvokeMiscClassRegistrations()
{
    TimeManager::StaticRegisterClassID();
}
