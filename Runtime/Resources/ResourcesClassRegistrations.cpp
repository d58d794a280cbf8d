/*
 * Registers ResourceManager's class ID so the class system knows it.
 */
#include "Runtime/Resources/ResourcesClassRegistrations.h"

#include "Runtime/Resources/ResourceManager.h"

void InvokeResourcesClassRegistrations()
{
    ResourceManager::StaticRegisterClassID();
}
