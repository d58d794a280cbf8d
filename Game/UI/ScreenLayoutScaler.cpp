/*
 * At start, decides whether the device takes the tall layout and, if so, resizes two widgets once.
 * Start has no guard against a second run, which would grow and move the linked widget again.
 */
#include "Game/UI/ScreenLayoutScaler.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/iOS/Device.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

bool ScreenLayoutScaler::TabletLayout()
{
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    for (const int32_t tablet : {10, 12, 16, 19, 27, 30, 24, 15, 20, 23, 28, 10002})
        if (generation == tablet)
            return true;
    // Reached only by generations outside the list, so the game data instance is needed just for
    // those.
    return Require(GameDataManager::GetInstance()).ReducedQuality;
}

void ScreenLayoutScaler::Start()
{
    widget = GetComponent<UIWidget>();
    // In the editor the device test is skipped and the normal layout stays.
    if (VornaEngine::Application::GetIsEditor() || !TabletLayout())
        return;
    VornaEngine::Transform& own = Require(GetTransform());
    // The position is saved and put back around PlaceRect, so only the size change remains.
    const VornaEngine::Vector3 place = own.GetLocalPosition();
    Require(widget).PlaceRect(0.0f, 0.0f, 800.0f, 1400.0f);
    own.SetLocalPosition(place);
    UIWidget& linked = Require(linkedWidget);
    linked.SetHeight(linked.GetHeight() + 250);
    VornaEngine::Transform& linkedTransform = Require(linked.GetTransform());
    VornaEngine::Vector3 linkedPlace = linkedTransform.GetLocalPosition();
    // 125 is half of the added 250, so a widget with a centred pivot keeps its top edge in place
    // and grows downward.
    linkedPlace.y -= 125.0f;
    linkedTransform.SetLocalPosition(linkedPlace);
}

VORNA_CLASS_BEGIN(ScreenLayoutScaler, "", "ScreenLayoutScaler", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(widget);
    VORNA_FIELD(linkedWidget).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(TabletLayout);
VORNA_CLASS_END
