// A trigger volume that does one of six things to an object when something enters it: broadcast
// the trigger message to it, swap it for a copy of a prefab, activate it, enable a behaviour,
// play its default animation or deactivate it; once after a number of entries or every time.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
class GameObject;
}

class TriggerAction : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TriggerAction, VornaEngine::GameBehaviour)
public:
    enum Mode : int32_t
    {
        kBroadcast = 0,
        kReplaceWithPrefab = 1,
        kActivate = 2,
        kEnableBehaviour = 3,
        kPlayAnimation = 4,
        kDeactivate = 5,
    };

    void Construct();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Act();

    int32_t mode;
    Managed::Ref<VornaEngine::Object> subject;
    Managed::Ref<VornaEngine::GameObject> spawnPrefab;
    int32_t remainingUses;
    bool repeatAlways;
};
