/*
 * Treats the child objects of its own transform as effect templates and spawns copies of the
 * selected one. Start collects the templates, effectIndex picks among them, and Spawn clones the
 * pick and records the copy in a list. ClearSpawned destroys what that list still holds, while the
 * DropRemoved coroutine takes out entries whose objects have gone in the meantime. Start has to
 * run before anything selects or spawns.
 */
#include "Game/World/Interface/EffectBrowser.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Level/ParticleScripts.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace effectbrowser
{
constexpr float kCleanSeconds = 5.0f;
// Length of the click ray; ground further away than this counts as a miss.
constexpr float kGroundDistance = 9999.0f;
constexpr float kSlowTimeScale = 0.33f;
}

void EffectBrowser::Construct()
{
    spawned = Managed::New<Spawned>();
}

// The templates are gathered once, so children added later cannot be selected. The clean-up
// coroutine starts here and runs alongside the spawning.
void EffectBrowser::Start()
{
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    const int32_t count = own->GetChildCount();
    effects = System::Array::New(VornaEngine::GameObject::StaticClass(), count);
    for (int32_t i = 0; i < count; ++i)
        effects->SetRef(i, own->GetChild(i)->GetGameObject().Get());
    StartCoroutineFromEnumerator(Managed::AsObject(DropRemoved().Get()));
}

// Does no range check of its own: it relies on Start having found at least one child and on
// effectIndex being a valid index.
VornaEngine::GameObject* EffectBrowser::Selected() const
{
    return static_cast<VornaEngine::GameObject*>(effects->GetRef(effectIndex));
}

// Wraps at the start: with three effects, index 0 goes to 2. Next wraps the other way, from 2 to
// 0.
void EffectBrowser::Previous()
{
    effectIndex = effectIndex == 0 ? effects->GetLength() - 1 : effectIndex - 1;
}

void EffectBrowser::Next()
{
    effectIndex = effectIndex + 1 >= effects->GetLength() ? 0 : effectIndex + 1;
}

void EffectBrowser::ToggleGround()
{
    groundRenderer->SetEnabled(!groundRenderer->GetEnabled());
}

void EffectBrowser::ToggleSlowMotion()
{
    slowMotion = !slowMotion;
    // The time scale is global, so this slows the whole game and not just the effects. Switching
    // back sets 1, not whatever scale was in force before.
    VornaEngine::Time::SetTimeScale(slowMotion ? effectbrowser::kSlowTimeScale : 1.0f);
}

void EffectBrowser::ToggleOrbit()
{
    OrbitAroundTarget::s_OrbitEnabled = !OrbitAroundTarget::s_OrbitEnabled;
}

// Handles at most one key per frame, with previous ahead of next and next ahead of clear.
void EffectBrowser::HandleKeys()
{
    namespace Names = GameNames::World;
    if (VornaEngine::Input::GetKeyDownByCode(Names::kBrowserKeyPrevious))
        Previous();
    else if (VornaEngine::Input::GetKeyDownByCode(Names::kBrowserKeyNext))
        Next();
    else if (VornaEngine::Input::GetKeyDownByCode(Names::kBrowserKeyClear))
        ClearSpawned();
}

Managed::Ref<VornaEngine::GameObject> EffectBrowser::Spawn()
{
    VornaEngine::GameObject* effect = Selected();
    Managed::Ref<VornaEngine::GameObject> copy = Managed::Cast<VornaEngine::GameObject>(VornaEngine::Object::Internal_CloneSingle(effect).Get());
    Managed::Ref<VornaEngine::Transform> transform = copy->GetTransform();
    // Only the height is kept, so that callers can add a ground point or an offset to the copy's
    // position.
    transform->SetPosition(VornaEngine::Vector3{0.0f, transform->GetPosition().y, 0.0f});
    copy->SetActive(true);
    Managed::Ref<VornaEngine::ParticleSystem> particles = copy->GetComponent<VornaEngine::ParticleSystem>();
    // Only a particle system on the copy's own object is looked at; one on a child does not bring
    // in the two components below.
    if (VornaEngine::Object::OperatorBool(particles.Get()) && particles->GetLoop())
    {
        copy->AddComponentOfType<TimedParticleStop>();
        copy->AddComponentOfType<ParticleAutoDestruct>();
    }
    // Recorded so that ClearSpawned can find the copy later.
    spawned->Add(copy);
    return copy;
}

Managed::Ref<VornaEngine::GameObject> EffectBrowser::SpawnOnClick()
{
    const VornaEngine::Ray ray = VornaEngine::Camera::GetMain()->ScreenPointToRay(VornaEngine::Input::GetMousePosition());
    VornaEngine::RaycastHit hit{};
    // The ray is tested against the ground collider alone, so objects in front of the ground do
    // not block a click. A miss spawns nothing and returns null.
    if (!groundCollider->Raycast(ray, hit, effectbrowser::kGroundDistance))
        return nullptr;
    Managed::Ref<VornaEngine::GameObject> copy = Spawn();
    Managed::Ref<VornaEngine::Transform> transform = copy->GetTransform();
    // Adds the hit to the position Spawn left: a hit at (3, 0, −2) and a template height of 0.5
    // give (3, 0.5, −2).
    transform->SetPosition(hit.GetPoint() + transform->GetPosition());
    return copy;
}

void EffectBrowser::ClearSpawned()
{
    // Runs backwards because RemoveAt moves the later entries down; going forwards would skip the
    // entry after each removal.
    for (int32_t i = spawned->GetCount() - 1; i >= 0; --i)
    {
        // Copies that are already gone fail this test and are only taken off the list.
        if (VornaEngine::Object::OperatorBool((*spawned)[i].Get()))
            VornaEngine::Object::DestroyWithoutDelay((*spawned)[i].Get());
        spawned->RemoveAt(i);
    }
}

// Waits before each pass, so a dead entry can stay listed for about five seconds. Code that walks
// the list must therefore test each entry, as ClearSpawned does.
Managed::Enumerator EffectBrowser::DropRemoved()
{
    for (;;)
    {
        co_yield VornaEngine::WaitForSeconds(effectbrowser::kCleanSeconds);
        for (int32_t i = spawned->GetCount() - 1; i >= 0; --i)
            if (!VornaEngine::Object::OperatorBool((*spawned)[i].Get()))
                spawned->RemoveAt(i);
    }
}

// DropRemoved is not listed: Start hands its enumerator over directly instead of starting it by
// name.
VORNA_CLASS_BEGIN(EffectBrowser, "", "EffectBrowser", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(groundRenderer).Public();
    VORNA_FIELD(groundCollider).Public();
    VORNA_FIELD(effects);
    VORNA_FIELD(effectIndex).Public();
    VORNA_FIELD(slowMotion);
    VORNA_FIELD(spawned);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Previous);
    VORNA_METHOD(Next);
    VORNA_METHOD(ToggleGround);
    VORNA_METHOD(ToggleSlowMotion);
    VORNA_METHOD(ToggleOrbit);
VORNA_CLASS_END
