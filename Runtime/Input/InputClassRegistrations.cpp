/*
 * Registers the input manager's class ID through its static registration function.
 */
#include "Runtime/Input/InputClassRegistrations.h"

#include "Runtime/Input/InputManager.h"

void InvokeInputClassRegistrations()
{
    InputManager::StaticRegisterClassID();
}
