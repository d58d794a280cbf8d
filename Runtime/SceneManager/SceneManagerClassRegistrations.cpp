/*
 * One call registers the class IDs of BuildSettings and PreloadData, in that order.
 */
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"

#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadData.h"

void InvokeSceneManagerClassRegistrations()
{
    BuildSettings::StaticRegisterClassID();
    PreloadData::StaticRegisterClassID();
}
