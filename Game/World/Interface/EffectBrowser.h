// EffectBrowser: what the two effect browsers share. The effects are the object's direct children
// (taken at start); one is selected, previous and next wrap; the arrow keys choose and Delete
// clears; a spawn copies the selected effect, activates it and, when its particles loop, adds the
// timed stop and the self-removal; a click on the ground collider spawns at the hit point; a
// routine drops the removed copies from the list every 5 s.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class Collider;
class GameObject;
class Renderer;
}

class EffectBrowser : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EffectBrowser, VornaEngine::GameBehaviour)
public:
    using Spawned = System::Collections::Generic::List<Managed::Ref<VornaEngine::GameObject>>;

    void Construct();
    void Start();

    virtual void Previous();
    virtual void Next();
    void ToggleGround();
    void ToggleSlowMotion();
    static void ToggleOrbit();
    // The selected effect's copy at (0, its y, 0), active, appended to the spawned list.
    virtual Managed::Ref<VornaEngine::GameObject> Spawn();
    // A spawn at the ground point under the mouse; null when the ray misses the ground.
    Managed::Ref<VornaEngine::GameObject> SpawnOnClick();
    void ClearSpawned();
    Managed::Enumerator DropRemoved();
    VornaEngine::GameObject* Selected() const;

    Managed::Ref<VornaEngine::Renderer> groundRenderer;
    Managed::Ref<VornaEngine::Collider> groundCollider;
    Managed::Ref<System::Array> effects;
    int32_t effectIndex;
    bool slowMotion;
    Managed::Ref<Spawned> spawned;

protected:
    // Previous, next or clear by this frame's keys.
    void HandleKeys();
};
