/*
 * Takes one snapshot of the tagged objects at start and walks it on request, so HideAll needs
 * Start to have run, and objects tagged later are not covered.
 */
#include "Game/Scene/MarkerGroup.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

void MarkerGroup::Start()
{
    markers = VornaEngine::GameObject::FindGameObjectsWithTag(System::String::New(GameNames::SceneScripts::kMarkerTag).Get());
}

void MarkerGroup::HideAll()
{
    System::Array& all = Require(markers);
    // Only the widget component is disabled. Each marker must carry one, and an empty array is
    // simply passed over.
    for (int32_t i = 0; i < all.GetLength(); ++i)
        Require(Require(static_cast<VornaEngine::GameObject*>(all.GetRef(i))).GetComponent<UIWidget>()).SetEnabled(false);
}

VORNA_CLASS_BEGIN(MarkerGroup, "", "MarkerGroup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(markers);
    VORNA_METHOD(Start);
    VORNA_METHOD(HideAll);
VORNA_CLASS_END
