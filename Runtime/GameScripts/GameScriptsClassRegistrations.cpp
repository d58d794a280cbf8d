/*
 * Calls the static registration functions of TextAsset, GameScript and GameBehaviour, one after
 * the other in that order.
 */
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"

#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/TextAsset.h"

void InvokeGameScriptsClassRegistrations()
{
    TextAsset::StaticRegisterClassID();
    GameScript::StaticRegisterClassID();
    GameBehaviour::StaticRegisterClassID();
}
