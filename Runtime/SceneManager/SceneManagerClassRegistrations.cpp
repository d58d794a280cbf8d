#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"

#include "Runtime/SceneManager/BuildSettings.h"

void InvokeSceneManagerClassRegistrations()
{
    BuildSettings::StaticRegisterClassID();
}
