/*
 * Sets up a combiner on an object and on the objects below it: registers it, gathers its
 * materials, bakes its scale into mesh and collider when asked, prepares overlay materials and
 * picks an owner. Awake and AddTo lead to Initialize, which walks down through InitializeChild and
 * InitializeDescendants. The static s_InitDepth is above zero during that walk, so components
 * added on the way do not initialize themselves from Awake. Initialized instances form a static
 * linked list between two sentinels, which FindByName searches. Pool membership uses links of its
 * own.
 */
#include "Game/EffectObjects/MeshGroupCombiner.h"

#include <cmath>
#include <string>

#include "Game/EffectObjects/CombinerPool.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector3;

namespace combinerset
{
Vector3 TimesComponents(const Vector3& a, const Vector3& b)
{
    return Vector3{a.x * b.x, a.y * b.y, a.z * b.z};
}

// The overlay slots hold copies, so changing an overlay leaves the material that was assigned as
// its source untouched.
Ref<VornaEngine::Material> CopyOf(VornaEngine::Material& source)
{
    Ref<VornaEngine::Material> copy = Managed::New<VornaEngine::Material>();
    copy->ConstructCopy(&source);
    return copy;
}

// Compares the class itself, so an instance of a derived class does not match and FitCollider
// leaves it alone.
template<class T>
bool IsExactly(const VornaEngine::Object& object)
{
    return &object.GetClass() == &T::StaticClass();
}

// The sphere's radius follows the strictly largest axis, z when none is.
float SphereRadiusScale(const Vector3& s)
{
    if (s.x > s.y && s.x > s.z)
        return s.x;
    if (s.y > s.x && s.y > s.z)
        return s.y;
    return s.z;
}

// Multiplies the collider's present values, so it may run once per bake and needs the scale from
// before the transform is reset. Mesh colliders match no branch here; BakeScale gives them the
// rescaled mesh instead.
void FitCollider(VornaEngine::Collider& collider, const Vector3& s)
{
    if (IsExactly<VornaEngine::BoxCollider>(collider))
    {
        auto& box = static_cast<VornaEngine::BoxCollider&>(collider);
        box.SetCenter(TimesComponents(box.GetCenter(), s));
        box.SetSize(TimesComponents(box.GetSize(), s));
    }
    else if (IsExactly<VornaEngine::SphereCollider>(collider))
    {
        auto& sphere = static_cast<VornaEngine::SphereCollider&>(collider);
        sphere.SetCenter(TimesComponents(sphere.GetCenter(), s));
        sphere.SetRadius(sphere.GetRadius() * SphereRadiusScale(s));
    }
    else if (IsExactly<VornaEngine::CapsuleCollider>(collider))
    {
        auto& capsule = static_cast<VornaEngine::CapsuleCollider&>(collider);
        // The height follows the scale along the capsule's own axis and the radius the larger of
        // the other two. With direction 1 and scale (2, 3, 1) the height is multiplied by 3 and
        // the radius by 2.
        switch (capsule.GetDirection())
        {
        case 0:
            capsule.SetHeight(capsule.GetHeight() * s.x);
            capsule.SetRadius(capsule.GetRadius() * (s.y > s.z ? s.y : s.z));
            break;
        case 1:
            capsule.SetHeight(capsule.GetHeight() * s.y);
            capsule.SetRadius(capsule.GetRadius() * (s.x > s.z ? s.x : s.z));
            break;
        case 2:
            capsule.SetHeight(capsule.GetHeight() * s.z);
            capsule.SetRadius(capsule.GetRadius() * (s.x > s.y ? s.x : s.y));
            break;
        default:
            break;
        }
        capsule.SetCenter(TimesComponents(capsule.GetCenter(), s));
    }
}
}

using namespace combinerset;

// A subclass with its own Construct has to call this one, as LookFramePicker does, or it goes
// without the frame list and these defaults.
void MeshGroupCombiner::Construct()
{
    uvFrames = Managed::New<FrameList>();
    overlayColorA = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    overlayColorB = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    activeOnInit = true;
    rendererEnabledOnInit = true;
}

void MeshGroupCombiner::Awake()
{
    // A depth above zero means that AddTo, SetUpRegistry or a parent's walk is adding components.
    // AddTo and the walk call Initialize themselves with their own arguments, and the registry
    // sentinels must stay uninitialized.
    if (s_InitDepth != 0 || initialized)
        return;
    Initialize(GetGameObject().Get(), bakeScale, addToChildren, activeOnInit, rendererEnabledOnInit);
}

void MeshGroupCombiner::OnDestroy()
{
    // Initialize is what links an instance into the registry, so without it there are no
    // neighbours to mend.
    if (!initialized)
        return;
    if (MeshGroupCombiner* previous = registryPrevious.Get())
        previous->registryNext = registryNext;
    if (MeshGroupCombiner* next = registryNext.Get())
        next->registryPrevious = registryPrevious;
}

void MeshGroupCombiner::SetUpRegistry()
{
    // Both values are set before the sentinels are made. Adding their components may run Awake,
    // and the raised depth makes it return instead of registering them in a list that does not
    // exist yet.
    s_RegistryReady = true;
    s_InitDepth = 1;
    Ref<MeshGroupCombiner> ends[2];
    for (Ref<MeshGroupCombiner>& end : ends)
    {
        Ref<GameObject> object = Managed::New<GameObject>();
        object->ConstructNamed(System::String::New(GameNames::EffectObjects::kRegistrySentinel).Get());
        end = object->AddComponentOfType<MeshGroupCombiner>();
        object->SetActive(false);
        object->SetHideFlags(kSentinelHideFlags);
    }
    s_InitDepth = 0;
    s_RegistryHead = ends[0];
    s_RegistryTail = ends[1];
    // The empty registry is the two sentinels linked to each other, so Initialize can insert
    // before the tail without a special case.
    s_RegistryHead->registryNext = s_RegistryTail;
    s_RegistryHead->registryPrevious = nullptr;
    s_RegistryTail->registryNext = nullptr;
    s_RegistryTail->registryPrevious = s_RegistryHead;
    s_SharedPropertyBlock = Managed::New<VornaEngine::MaterialPropertyBlock>();
}

// Scans in the order of registration, so of several instances with the same name the one
// initialized first is returned. Before the first Initialize there is no registry and the result
// is null.
Ref<MeshGroupCombiner> MeshGroupCombiner::FindByName(System::String* name)
{
    if (!s_RegistryReady)
        return nullptr;
    for (MeshGroupCombiner* entry = s_RegistryHead->registryNext.Get(); entry != nullptr && entry != s_RegistryTail.Get();
         entry = entry->registryNext.Get())
    {
        Ref<System::String> entryName = entry->GetName();
        if (entryName != nullptr && entryName->Equals(name))
            return entry;
    }
    return nullptr;
}

// The component is returned even if Initialize refused it. That happens while an ancestor still
// waits to bake its scale; the ancestor's own walk then reaches the component and initializes it
// with the component's own fields.
Ref<MeshGroupCombiner> MeshGroupCombiner::AddTo(GameObject* target, bool bake, bool addChildren, VornaEngine::Material* overlayA,
                                                VornaEngine::Material* overlayB)
{
    // Adding the component may run its Awake at once. The raised depth holds that back until the
    // overlay materials are assigned, because Initialize reads them to decide whether there is an
    // overlay.
    s_InitDepth = 1;
    Ref<MeshGroupCombiner> added = Require(target).AddComponentOfType<MeshGroupCombiner>();
    s_InitDepth = 0;
    MeshGroupCombiner& combiner = Require(added);
    combiner.overlayMaterialA = overlayA;
    combiner.overlayMaterialB = overlayB;
    if (Alive(added.Get()))
        combiner.Initialize(target, bake, addChildren, true, true);
    return added;
}

// A baking ancestor multiplies its scale into the transforms of its children, so a child that
// baked earlier would have used the wrong scale. The search starts at the parent; the transform's
// own combiner does not count.
bool MeshGroupCombiner::HasPendingBakingAncestor(Transform* transform)
{
    for (Ref<Transform> parent = Require(transform).GetParent(); Alive(parent.Get()); parent = parent->GetParent())
    {
        Ref<MeshGroupCombiner> combiner = parent->GetGameObject()->GetComponent<MeshGroupCombiner>();
        if (Alive(combiner.Get()) && combiner->bakeScale && !combiner->initialized)
            return true;
    }
    return false;
}

Ref<GameObject> MeshGroupCombiner::CloneWithSharedMaterial(VornaEngine::Component* source)
{
    // The component just leads to its object, which is cloned as a whole; the object needs a
    // renderer.
    Ref<GameObject> original = Require(source).GetGameObject();
    Ref<GameObject> copy = Managed::Cast<GameObject>(VornaEngine::Object::CloneChecked(original.Get()).Get());
    Require(copy).SetLayer(original->GetLayer());
    Require(copy->GetComponent<VornaEngine::Renderer>()).SetSharedMaterial(source->GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get());
    return copy;
}

// Every cell must hold a material, as empty ones are not passed over. The queue is written to the
// materials themselves, so other users of the same materials see it too.
void MeshGroupCombiner::SetRenderQueue(System::Array* materials, int32_t queue)
{
    System::Array& array = Require(materials);
    for (int32_t i = 0; i < array.GetLength(); ++i)
        Require(static_cast<VornaEngine::Material*>(array.GetRef(i))).SetRenderQueue(queue);
}

// Converts a width in pixels to a share of the main texture: 64 pixels on a texture 256 wide give
// 0.25. The material must have a main texture.
float MeshGroupCombiner::PixelsToU(VornaEngine::Material* material, float pixels)
{
    return pixels / float(Require(Require(material).GetMainTexture()).GetWidth());
}

float MeshGroupCombiner::PixelsToV(VornaEngine::Material* material, float pixels)
{
    return pixels / float(Require(Require(material).GetMainTexture()).GetHeight());
}

// Runs once per instance and returns false without changing it when the target is dead, the
// instance is already initialized or an ancestor has yet to bake. In the last case the flag stays
// false, so a later call can succeed.
bool MeshGroupCombiner::Initialize(GameObject* target, bool bake, bool addChildren, bool active, bool rendererEnabled)
{
    if (!s_RegistryReady)
        SetUpRegistry();
    if (!Alive(target) || initialized)
        return false;
    Ref<Transform> targetTransform = target->GetTransform();
    if (HasPendingBakingAncestor(targetTransform.Get()))
        return false;

    // Set before the children are walked, because HasPendingBakingAncestor passes over initialized
    // ancestors. With the flag set later, the children of a baking parent would refuse to
    // initialize.
    initialized = true;
    MeshGroupCombiner& tail = *s_RegistryTail;
    registryPrevious = tail.registryPrevious;
    registryNext = s_RegistryTail;
    if (MeshGroupCombiner* previous = tail.registryPrevious.Get())
        previous->registryNext = this;
    tail.registryPrevious = this;

    cachedTransform = targetTransform;
    attachedCollider = target->GetComponent<VornaEngine::Collider>();
    skinnedRenderer = target->GetComponent<VornaEngine::SkinnedMeshRenderer>();
    targetRenderer = target->GetComponent<VornaEngine::Renderer>();
    // Decided here once, so the overlay materials have to be assigned before this call.
    hasOverlay = overlayMaterialA != nullptr || overlayMaterialB != nullptr;

    const bool hasRenderer = Alive(targetRenderer.Get());
    if (hasRenderer)
    {
        propertyRecords = Managed::New<RecordList>();
        propertyRecords->Reserve(kRecordCapacity);
        primaryMaterials = targetRenderer->GetSharedMaterials();
        CollectPropertyRecords(primaryMaterials.Get());
        CollectPropertyRecords(alternateMaterials.Get());
        if (hasOverlay)
            baseMaterials = targetRenderer->GetSharedMaterials();
        // A live renderer must have a shared material at this point.
        renderQueue = Require(targetRenderer->GetSharedMaterial()).GetRenderQueue();
    }

    // Activation may run this component's Awake for the first time; it returns at once because the
    // flag is already set.
    target->SetActive(active);
    dirtyNext = nullptr;
    dirtyQueued = false;
    if (hasRenderer)
        targetRenderer->SetEnabled(rendererEnabled);

    childCombinerCount = 0;
    // Kept before baking, since BakeScale resets the transform to one and InitializeChild still
    // needs the old scale for the children.
    unbakedScale = targetTransform->GetLocalScale();
    if (bake)
    {
        const Vector3 s = unbakedScale;
        // Scales within the tolerance of one on all three axes leave the vertices and collider as
        // they are.
        if (std::fabs(s.x - 1.0f) > kScaleTolerance || std::fabs(s.y - 1.0f) > kScaleTolerance || std::fabs(s.z - 1.0f) > kScaleTolerance)
            BakeScale();
        // Applies also when BakeScale was skipped or found no mesh: this transform ends at scale
        // one and InitializeChild hands the old scale to the children.
        targetTransform->SetLocalScale(Vector3::GetOne());
    }

    // A counter rather than a flag, because the Initialize of a child raises and lowers it again.
    // It gets back to zero when the outermost walk is done.
    ++s_InitDepth;
    const int32_t childCount = targetTransform->GetChildCount();
    childCombiners = System::Array::NewOf<Ref<MeshGroupCombiner>>(childCount);
    for (int32_t i = 0; i < childCount; ++i)
    {
        Ref<Transform> child = targetTransform->GetChild(i);
        InitializeChild(*child, bake, addChildren, active, rendererEnabled);
        // The count rises for a child without a combiner as well, so cells below
        // childCombinerCount may be null.
        childCombiners->SetRef(childCombinerCount++, child->GetGameObject()->GetComponent<MeshGroupCombiner>().Get());
    }
    --s_InitDepth;
    // Without children there is nothing to pass changes on to, whatever the setting was.
    if (childCombinerCount < 1)
        applyToChildren = false;

    if (hasOverlay)
    {
        EnsureMesh();
        // Overlays take one of two forms. A mesh with several submeshes or a static target gets a
        // separate overlay object with a material array of its own; otherwise the overlays are
        // appended to the renderer's base materials.
        if ((Alive(mesh.Get()) && mesh->GetSubMeshCount() > 1) || target->GetIsStatic())
        {
            const int32_t count = (overlayMaterialA != nullptr ? 1 : 0) + (overlayMaterialB != nullptr ? 1 : 0);
            overlayMaterials = System::Array::NewOf<Ref<VornaEngine::Material>>(count);
            // Cells are given out in order to the overlays present: with both, A is 0 and B is 1;
            // with B alone, B is 0.
            int32_t cell = 0;
            if (overlayMaterialA != nullptr)
                overlayMaterials->SetRef(overlayIndexA = cell++, CopyOf(*overlayMaterialA).Get());
            if (overlayMaterialB != nullptr)
                overlayMaterials->SetRef(overlayIndexB = cell++, CopyOf(*overlayMaterialB).Get());
            BuildOverlayObject();
            VornaEngine::Debug::LogMessage(System::String::New((std::string(GameNames::EffectObjects::kOverlayObjectBuilt) +
                                                                std::to_string(Alive(mesh.Get()) ? mesh->GetSubMeshCount() : 0))
                                                                   .c_str())
                                               .Get());
        }
        else
        {
            // The base materials were read above for a live renderer, so this branch depends on
            // there being one.
            const int32_t baseCount = Require(baseMaterials).GetLength();
            // Starts behind the last base material and ends as the array's length. With two base
            // materials and both overlays, A gets 2, B gets 3 and the length is 4; with B alone, B
            // gets 2 and the length is 3.
            int32_t k = baseCount;
            if (overlayMaterialA != nullptr)
                overlayIndexA = k++;
            if (overlayMaterialB != nullptr)
                overlayIndexB = k++;
            overlayMaterials = System::Array::NewOf<Ref<VornaEngine::Material>>(k);
            for (int32_t i = 0; i < baseCount; ++i)
                overlayMaterials->SetRef(i, baseMaterials->GetRef(i));
            if (overlayMaterialA != nullptr)
                overlayMaterials->SetRef(overlayIndexA, CopyOf(*overlayMaterialA).Get());
            if (overlayMaterialB != nullptr)
                overlayMaterials->SetRef(overlayIndexB, CopyOf(*overlayMaterialB).Get());
        }
        if (overlayMaterials != nullptr)
        {
            SetOverlayColorA(overlayColorA);
            SetOverlayColorB(overlayColorB);
        }
    }

    // A skinned object owns itself. Others are owned by the combiner on the root of their
    // hierarchy, or by themselves when the root has none.
    if (Alive(skinnedRenderer.Get()))
        owner = this;
    else
    {
        Ref<MeshGroupCombiner> rootCombiner = targetTransform->GetRoot()->GetGameObject()->GetComponent<MeshGroupCombiner>();
        owner = Alive(rootCombiner.Get()) ? rootCombiner : Ref<MeshGroupCombiner>(this);
    }
    // Left to the end, when the overlay materials and the owner are in place.
    if (overlayOnInit)
        SetOverlayVisible(true);
    return true;
}

void MeshGroupCombiner::InitializeChild(Transform& child, bool bake, bool addChildren, bool active, bool rendererEnabled)
{
    // The parent's scale has been taken off its transform, so the child takes it over to stay
    // where it was. With a parent scale of 2, a child at x = 1 with scale 1 moves to x = 2 with
    // scale 2, and bakes that 2 itself if it is set to bake.
    if (bake)
    {
        child.SetLocalPosition(TimesComponents(child.GetLocalPosition(), unbakedScale));
        child.SetLocalScale(TimesComponents(child.GetLocalScale(), unbakedScale));
    }
    Ref<GameObject> object = child.GetGameObject();
    Ref<MeshGroupCombiner> existing = object->GetComponent<MeshGroupCombiner>();
    // A combiner already on the child keeps its own settings; the parent's arguments apply to one
    // added here. Without either, the child stays plain and the search goes on below it.
    if (Alive(existing.Get()))
        existing->Initialize(object.Get(), existing->bakeScale, existing->addToChildren, existing->activeOnInit, existing->rendererEnabledOnInit);
    else if (addChildren)
        Require(object->AddComponentOfType<MeshGroupCombiner>()).Initialize(object.Get(), bake, true, active, rendererEnabled);
    else
        InitializeDescendants(object.Get());
}

// Stops descending at a combiner, because its Initialize takes care of everything below it. No
// scale is passed down here: the plain child above the search already holds it in its own
// transform.
void MeshGroupCombiner::InitializeDescendants(GameObject* parent)
{
    Ref<Transform> parentTransform = Require(parent).GetTransform();
    for (int32_t i = 0; i < parentTransform->GetChildCount(); ++i)
    {
        Ref<GameObject> child = parentTransform->GetChild(i)->GetGameObject();
        Ref<MeshGroupCombiner> combiner = child->GetComponent<MeshGroupCombiner>();
        if (Alive(combiner.Get()))
            combiner->Initialize(child.Get(), combiner->bakeScale, combiner->addToChildren, combiner->activeOnInit, combiner->rendererEnabledOnInit);
        else
            InitializeDescendants(child.Get());
    }
}

void MeshGroupCombiner::EnsureMesh()
{
    // Once a mesh is found it is kept. Until then each call looks again and vertexCount stays 0,
    // for instance on an object without a mesh filter.
    if (mesh != nullptr)
        return;
    meshFilter = GetComponent<VornaEngine::MeshFilter>();
    if (Alive(meshFilter.Get()))
        mesh = meshFilter->GetMesh();
    vertexCount = Alive(mesh.Get()) ? mesh->GetVertexCount() : 0;
}

// Moves the local scale from the transform into the vertices: a vertex at x = 0.5 under scale 2
// goes to x = 1 under scale 1, the same place. Without a mesh it returns before touching the
// collider or the scale.
void MeshGroupCombiner::BakeScale()
{
    EnsureMesh();
    if (!Alive(mesh.Get()))
        return;
    Transform& transform = Require(cachedTransform);
    // Read before anything changes, since collider and vertices must be multiplied by the same
    // scale and the transform is reset further down.
    const Vector3 s = transform.GetLocalScale();
    if (Alive(attachedCollider.Get()))
        FitCollider(*attachedCollider, s);
    Ref<System::Array> vertices = mesh->GetVertices();
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
        vertices->At<Vector3>(i) = TimesComponents(vertices->At<Vector3>(i), s);
    mesh->SetVertices(vertices.Get());
    // The old bounds belong to the unscaled vertices and would no longer enclose the mesh
    // correctly.
    mesh->RecalculateBounds();
    transform.SetLocalScale(Vector3::GetOne());
    // Assigned after the vertices are written, so the collider takes the rescaled shape. The
    // transform is already at one, which keeps the scale from counting twice.
    if (Alive(attachedCollider.Get()) && IsExactly<VornaEngine::MeshCollider>(*attachedCollider))
        static_cast<VornaEngine::MeshCollider&>(*attachedCollider).SetSharedMesh(mesh.Get());
}

void MeshGroupCombiner::SetActive(bool active)
{
    GetGameObject()->SetActive(active);
}

// Leaves the present pool, if there is one, and joins the free list of the new one. Null just
// takes the instance out of pooling and does not change whether its object is active.
void MeshGroupCombiner::SetPool(CombinerPool* owningPool)
{
    // Linked twice, an instance would sit in two places and corrupt both lists.
    if (poolNext != nullptr || poolPrevious != nullptr)
    {
        CombinerPool::Unlink(*this);
        // Members of a free list must have this flag false; left true, it would let
        // CombinerPool::Release treat a free instance as one in use.
        inUse = false;
    }
    pool = owningPool;
    if (owningPool == nullptr)
        return;
    SetActive(false);
    owningPool->AddFree(this);
}

// Does nothing for an instance that belongs to no pool.
void MeshGroupCombiner::Release()
{
    if (pool != nullptr)
        pool->Release(this);
}

// One record type has room for a float as well as a vector value, beside a field for the kind.
VORNA_CLASS_BEGIN(MaterialPropertyRecord, "", "MaterialPropertyRecord", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(name).Public();
    VORNA_FIELD(id).Public();
    VORNA_FIELD(kind).Public();
    VORNA_FIELD(floatValue).Public();
    VORNA_FIELD(vectorValue).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MeshGroupCombiner, "", "MeshGroupCombiner", GetGameAssembly, Managed::kClassPublic)
    VORNA_STATIC_FIELD(s_RegistryHead);
    VORNA_STATIC_FIELD(s_RegistryTail);
    VORNA_STATIC_FIELD(s_InitDepth);
    VORNA_STATIC_FIELD(s_RegistryReady);
    VORNA_STATIC_FIELD(s_SharedPropertyBlock);
    VORNA_FIELD(initialized);
    VORNA_FIELD(propertyRecords);
    VORNA_FIELD(vectorProperty0);
    VORNA_FIELD(vectorProperty1);
    VORNA_FIELD(vectorProperty2);
    VORNA_FIELD(floatProperty0);
    VORNA_FIELD(floatProperty1);
    VORNA_FIELD(floatProperty2);
    VORNA_FIELD(floatProperty3);
    VORNA_FIELD(floatProperty4);
    VORNA_FIELD(floatProperty5);
    VORNA_FIELD(vectorProperty3);
    VORNA_FIELD(vectorProperty4);
    VORNA_FIELD(vectorProperty5);
    VORNA_FIELD(vectorProperty6);
    VORNA_FIELD(vectorProperty7);
    VORNA_FIELD(vectorProperty8);
    // The registry links are separate from the pool links further down, so an instance can be in
    // the registry and in a pool list at the same time.
    VORNA_FIELD(registryNext);
    VORNA_FIELD(registryPrevious);
    VORNA_FIELD(unbakedScale);
    VORNA_FIELD(uvFrames);
    VORNA_FIELD(hasOverlay);
    VORNA_FIELD(inUse);
    VORNA_FIELD(dirtyNext);
    VORNA_FIELD(dirtyQueued);
    VORNA_FIELD(childCombiners);
    VORNA_FIELD(childCombinerCount);
    VORNA_FIELD(uvFrameCount);
    VORNA_FIELD(overlayMesh);
    VORNA_FIELD(owner);
    VORNA_FIELD(baseMaterials);
    VORNA_FIELD(overlayMaterials);
    VORNA_FIELD(overlayIndexA);
    VORNA_FIELD(overlayIndexB);
    VORNA_FIELD(skinnedRenderer);
    VORNA_FIELD(targetRenderer);
    VORNA_FIELD(overlayObject);
    VORNA_FIELD(poolNext);
    VORNA_FIELD(poolPrevious);
    VORNA_FIELD(pool);
    VORNA_FIELD(renderQueue);
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(vertexCount);
    VORNA_FIELD(meshFilter);
    VORNA_FIELD(mesh);
    VORNA_FIELD(alternateShown);
    VORNA_FIELD(primaryMaterials);
    // Among the public fields from here on are the settings Initialize works from. It runs once,
    // so they need their values before it does.
    VORNA_FIELD(alternateMaterials).Public();
    VORNA_FIELD(activeOnInit).Public();
    VORNA_FIELD(rendererEnabledOnInit).Public();
    VORNA_FIELD(bakeScale).Public();
    VORNA_FIELD(addToChildren).Public();
    VORNA_FIELD(overlayMaterialA).Public();
    VORNA_FIELD(overlayColorA).Public();
    VORNA_FIELD(overlayMaterialB).Public();
    VORNA_FIELD(overlayColorB).Public();
    VORNA_FIELD(applyToChildren).Public();
    VORNA_FIELD(overlayOnInit).Public();
    VORNA_FIELD(attachedCollider);
    VORNA_FIELD(overlayRenderer);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(SetUpRegistry);
    VORNA_METHOD(FindByName);
    VORNA_METHOD(AddTo);
    VORNA_METHOD(HasPendingBakingAncestor);
    VORNA_METHOD(CloneWithSharedMaterial);
    VORNA_METHOD(CombineFilters);
    VORNA_METHOD(SetRenderQueue);
    VORNA_METHOD(Ratio);
    VORNA_METHOD(WrapOnce);
    VORNA_METHOD(PixelsToU);
    VORNA_METHOD(PixelsToV);
    VORNA_METHOD(Initialize);
    VORNA_METHOD(EnsureMesh);
    VORNA_METHOD(BakeScale);
    VORNA_METHOD(InitializeDescendants);
    VORNA_METHOD(BuildOverlayObject);
    VORNA_METHOD(SetOverlayVisible);
    VORNA_METHOD(AssignRenderQueues);
    VORNA_METHOD(SetOverlayColorA);
    VORNA_METHOD(SetOverlayColorB);
    VORNA_METHOD(SetRendererEnabled);
    VORNA_METHOD(ToggleMaterialSet);
    VORNA_METHOD(SetActive);
    VORNA_METHOD(CreateTriggerVolume);
    VORNA_METHOD(SetPool);
    VORNA_METHOD(Release);
    VORNA_METHOD(OnPooled);
    VORNA_METHOD(AddUvFrame);
    VORNA_METHOD(AddUvFrameGrid);
    VORNA_METHOD(AddUvFramesAlongU);
    VORNA_METHOD(AddUvFramesAlongV);
    VORNA_METHOD(AddUvFramesCentred);
    VORNA_METHOD(SetUvFrame);
    VORNA_METHOD(CollectPropertyRecords);
    VORNA_METHOD(FindOrAddRecord);
    VORNA_METHOD(AddFloatRecord);
    VORNA_METHOD(AddVectorRecord);
    VORNA_METHOD(ApplyPropertyBlock);
    VORNA_METHOD(SetVectorProperty0);
    VORNA_METHOD(GetVectorProperty2);
    VORNA_METHOD(SetVectorProperty8ZW);
    VORNA_METHOD(SetFrameOffset);
    VORNA_METHOD(SetWrappedVector);
    VORNA_METHOD(SetVectorProperty1);
    VORNA_METHOD(SetVectorProperty2);
    VORNA_METHOD(SetVectorProperty8XY);
    VORNA_METHOD(SetFloatProperty0);
    VORNA_METHOD(SetFloatProperty1);
    VORNA_METHOD(SetChannelFloat);
    VORNA_METHOD(ClearChannelVector);
    VORNA_METHOD(SetChannelPosition);
VORNA_CLASS_END
