#include "Runtime/Core/CoreClassRegistrations.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"

void InvokeCoreClassRegistrations()
{
    Object::StaticRegisterClassID();
    GameObject::StaticRegisterClassID();
    Vorna::Component::StaticRegisterClassID();
    LevelGameManager::StaticRegisterClassID();
    GlobalGameManager::StaticRegisterClassID();
    GameManager::StaticRegisterClassID();
    EditorExtension::StaticRegisterClassID();
    TagManager::StaticRegisterClassID();
    NamedObject::StaticRegisterClassID();
    Behaviour::StaticRegisterClassID();
    DelayedCallManager::StaticRegisterClassID();
}
