/*
 * Start builds the ring in stages: it creates an object, publishes it in the static s_RingObject,
 * and lets PlacePiece hang each random copy under it, so the static has to be set before the first
 * piece. The ring gets a parent only at the end, after its own filter has received a mesh. The
 * result differs from run to run because position, prefab, rotation and scale are all drawn from
 * Random.
 */
#include "Game/EffectObjects/RingMeshBuilder.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Random;
using VornaEngine::Vector3;

namespace
{
Ref<VornaEngine::Material> SharedMaterialOf(GameObject& object)
{
    return Require(object.GetComponent<VornaEngine::Renderer>()).GetSharedMaterial();
}
}

void RingMeshBuilder::Construct()
{
    // The base is constructed first, so the values below win over anything it may set in the same
    // fields.
    MeshGroupCombiner::Construct();
    maxScale = 1.0f;
    pieceCount = 128;
    ringRadius = 32.0f;
    radiusJitter = 8.0f;
}

void RingMeshBuilder::Start()
{
    // Keeps the later draw between 1 and maxScale in order: a saved value of 0.5 becomes 1, and
    // pieces then keep unit scale.
    if (maxScale < 1.0f)
        maxScale = 1.0f;
    Ref<GameObject> ring = Managed::New<GameObject>();
    ring->ConstructNamed(System::String::New(GameNames::EffectObjects::kRingObject).Get());
    s_RingObject = ring;
    ring->AddComponentOfType<VornaEngine::MeshFilter>();
    ring->AddComponentOfType<VornaEngine::MeshRenderer>()->SetSharedMaterial(SharedMaterialOf(Require(primaryPrefab)).Get());
    ring->SetActive(true);
    for (int32_t i = 0; i < pieceCount; ++i)
        PlacePiece(i);

    // The pieces' filters go into the one mesh and their objects away; the ring's own filter has
    // no mesh yet and adds nothing.
    Ref<System::Array> filters = ring->GetComponentsArrayRecursive<VornaEngine::MeshFilter>(false);
    for (int32_t i = 0; i < filters->GetLength(); ++i)
    {
        auto* filter = static_cast<VornaEngine::MeshFilter*>(filters->GetRef(i));
        if (Alive(filter->GetSharedMesh().Get()))
            VornaEngine::Object::DestroyObjectNow(filter->GetGameObject().Get());
    }
    ring->GetComponent<VornaEngine::MeshFilter>()->SetMesh(CombineFilters(filters.Get()).Get());

    // The local values are written after the parent is assigned, so the ring ends exactly on its
    // parent's origin, unrotated and at unit scale, whatever the assignment did to them.
    Ref<VornaEngine::Transform> placed = ring->GetTransform();
    placed->AssignParent(cachedTransform.Get());
    placed->SetLocalPosition(Vector3::GetZero());
    placed->SetLocalEulerAngles(Vector3::GetZero());
    placed->SetLocalScale(Vector3::GetOne());
}

void RingMeshBuilder::PlacePiece(int32_t index)
{
    // With 128 pieces, index 32 gives a quarter turn, so x is the full rx and z is about 0. A
    // pieceCount of 0 never reaches this division, because the loop in Start does not run.
    const float angle = float(index) / float(pieceCount) * 3.1415927f * 2.0f;
    // The two axes get separate radii, so a piece can lie off a true circle: at 45 degrees, radii
    // 32 and 40 give about x 22.6 and z 28.3.
    const float rx = Random::Range(ringRadius, ringRadius + radiusJitter);
    const float rz = Random::Range(ringRadius, ringRadius + radiusJitter);
    const Vector3 position{std::sin(angle) * rx, 0.0f, std::cos(angle) * rz};

    // A draw of 70 or more picks the secondary prefab, but only if it is alive; otherwise the
    // primary is used and must exist.
    GameObject& chosen = Random::RangeInt(0, 100) >= kSecondaryFrom && Alive(secondaryPrefab.Get()) ? *secondaryPrefab : Require(primaryPrefab);
    Ref<GameObject> piece = VornaEngine::Object::CloneTyped<GameObject>(&chosen);
    Require(piece->GetComponent<VornaEngine::Renderer>()).SetSharedMaterial(SharedMaterialOf(chosen).Get());
    // Every piece is activated, the last one too, so a prefab saved inactive still gives all its
    // pieces to the mesh.
    piece->SetActive(true);

    Ref<VornaEngine::Transform> placed = piece->GetTransform();
    placed->AssignParent(s_RingObject->GetTransform().Get());
    placed->SetLocalPosition(position);
    placed->SetRotation(Random::GetRotation());
    // The second draw happens only if the first is at most 74. One factor serves all three axes,
    // so pieces keep their proportions.
    const float s = Random::RangeInt(0, 100) <= kScaledUpTo ? Random::Range(1.0f, maxScale) : 1.0f;
    placed->SetLocalScale(Vector3{s, s, s});
}

VORNA_CLASS_BEGIN(RingMeshBuilder, "", "RingMeshBuilder", GetGameAssembly, Managed::kClassPublic)
    VORNA_STATIC_FIELD(s_RingObject);
    VORNA_FIELD(primaryPrefab).Public();
    VORNA_FIELD(secondaryPrefab).Public();
    VORNA_FIELD(maxScale).Public();
    VORNA_FIELD(pieceCount).Public();
    VORNA_FIELD(ringRadius).Public();
    VORNA_FIELD(radiusJitter).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
VORNA_CLASS_END
