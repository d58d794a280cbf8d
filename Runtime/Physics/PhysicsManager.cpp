/*
 * Steps the physics scene for the player loop and passes the results on to transforms and message
 * handlers. The loop calls small hook functions, which look the manager up and do nothing when
 * there is none. A fixed step keeps a set order: queued messages, start poses for interpolation,
 * simulation, pose write-back, then the reports recorded while results were fetched. Between steps
 * Interpolate shows blended or predicted poses, and SyncPosesBeforeFixedStep returns the
 * transforms to the actors' poses. Kit, scene and hooks are set up by InitializeClass and belong
 * to the class, not to one manager object.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/DeferredPhysicsMessage.h"
#include "Runtime/Physics/PhysicsMeshServices.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RigidbodyInterpolationInfo.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// One matrix row with all 32 bits set: the layer collides with every layer.
constexpr uint32_t kPhysicsAllLayersCollide = 0xFFFFFFFFu;
constexpr float kPhysicsDefaultBounceThreshold = 2.0f;
constexpr int32_t kPhysicsDefaultSolverIterations = 6;
constexpr int32_t kPhysicsDefaultSolverVelocityIterations = 1;
const Vector3f kPhysicsDefaultGravity(0.0f, -9.81f, 0.0f);

// While this is null, IsPairIgnored reports no pair as ignored.
ColliderPairIgnoreQuery s_ColliderPairIgnoreQuery = nullptr;
// The state last set through SetColliderTransformMessages, kept because the handler bits
// themselves are stored per class in the registry.
bool s_ColliderTransformMessages = true;
constexpr int32_t kPhysicsColliderClassID = 56;
// The bit in a game object's change notification mask that WriteBackPoses tests before it sends a
// velocity message.
constexpr uint32_t kPhysicsVelocityChangeMask = 32;
constexpr float kPhysicsExtrapolationEpsilon = 1e-5f;

// Null while no time manager is installed (the physics tests step without one).
const TimeManager* PhysicsTimeManager()
{
    return static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}

// The collider classes whose transform handler the switch turns on and off.
dynamic_array<int32_t>& PhysicsColliderClasses()
{
    // Filled by the manager's constructor and emptied by CleanupClass; until it is filled,
    // switching the collider messages reaches no class.
    static dynamic_array<int32_t> classes(kMemPhysics);
    return classes;
}

void PhysicsSetTransformHandler(int32_t classID, bool enabled)
{
    // The switch acts on a whole class, not on single objects, and has no effect before the
    // registry exists.
    if (IsMessageHandlerRegistryCreated())
        GetMessageHandlerRegistry().SetHandlerBit(classID, kOnTransformChanged.messageID, enabled);
}

// The player loop stores plain function pointers, so these hooks look the manager up at each call
// and cope with its absence.
void PhysicsFirstFixedStepHook()
{
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->SyncPosesBeforeFixedStep();
}

void PhysicsFixedUpdateHook()
{
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->FixedUpdate();
}

void PhysicsInterpolateHook()
{
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->Interpolate();
}

void PhysicsRenderFrameUpdateHook()
{
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->UpdateCloth();
}

// Extrapolation's turn over e seconds of the angular velocity, as a rotation increment.
physx::PxQuat PhysicsExtrapolatedTurn(const physx::PxVec3& angular, float elapsed)
{
    const float magnitude = angular.magnitude();
    // Written as a negated comparison so that a NaN speed also gives no turn; it keeps the
    // division by magnitude below from dividing by zero.
    if (!(magnitude > kPhysicsExtrapolationEpsilon))
        return physx::PxQuat();
    const float half = elapsed * magnitude * 0.5f;
    // Dividing by the magnitude here turns the angular velocity into axis times sine of the half
    // angle. For (0, 2, 0) over 0.5 s the half angle is 0.5, s is about 0.24, and the turn gets y
    // of about 0.48 and w of about 0.88.
    const float s = std::sin(half) / magnitude;
    physx::PxQuat turn(angular.x * s, angular.y * s, angular.z * s, std::cos(half));
    const float length = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w);
    if (length < kPhysicsExtrapolationEpsilon)
        return physx::PxQuat();
    // Normalised so that rounding does not leave a quaternion that is not a pure rotation.
    return physx::PxQuat(turn.x / length, turn.y / length, turn.z / length, turn.w / length);
}

// The referenced class's name, for the reference's type-tree name.
struct PhysicMaterialReference
{
    static constexpr const char* kClassName = "PhysicMaterial";
};

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager, s_PhysicsManagerTransfer);

// While the time scale is 0 the physics only looks its manager up.
void PhysicsTimeScaleZero()
{
    TryGetPhysicsManager();
}

// Rebuilds a pointer from the two 32-bit words that filter data can hold: low 0x1000 and high 0x1
// give 0x100001000.
void* PhysicsColliderFromWords(physx::PxU32 low, physx::PxU32 high)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(low) | (static_cast<uintptr_t>(high) << 32));
}

// Both layers must lie in 0 to kLayerCount - 1. Checking before use matters because callers index
// the matrix and shift by these numbers.
bool PhysicsLayersValid(int32_t layer1, int32_t layer2)
{
    if (layer1 >= 0 && layer1 < PhysicsManager::kLayerCount && layer2 >= 0 && layer2 < PhysicsManager::kLayerCount)
        return true;
    ErrorStringMsg("layer numbers must be between 0 and %d", PhysicsManager::kLayerCount - 1);
    return false;
}

// Dynamic actors with a shape on either layer form their pairs anew; static actors keep theirs.
void RefilterActorsOnLayers(physx::PxScene& scene, int32_t layer1, int32_t layer2)
{
    const physx::PxU32 types = physx::kPxActorSelectStatic | physx::kPxActorSelectDynamic;
    dynamic_array<physx::PxActor*> actors(kMemTempAlloc);
    actors.resize_uninitialized(scene.getNbActors(types));
    // The array is sized for the expected count without initialising it, then cut to the number of
    // actors really written, so no unset pointer is read.
    actors.resize_uninitialized(scene.getActors(types, actors.data(), static_cast<physx::PxU32>(actors.size())));
    for (physx::PxActor* actor : actors)
    {
        // A static actor forms pairs with dynamic ones, so refiltering the dynamic side also
        // covers the pairs between the two.
        if (actor->getConcreteType() != physx::kPxConcreteRigidDynamic)
            continue;
        const physx::PxRigidActor::ShapeList& shapes = static_cast<physx::PxRigidActor*>(actor)->getShapeList();
        const bool onLayer = std::any_of(shapes.begin(), shapes.end(), [&](const physx::PxShape* shape) {
            // The low byte of word0 holds the shape's layer; the other bits must be masked off
            // before comparing.
            const int32_t layer = int32_t(shape->getSimulationFilterData().word0 & 0xFF);
            return layer == layer1 || layer == layer2;
        });
        if (onLayer)
            scene.resetFiltering(*actor);
    }
}

void InitializePhysicsManagerClass()
{
    PhysicsManager::InitializeClass();
}

void CleanupPhysicsManagerClass()
{
    PhysicsManager::CleanupClass();
}
}

IMPLEMENT_OBJECT_CLASS(PhysicsManager, &InitializePhysicsManagerClass, nullptr, &CleanupPhysicsManagerClass)

void SetColliderPairIgnoreQuery(ColliderPairIgnoreQuery query)
{
    s_ColliderPairIgnoreQuery = query;
}

// Runs once per class, before any manager needs the scene. The scene is created only when the kit
// started, but the hooks are installed in either case, so the functions behind them check for the
// kit and the scene themselves.
void PhysicsManager::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &s_PhysicsManagerTransfer);
    if (CreatePhysicsSDK())
        CreatePhysicsScene(false);
    InstallPhysicsRaycast();
    InstallMeshPhysicsHooks();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsTimeScaleZero = &PhysicsTimeScaleZero;
    hooks.PhysicsFirstFixedStep = &PhysicsFirstFixedStepHook;
    hooks.PhysicsFixedUpdate = &PhysicsFixedUpdateHook;
    hooks.PhysicsInterpolate = &PhysicsInterpolateHook;
    hooks.PhysicsRenderFrameUpdate = &PhysicsRenderFrameUpdateHook;
    GetEngineCallbackRegistry().sceneUnloaded.Register(&PhysicsManager::RecreateSceneAfterUnload);
}

// Undoes InitializeClass. The callbacks and loop hooks go first, so that no step or scene rebuild
// can be started through them while the kit is taken down.
void PhysicsManager::CleanupClass()
{
    GetEngineCallbackRegistry().sceneUnloaded.Unregister(&PhysicsManager::RecreateSceneAfterUnload);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsTimeScaleZero = nullptr;
    hooks.PhysicsFirstFixedStep = nullptr;
    hooks.PhysicsFixedUpdate = nullptr;
    hooks.PhysicsInterpolate = nullptr;
    hooks.PhysicsRenderFrameUpdate = nullptr;
    PhysicsColliderClasses().clear();
    RemovePhysicsRaycast();
    RemoveMeshPhysicsHooks();
    if (physx::PxScene* scene = GetPhysicsScene())
        scene->setSimulationEventCallback(nullptr);
    // Whatever part of the kit started is taken down, also after a failed start; loaded
    // materials let go of their kit materials first.
    PhysicMaterial::ReleaseAllPhysXMaterials();
    ReleasePhysicsSDK();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

// Swaps an empty scene for a new one after a scene unload. The integer argument is not used.
void PhysicsManager::RecreateSceneAfterUnload(int32_t)
{
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPxPhysics() == nullptr || scene == nullptr)
        return;
    // Waits for any running step to end before the actors are counted and the scene released.
    scene->fetchResults(true);
    // A single remaining rigid actor keeps the old scene, since its release would pull the scene
    // away from under that actor.
    if (scene->getNbActors(physx::kPxActorSelectDynamic) != 0 || scene->getNbActors(physx::kPxActorSelectStatic) != 0)
        return;
    PhysicsManager* manager = TryGetPhysicsManager();
    scene->setSimulationEventCallback(nullptr);
    ReleasePhysicsScene();
    // InitializeClass creates its scene with false; here the manager's loaded setting is passed
    // on.
    CreatePhysicsScene(manager != nullptr && manager->m_EnableAdaptiveForce);
    if (manager == nullptr)
        return;
    GetPhysicsScene()->setSimulationEventCallback(manager);
    // The recorded pairs come from the released scene, so they are dropped before the new one is
    // stepped.
    manager->m_TriggerPairs.Clear();
    // A new scene knows nothing of the manager's settings; this puts gravity and the bounce
    // threshold onto it.
    manager->AwakeFromLoad(kAwakeFromLoadDefault);
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Gravity(kPhysicsDefaultGravity), m_BounceThreshold(kPhysicsDefaultBounceThreshold),
      m_SleepThreshold(0.005f), m_DefaultContactOffset(0.01f), m_SolverIterationCount(kPhysicsDefaultSolverIterations),
      m_SolverVelocityIterations(kPhysicsDefaultSolverVelocityIterations), m_QueriesHitTriggers(true), m_EnableAdaptiveForce(false),
      m_LayerCollisionMatrix(kLayerCount, kPhysicsAllLayersCollide)
{
    // The list heads are made valid before the early return below, so that they can be walked and
    // unlinked even when the kit did not start.
    for (ListElement& list : m_DepthLists)
        MakeEmptyList(list);
    MakeEmptyList(m_InterpolationList);
    MakeEmptyList(m_PendingMessages);
    if (GetPxPhysics() == nullptr)
        return;
    // No default material has been loaded yet at this point, so this normally applies the built-in
    // values; AwakeFromLoad repeats it once the reference is read.
    ApplyDefaultMaterial();
    GetPhysicsScene()->setSimulationEventCallback(nullptr);
    GetPhysicsScene()->setSimulationEventCallback(this);
    dynamic_array<int32_t>& colliders = PhysicsColliderClasses();
    colliders.clear();
    // Collects the classes derived from Collider, so their transform handlers can be switched
    // together later.
    FindAllDerivedClasses(kPhysicsColliderClassID, colliders, true);
    // Interpolate uses this to return at once when the Rigidbody class is not registered.
    m_HasRigidbodyClass = FindTypeByClassID(Rigidbody::kClassID) != nullptr;
}

PhysicsManager::~PhysicsManager()
{
    // The heads are members of this object; nodes left linked would point into freed memory.
    UnlinkAllLists();
    // A manager that dies without the engine's destruction path must not stay the scene's callback.
    physx::PxScene* scene = GetPhysicsScene();
    if (scene != nullptr && scene->getSimulationEventCallback() == this)
        scene->setSimulationEventCallback(nullptr);
}

// Does the same detaching as the destructor, earlier in the engine's destruction path. The
// destructor then finds empty lists and another or no callback, so running both does no harm.
void PhysicsManager::CleanupBeforeDestroy()
{
    UnlinkAllLists();
    physx::PxScene* scene = GetPhysicsScene();
    // The callback is cleared only if it is this manager, so one registered by another manager
    // stays in place.
    if (scene != nullptr && scene->getSimulationEventCallback() == this)
        scene->setSimulationEventCallback(nullptr);
    Super::CleanupBeforeDestroy();
}

void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPxPhysics() == nullptr || scene == nullptr)
        return;
    scene->setGravity(physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    scene->setBounceThresholdVelocity(m_BounceThreshold);
    // Only the manager installed in the context may write the kit's shared first material; another
    // instance being loaded leaves it alone.
    if (GetManagerFromContext(kPhysicsManagerSlot) == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetLayerDefaults()
{
    m_LayerCollisionMatrix.assign(kLayerCount, kPhysicsAllLayersCollide);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    // Recorded trigger pairs are cleared even without the kit, while the settings below keep their
    // values in that case.
    m_TriggerPairs.Clear();
    if (GetPxPhysics() == nullptr)
        return;
    m_Gravity = kPhysicsDefaultGravity;
    m_BounceThreshold = kPhysicsDefaultBounceThreshold;
    SetLayerDefaults();
    m_SolverIterationCount = kPhysicsDefaultSolverIterations;
    m_SolverVelocityIterations = kPhysicsDefaultSolverVelocityIterations;
}

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Gravity, "m_Gravity");
    // Carries the material's ID through the transfer under the type name PhysicMaterial; the
    // result is copied back only when references are being read.
    PPtr<PhysicMaterialReference> material(m_DefaultMaterial.GetInstanceID());
    transfer.Transfer(material, "m_DefaultMaterial");
    if (transfer.IsReadingPPtr())
        m_DefaultMaterial.SetInstanceID(material.GetInstanceID());
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");

    // Read into copies: the guarded settings change only while the kit exists.
    float sleepThreshold = m_SleepThreshold;
    float contactOffset = m_DefaultContactOffset;
    int32_t solverIterations = m_SolverIterationCount;
    int32_t velocityIterations = m_SolverVelocityIterations;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    transfer.Transfer(velocityIterations, "m_SolverVelocityIterations");
    if (transfer.IsReading())
    {
        if (GetPxPhysics() != nullptr)
        {
            m_SleepThreshold = sleepThreshold;
            // Keeps the iteration counts usable by the solver: a stored 0 becomes 1, and values
            // above kMaxSolverIterations become that maximum.
            m_SolverIterationCount = std::clamp(solverIterations, 1, kMaxSolverIterations);
            m_SolverVelocityIterations = std::clamp(velocityIterations, 1, kMaxSolverIterations);
        }
        // Goes through the setter for its checks: without the kit, or with an offset that is not
        // positive, the old offset stays.
        SetDefaultContactOffset(contactOffset);
    }

    // Version 1 data holds the same flag under its former field name; without this branch its
    // value would not be found.
    if (transfer.IsOldVersion(1))
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
    else
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    // The bools before this point take one byte each, so the stream is aligned again before the
    // array.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // The layer tests index all 32 words: a shorter stored matrix lets the missing layers
    // collide with everything; extra words are kept.
    if (transfer.IsReading() && m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, kPhysicsAllLayersCollide);
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (GetPxPhysics() == nullptr)
        return;
    // The negated comparison also refuses NaN. The previous offset stays in use after a refusal.
    if (!(offset > 0.0f))
    {
        LogMessage("The default contact offset must be greater than zero", 0, __FILE__, __LINE__, kLogModeError);
        return;
    }
    m_DefaultContactOffset = offset;
}

// A set bit means that the layers collide, so the answer is the inverse of the bit. Reading
// layer1's row is enough because IgnoreLayerCollision writes both rows. Layers out of range are
// logged and give false.
bool PhysicsManager::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    if (!PhysicsLayersValid(layer1, layer2))
        return false;
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

// Keeps the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
// With equal layers both writes touch the same bit.
void PhysicsManager::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    if (!PhysicsLayersValid(layer1, layer2))
        return;
    const bool collides = (m_LayerCollisionMatrix[layer1] & (1u << layer2)) != 0;
    // Colliding and ignoring are opposites, so when the two flags differ the matrix already has
    // the requested state and the costly refiltering is avoided.
    if (collides != ignore)
        return;
    if (ignore)
    {
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
    // The kit keeps the filter result of pairs it already tracks, so without a reset the change
    // would reach new pairs alone.
    if (physx::PxScene* scene = GetPhysicsScene())
        RefilterActorsOnLayers(*scene, layer1, layer2);
}

// Words 1 and 3 of the filter data hold the low and high half of the collider pointer. A pair is
// ignored only if both pointers are set and the installed query says so.
bool PhysicsManager::IsPairIgnored(const physx::PxFilterData& data0, const physx::PxFilterData& data1)
{
    const void* collider0 = PhysicsColliderFromWords(data0.word1, data0.word3);
    const void* collider1 = PhysicsColliderFromWords(data1.word1, data1.word3);
    if (collider0 == nullptr || collider1 == nullptr || s_ColliderPairIgnoreQuery == nullptr)
        return false;
    return s_ColliderPairIgnoreQuery(collider0, collider1);
}

// Calls do not nest: passing true switches the messages on however often false was passed before.
// Code that mutes must therefore not call other muting code and expect to remain muted.
void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    for (int32_t classID : PhysicsColliderClasses())
        PhysicsSetTransformHandler(classID, enabled);
    s_ColliderTransformMessages = enabled;
}

bool PhysicsManager::GetColliderTransformMessages()
{
    return s_ColliderTransformMessages;
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The kit's first material gets the named material's values, else the built-in ones.
    physx::PxPhysics* physics = GetPxPhysics();
    physx::PxMaterial* material = nullptr;
    // material receives the kit's first material; with no material in the kit there is nothing to
    // write to.
    if (physics == nullptr || physics->getMaterials(&material, 1, 0) == 0)
        return;
    Object* named = m_DefaultMaterial;
    // The reference is resolved as a plain Object, so its class is checked before the cast.
    if (named != nullptr && named->IsDerivedFromClassID(PhysicMaterial::kClassID))
    {
        static_cast<PhysicMaterial*>(named)->ApplyToDefaultMaterial();
        return;
    }
    material->setDynamicFriction(0.6f);
    material->setStaticFriction(0.6f);
    material->setRestitution(0.0f);
    material->setFrictionCombineMode(physx::kPxCombineAverage);
    material->setRestitutionCombineMode(physx::kPxCombineAverage);
}

void PhysicsManager::UnlinkAllLists()
{
    // The nodes belong to bodies and colliders, which outlive their place in these lists.
    auto unlinkAll = [](ListElement& list) {
        // Reads the head anew each time because removing a node changes list.next. The null test
        // covers a head that was never linked.
        while (list.next != nullptr && !IsListEmpty(list))
            list.next->RemoveFromList();
    };
    for (ListElement& list : m_DepthLists)
        unlinkAll(list);
    unlinkAll(m_InterpolationList);
    unlinkAll(m_PendingMessages);
}

// Files a body by its depth in the hierarchy. WriteBackPoses walks the lists from index 0 upwards,
// so a parent's transform is written before its child's; the other way round, the parent's write
// would move a child already placed. A depth of kDepthListCount - 1 or more is reported and goes
// to the last list, a negative one to the first.
void PhysicsManager::SetRigidbodyDepth(ListNode<Rigidbody>& node, int32_t depth)
{
    if (depth >= kDepthListCount - 1)
    {
        LogMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0, __FILE__, __LINE__,
                   kLogModeError);
        depth = kDepthListCount - 1;
    }
    // A node sits in one list at a time, so it leaves its old list before it joins the new one.
    node.RemoveFromList();
    node.InsertBefore(m_DepthLists[std::max(depth, 0)]);
}

void PhysicsManager::AddInterpolationInfo(RigidbodyInterpolationInfo& info)
{
    info.RemoveFromList();
    // Inserting before the first node puts the entry at the front. In an empty list next is the
    // head itself, so the same line works there.
    info.InsertBefore(*m_InterpolationList.next);
}

// Inserting before the head appends, so messages print in the order they were queued. A record
// that is already linked keeps its place and is not queued twice.
void PhysicsManager::QueueDeferredMessage(DeferredPhysicsMessage& record)
{
    if (!record.IsInList())
        record.InsertBefore(m_PendingMessages);
}

void PhysicsManager::PrintPendingMessages()
{
    while (!IsListEmpty(m_PendingMessages))
    {
        DeferredPhysicsMessage& record = static_cast<DeferredPhysicsMessage&>(*m_PendingMessages.next);
        // Unlinked before logging, which both moves the loop on and lets the record be queued
        // again later.
        record.RemoveFromList();
        core::string text(record.message != nullptr ? record.message : "");
        const core::string description = GetSceneHierarchyPath(Object::IDToPointer(record.contextInstanceID));
        // The separating space is added only when there is text on both sides of it.
        if (!text.empty() && !description.empty())
            text += " ";
        text += description;
        if (record.meshInstanceID != 0)
            text += GetMeshDescriptionText(record.meshInstanceID);
        LogMessageOnce(text, record.warning ? kLogModeWarning : kLogModeScriptingError, record.contextInstanceID);
    }
}

// The kit calls this while results are fetched, when the scene must not be changed. Pairs are
// therefore only recorded, and DispatchReports sends the messages afterwards; onContact works in
// the same way.
void PhysicsManager::onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count)
{
    m_TriggerPairs.RecordTriggerPairs(pairs, count);
}

void PhysicsManager::onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, physx::PxU32 count)
{
    m_CollisionReports.Record(header, pairs, count);
}

void PhysicsManager::FixedUpdate()
{
    const TimeManager* time = PhysicsTimeManager();
    FixedUpdate(time != nullptr ? time->GetFixedDeltaTime() : TimeManager::kDefaultFixedTimestep);
}

// Runs one complete step. The messages are printed first, so they appear even when there is no
// scene to simulate.
void PhysicsManager::FixedUpdate(float fixedDeltaTime)
{
    PrintPendingMessages();
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPxPhysics() == nullptr || scene == nullptr)
        return;
    for (ListElement* at = m_InterpolationList.next; at != &m_InterpolationList; at = at->next)
    {
        RigidbodyInterpolationInfo& info = static_cast<RigidbodyInterpolationInfo&>(*at);
        // Interpolation is re-enabled for each new step, and for mode 1 the pose before the step
        // is stored as the start of the next blend.
        info.disabled = 0;
        if (info.body->m_Interpolate == 1 && info.body->GetActor() != nullptr)
        {
            const physx::PxTransform pose = info.body->GetActor()->getGlobalPose();
            info.previousPosition = FromPx(pose.p);
            info.previousRotation = FromPx(pose.q);
        }
    }
    physx::PxSimulationStatistics statistics;
    scene->getSimulationStatistics(statistics);
    // Without dynamic bodies the step is skipped, and so are write-back and reports, unless a
    // connected visual debugger needs the frames.
    if (statistics.nbDynamicBodies == 0 && !IsVisualDebuggerConnected())
        return;

    CompletionTask& task = GetSceneCompletionTask();
    task.Prepare(*scene);
    scene->simulate(fixedDeltaTime, &task);
    // The step holds the task through a reference of its own. Ours has to go before the wait,
    // since the task runs only after the last reference is dropped.
    task.removeReference();
    task.WaitUntilDone();
    // Makes the step's results readable and triggers the event callbacks, so it must come before
    // the poses are read and the reports sent.
    scene->fetchResults(true);

    // The poses written here come from the actors, so colliders must not react as if someone had
    // moved their transforms. Rigidbody handlers stay on, unlike in SetMutedTransformMessages.
    SetColliderTransformMessages(false);
    WriteBackPoses();
    SetColliderTransformMessages(true);
    // Sent after the write-back so that handlers see the transforms of this step. Removed trigger
    // pairs are purged last, after the dispatch that may still use them.
    DispatchReports();
    m_TriggerPairs.PurgeRemovedTriggerPairs();
}

physx::PxScene* PhysicsManager::CreateClothScene()
{
    // The :: is required, because this member hides the free function of the same name.
    return ::CreateClothScene(m_Gravity.x, m_Gravity.y, m_Gravity.z);
}

void PhysicsManager::UpdateCloth()
{
    StepCloth();
    FinishClothSkinning();
}

// Runs the cloth skinning pass, which fills the batch, before simulating. The batch is left filled
// for FinishClothSkinning, which UpdateCloth calls next.
void PhysicsManager::StepCloth()
{
    physx::PxScene* scene = GetClothScene();
    if (scene == nullptr)
        return;
    m_ClothSkinningBatch.clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassCloth, &m_ClothSkinningBatch);
    // A scene without cloth actors is released instead of simulated; skinning already batched is
    // still uploaded afterwards.
    if (scene->getNbActors(physx::kPxActorSelectCloth) == 0)
    {
        ReleaseClothScene();
        return;
    }
    const TimeManager* time = PhysicsTimeManager();
    SimulateClothScene(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void PhysicsManager::SimulateClothScene(float deltaTime)
{
    physx::PxScene* scene = GetClothScene();
    if (scene == nullptr)
        return;
    // In a world that is not playing, or with a delta of 0, no step is made, yet the cloth is
    // still read back below.
    if (IsWorldPlaying() && deltaTime > 0.0f)
    {
        CompletionTask& task = GetClothCompletionTask();
        task.Prepare(*scene);
        scene->simulate(deltaTime, &task);
        task.removeReference();
        task.WaitUntilDone();
    }
    scene->fetchResults(true);
    // The stack holds the actors of a usual frame.
    constexpr physx::PxU32 kStackActors = 248;
    physx::PxActor* stackActors[kStackActors];
    dynamic_array<physx::PxActor*> heapActors(kMemTempAlloc);
    const physx::PxU32 count = scene->getNbActors(physx::kPxActorSelectCloth);
    physx::PxActor** actors = stackActors;
    // Up to 248 actors fit the stack array; from 249 on the temporary heap array is used.
    if (count > kStackActors)
    {
        heapActors.resize_uninitialized(count);
        actors = heapActors.data();
    }
    const physx::PxU32 listed = scene->getActors(physx::kPxActorSelectCloth, actors, count);
    // Walks the number the kit really returned. Actors without a Cloth in userData are passed
    // over.
    for (physx::PxU32 i = 0; i < listed; ++i)
        if (Cloth* cloth = static_cast<Cloth*>(actors[i]->userData))
            cloth->ReadBack();
}

void PhysicsManager::FinishClothSkinning()
{
    if (!m_ClothSkinningBatch.empty())
        SkinnedMeshRenderer::UploadClothVertices(m_ClothSkinningBatch);
    // Emptied after the upload so that the next call does not upload the same entries again.
    m_ClothSkinningBatch.clear();
}

void PhysicsManager::WriteBackPoses()
{
    for (ListElement& list : m_DepthLists)
        for (ListElement* at = list.next; at != &list;)
        {
            Rigidbody& body = *static_cast<ListNode<Rigidbody>*>(at)->owner;
            // A handler below may move the body to another list: step on first.
            at = at->next;
            physx::PxRigidDynamic* actor = body.GetActor();
            if (actor == nullptr || actor->isSleeping())
                continue;
            // Applied before the pose is read below, so that the transform receives the
            // constrained result.
            if (body.m_Constraints != 0)
                body.ApplyConstraints();
            // When the transform is the source of the pose there is nothing to write back, and the
            // velocity message is left out as well.
            if (body.IsPoseFromTransform())
                continue;
            GameObject& gameObject = body.GetGameObject();
            const physx::PxTransform pose = actor->getGlobalPose();
            if (Transform* transform = gameObject.GetTransform<Transform>())
                transform->SetPositionAndRotation(FromPx(pose.p), FromPx(pose.q));
            if ((gameObject.GetChangeNotificationMask() & kPhysicsVelocityChangeMask) != 0)
            {
                Vector3f velocity = FromPx(actor->getLinearVelocity());
                // The message carries a pointer to a local variable, so a receiver may use it only
                // while the message is being handled.
                MessageData data = MessageData::FromPointer(kMessageParamVelocityChange, &velocity);
                gameObject.SendMessage(kOnDidVelocityChange, data);
            }
        }
}

// Immediate destruction is forbidden while the handlers run, because the recorded pairs still
// refer to the objects involved. Trigger changes go first, then trigger stays, collisions and
// broken joints.
void PhysicsManager::DispatchReports()
{
    SetImmediateDestroyDisallowed(1);
    m_TriggerPairs.DispatchTriggerMessages();
    m_TriggerPairs.DispatchTriggerStayMessages();
    m_CollisionReports.Dispatch();
    DispatchJointBreakMessages();
    SetImmediateDestroyDisallowed(0);
}

// Stores instance IDs instead of pointers, so a joint destroyed before the dispatch is simply not
// found then. Constraints without a joint component are skipped.
void PhysicsManager::onConstraintBreak(physx::PxConstraintInfo* constraints, physx::PxU32 count)
{
    for (physx::PxU32 i = 0; i < count; ++i)
    {
        const physx::PxJoint* joint = static_cast<const physx::PxJoint*>(constraints[i].externalReference);
        const Vorna::Joint* component = joint != nullptr ? static_cast<const Vorna::Joint*>(joint->userData) : nullptr;
        const int32_t instanceID = component != nullptr ? component->GetInstanceID() : 0;
        if (instanceID != 0 && Object::IDToPointer(instanceID) != nullptr)
            m_BrokenJoints.push_back(instanceID);
    }
}

namespace
{
Vorna::Joint* PhysicsFindJoint(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    // An ID may resolve to nothing or to an object of another class; both give null.
    return object != nullptr && object->IsDerivedFromClassID(Vorna::Joint::kClassID) ? static_cast<Vorna::Joint*>(object) : nullptr;
}

GameObject* PhysicsActiveGameObject(const Vorna::Joint* joint)
{
    GameObject* gameObject = joint != nullptr ? joint->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActive() ? gameObject : nullptr;
}
}

void PhysicsManager::DispatchJointBreakMessages()
{
    // Taken whole first: the handlers run while it is walked.
    dynamic_array<int32_t> broken(kMemTempAlloc);
    broken.swap(m_BrokenJoints);
    // All forces are read before the first handler runs, since a handler may destroy or change a
    // joint that comes later in the list.
    for (int32_t instanceID : broken)
    {
        Vorna::Joint* joint = PhysicsFindJoint(instanceID);
        if (PhysicsActiveGameObject(joint) == nullptr)
            continue;
        Vector3f linear, angular;
        joint->GetConstraintForce(linear, angular);
        joint->SetBreakForceReported(Magnitude(linear));
    }
    for (int32_t instanceID : broken)
    {
        // Looked up again because a handler for an earlier joint may have destroyed this one.
        Vorna::Joint* joint = PhysicsFindJoint(instanceID);
        if (GameObject* gameObject = PhysicsActiveGameObject(joint))
        {
            MessageData data;
            data.type = kMessageParamFloat;
            data.data.floatValue = joint->GetBreakForceReported();
            gameObject->SendMessage(kOnJointBreak, data);
        }
        // The handler just called may have removed its own joint, hence another lookup. A joint on
        // an inactive object got no message but is still destroyed here.
        joint = PhysicsFindJoint(instanceID);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // DispatchReports forbids immediate destruction, so the ban is lifted for this one
            // call and then restored for the remaining handlers.
            SetImmediateDestroyDisallowed(0);
            DestroyObjectHighLevel(joint);
            SetImmediateDestroyDisallowed(1);
        }
    }
}

// Mutes the Rigidbody class along with the colliders, for writes that must not be taken as moves
// made by the user.
void PhysicsManager::SetMutedTransformMessages(bool muted)
{
    SetColliderTransformMessages(!muted);
    PhysicsSetTransformHandler(Rigidbody::kClassID, !muted);
}

// Interpolation leaves transforms at display poses between steps; this puts them back onto the
// simulated poses, so that fixed-step code starts from the real state. Sleeping bodies are
// skipped, as they are in Interpolate.
void PhysicsManager::SyncPosesBeforeFixedStep()
{
    // As a direct set: neither the colliders nor the bodies hear these writes.
    SetMutedTransformMessages(true);
    for (ListElement* at = m_InterpolationList.next; at != &m_InterpolationList; at = at->next)
    {
        Rigidbody& body = *static_cast<RigidbodyInterpolationInfo&>(*at).body;
        physx::PxRigidDynamic* actor = body.GetActor();
        if (actor == nullptr || actor->isSleeping())
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        if (Transform* transform = body.GetGameObject().GetTransform<Transform>())
            transform->SetPositionAndRotation(FromPx(pose.p), FromPx(pose.q));
    }
    SetMutedTransformMessages(false);
}

void PhysicsManager::Interpolate()
{
    // Passes the time since the last fixed step; without a time manager the transforms stay as
    // they are.
    if (const TimeManager* time = PhysicsTimeManager())
        Interpolate(time->GetCurTime() - time->GetLastFixedTime(), time->GetFixedDeltaTime());
}

void PhysicsManager::Interpolate(double elapsed, double fixedDelta)
{
    if (!m_HasRigidbodyClass)
        return;
    SetMutedTransformMessages(true);
    // With 0.005 s elapsed of a 0.02 s step the ratio is 0.25. A fixed delta of 0 gives 1, which
    // shows the newest pose, and the clamp keeps late frames from running past it.
    const double ratio = fixedDelta > 0.0 ? elapsed / fixedDelta : 1.0;
    const float t = float(ratio < 0.0 ? 0.0 : ratio > 1.0 ? 1.0 : ratio);
    for (ListElement* at = m_InterpolationList.next; at != &m_InterpolationList; at = at->next)
    {
        RigidbodyInterpolationInfo& info = static_cast<RigidbodyInterpolationInfo&>(*at);
        Rigidbody& body = *info.body;
        physx::PxRigidDynamic* actor = body.GetActor();
        // An entry marked disabled is left alone until the next FixedUpdate clears the mark.
        if (info.disabled != 0 || actor == nullptr || actor->isSleeping())
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        Vector3f position;
        Quaternionf rotation;
        if (body.m_Interpolate == 2)
        {
            // Extrapolation uses the unclamped elapsed time: at 10 units per second, 0.01 s puts
            // the body 0.1 units ahead of its actor.
            const float e = float(elapsed);
            position = FromPx(pose.p + actor->getLinearVelocity() * e);
            // The kit's angular velocity is in world space, so the turn is multiplied on the left
            // of the current rotation.
            rotation = FromPx(PhysicsExtrapolatedTurn(actor->getAngularVelocity(), e) * pose.q);
        }
        else if (body.m_Interpolate == 1)
        {
            // Shows the body between its last two steps: with previous position 0, current
            // position 4 and t of 0.25 it stands at 1.
            position = FromPx(pose.p) * t + info.previousPosition * (1.0f - t);
            rotation = QuaternionSlerp(info.previousRotation, FromPx(pose.q), t);
        }
        else
            continue;
        if (Transform* transform = body.GetGameObject().GetTransform<Transform>())
            transform->SetPositionAndRotation(position, rotation);
    }
    SetMutedTransformMessages(false);
}

// Without a scene the answer is false. triggerMode is resolved against m_QueriesHitTriggers, as in
// the other queries below.
bool PhysicsManager::RaycastTest(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerMode, float distance)
{
    physx::PxScene* scene = GetPhysicsScene();
    return scene != nullptr &&
           m_Queries.RaycastTest(*scene, origin, direction, distance, layerMask, PhysicsQueries::ResolveHitTriggers(triggerMode, m_QueriesHitTriggers));
}

bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, RaycastHit& outHit, int32_t layerMask, int32_t triggerMode,
                             float distance)
{
    physx::PxScene* scene = GetPhysicsScene();
    return scene != nullptr && m_Queries.Raycast(*scene, origin, direction, distance, layerMask,
                                                 PhysicsQueries::ResolveHitTriggers(triggerMode, m_QueriesHitTriggers), outHit);
}

// Returns a reference, not a copy. Without a scene it refers to the m_NoHits member, so the
// reference is valid in that case too.
const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                                            int32_t triggerMode, float distance)
{
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_NoHits;
    return m_Queries.RaycastAll(*scene, origin, direction, distance, layerMask,
                                PhysicsQueries::ResolveHitTriggers(triggerMode, m_QueriesHitTriggers));
}

void PhysicsManager::CollectCollidersInBox(const Vector3f& centre, const Vector3f& halfExtents, int32_t capacity, int32_t layerMask,
                                           int32_t triggerMode, bool includeDynamic, dynamic_array<physx::PxShape*>& outShapes)
{
    // Cleared up front, so the caller gets an empty list when there is no scene.
    outShapes.clear();
    if (physx::PxScene* scene = GetPhysicsScene())
        m_Queries.CollectCollidersInBox(*scene, centre, halfExtents, capacity, layerMask,
                                        PhysicsQueries::ResolveHitTriggers(triggerMode, m_QueriesHitTriggers), includeDynamic, outShapes);
}

// Dereferences without a check, so call it only where a manager is known to be installed;
// TryGetPhysicsManager returns null for an empty slot.
PhysicsManager& GetPhysicsManager()
{
    return *TryGetPhysicsManager();
}

PhysicsManager* TryGetPhysicsManager()
{
    return static_cast<PhysicsManager*>(GetManagerFromContext(kPhysicsManagerSlot));
}
