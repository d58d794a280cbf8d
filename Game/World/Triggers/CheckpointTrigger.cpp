/*
 * Filters trigger entries by the rider's state and the collider's layer, then writes the result
 * into the RiderController found in Start. An accepted entry first sends the reached message, then
 * stores the zone code and position, and last notes whether it came through layer 9.
 */
#include "Game/World/Triggers/CheckpointTrigger.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

namespace
{
constexpr int32_t kBlockableLayer = 9;
// Zone A's code, also that of any other name; A and unknown names leave the position.
constexpr int32_t kDefaultZoneCode = 6;
// Indexed in step with kZoneNames, so both lists must keep the same order; the check below
// compares only their lengths. Code 5 stands at indexes 5 and 6, so those two zones cannot be told
// apart by code.
constexpr int32_t kZoneCodes[] = {kDefaultZoneCode, 3, 1, 2, 4, 5, 5, 7};
static_assert(std::size(kZoneCodes) == std::size(GameNames::Checkpoints::kZoneNames));
}

void CheckpointTrigger::Start()
{
    rider = Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get())).GetComponent<RiderController>();
    // Read once, so a change to the preference takes effect only when Start runs again. A missing
    // entry counts as 0, which does not block.
    blockedByPreference = VornaEngine::PlayerPrefs::GetInt(System::String::New(GameNames::Checkpoints::kBlockPreference).Get(), 0) == 1;
}

void CheckpointTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    RiderController& state = Require(rider);
    if (state.get_IsHalted() || !state.get_IsRiding() || state.get_StateFlag07() || state.get_IsStarting())
        return;
    const int32_t layer = Require(Require(other).GetGameObject()).GetLayer();
    const bool accepted = layer == 13 || layer == 18 || layer == 12 || (layer == kBlockableLayer && !blockLayer9 && !blockedByPreference);
    if (!accepted)
        return;
    SendMessage(System::String::New(GameNames::Checkpoints::kReachedMessage).Get(), nullptr, VornaEngine::kSendMessageDontRequireReceiver);
    RecordZone();
    SetLayer9Flag(layer);
}

void CheckpointTrigger::RecordZone()
{
    RiderController& state = Require(rider);
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    // Index 0 is skipped because its name would give the same result as the fallback after the
    // loop.
    for (size_t i = 1; i < std::size(kZoneCodes); ++i)
    {
        if (name == GameNames::Checkpoints::kZoneNames[i])
        {
            state.set_StateFlag58(kZoneCodes[i]);
            state.set_ZonePosition(GetTransform()->GetPosition());
            return;
        }
    }
    // ZonePosition is not written here, so it still holds whatever was stored before.
    state.set_StateFlag58(kDefaultZoneCode);
}

void CheckpointTrigger::SetLayer9Flag(int32_t layer)
{
    // Written on every accepted entry, so layers 12, 13 and 18 reset a 1 left by layer 9.
    Require(rider).set_StateFlag59(layer == kBlockableLayer ? 1 : 0);
}

VORNA_CLASS_BEGIN(CheckpointTrigger, "", "CheckpointTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(blockedByPreference);
    VORNA_FIELD(blockLayer9).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(RecordZone);
    VORNA_METHOD(SetLayer9Flag);
VORNA_CLASS_END
