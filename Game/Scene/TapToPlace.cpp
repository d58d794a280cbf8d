/*
 * Paints objects into the scene under the mouse while a key is held, and separately keeps the
 * settings of a painting tool. TapToPlace::Start makes sure an ObjectSpawner is on the object and
 * configures it; PaintLoop polls the key, casts a ray from the main camera and hands a hit to that
 * spawner. PainterSettings takes no part in this loop: it holds defaults that can be reset group
 * by group, and two lists of placed objects.
 */
#include "Game/Scene/TapToPlace.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Scene/ObjectSpawner.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void TapToPlace::Construct()
{
    prefabs = System::Array::New(VornaEngine::GameObject::StaticClass(), 2);
}

void TapToPlace::Start()
{
    StartCoroutineByName(System::String::New(SceneNames::kPaintRoutine).Get());
    spawner = GetComponent<ObjectSpawner>();
    // A spawner already on the object is reused; otherwise one is added, so the brush reference
    // below has an object to bind to.
    if (!VornaEngine::Object::OperatorBool(spawner.Get()))
        spawner = Require(GetGameObject()).AddComponentOfType<ObjectSpawner>();
    System::Array& slots = Require(prefabs);
    // An empty slot is logged and Start carries on, one message for each such slot.
    for (int32_t i = 0; i < slots.GetLength(); ++i)
        if (!VornaEngine::Object::OperatorBool(static_cast<VornaEngine::Object*>(slots.GetRef(i))))
            VornaEngine::Debug::LogErrorMessage(System::String::New(SceneNames::kEmptyPrefabSlot).Get());
    ObjectSpawner& brush = *spawner;
    // These calls overwrite whatever values an existing spawner carried.
    brush.set_Radius(10.0f);
    brush.set_Count(7);
    brush.set_Interval(0.2f);
    brush.set_ScaleRange(VornaEngine::Vector4{0.4f, 1.4f, 0.5f, 1.5f});
    brush.turnPercent = 100.0f;
    brush.lift = 1.5f;
    brush.scatter = 75.0f;
}

Managed::Enumerator TapToPlace::PaintLoop()
{
    for (;;)
    {
        // Yields on every pass while the key is up; without the yield the loop would never hand
        // control back.
        while (!VornaEngine::Input::GetKeyByCode(kPaintKey))
            co_yield nullptr;
        ObjectSpawner& brush = Require(spawner);
        // Assigned again for each stroke, so an array replaced on this component reaches the brush
        // by the next one.
        brush.prefabs = prefabs;
        const VornaEngine::Ray ray = Require(VornaEngine::Camera::GetMain()).ScreenPointToRay(VornaEngine::Input::GetMousePosition());
        VornaEngine::RaycastHit hit{};
        // A ray that hits nothing paints nothing, yet the wait below still applies.
        if (VornaEngine::Physics::RaycastRayWithHit(ray, hit))
            brush.PaintAt(hit);
        // With the 0.2 set in Start, a held key paints just under five times a second, since one
        // more frame passes after the wait.
        co_yield VornaEngine::WaitForSeconds(brush.get_Interval());
        co_yield nullptr;
    }
}

void PainterSettings::Construct()
{
    // The constructor goes through the same resets that can be called later, so the defaults are
    // written in one place.
    ResetKeys();
    ResetColour();
    ResetRanges();
    // Both lists must exist before ClearPlaced, which walks each of them.
    placedA = Managed::New<ObjectList>();
    placedB = Managed::New<ObjectList>();
}

void PainterSettings::ResetKeys()
{
    // The values are the character codes of lowercase letters: 112 is p, 108 l, 107 k, 111 o and
    // 105 i.
    paintKey = 112;
    lineKey = 108;
    keepKey = 107;
    orientKey = 111;
    inspectKey = 105;
}

void PainterSettings::ResetColour()
{
    brushColour = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void PainterSettings::ResetRanges()
{
    brushSize = 0.25f;
    density = 100.0f;
    slopeLimit = 30.0f;
    scaleMin = 0.5f;
    scaleMax = 1.0f;
}

void PainterSettings::ClearPlaced()
{
    for (ObjectList* list : {placedA.Get(), placedB.Get()})
    {
        for (Managed::Ref<VornaEngine::GameObject>& placed : Require(list))
            VornaEngine::Object::DestroyImmediateDefault(placed.Get());
        // Cleared after the loop, which still needs the references; skipping it would leave the
        // list holding destroyed objects.
        list->Clear();
    }
}

VORNA_CLASS_BEGIN(TapToPlace, "", "TapToPlace", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(prefabs).Public();
    VORNA_FIELD(spawner);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_NAMED_METHOD(SceneNames::kPaintRoutine, PaintLoop);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PainterSettings, "", "PainterSettings", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(paintKey).Public();
    VORNA_FIELD(lineKey).Public();
    VORNA_FIELD(keepKey).Public();
    VORNA_FIELD(orientKey).Public();
    VORNA_FIELD(inspectKey).Public();
    VORNA_FIELD(brushColour).Public();
    VORNA_FIELD(brushSize).Public();
    VORNA_FIELD(density).Public();
    VORNA_FIELD(slopeLimit).Public();
    VORNA_FIELD(scaleMin).Public();
    VORNA_FIELD(scaleMax).Public();
    VORNA_FIELD(placedA).Public();
    VORNA_FIELD(placedB).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(ResetKeys);
    VORNA_METHOD(ResetColour);
    VORNA_METHOD(ResetRanges);
    VORNA_METHOD(ClearPlaced);
VORNA_CLASS_END
