#include "Runtime/Core/GameObjectUtility.h"

#include <cstdarg>
#include <cstring>

#include "Runtime/Core/ComponentRequirements.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kComponentClassID = 2,
    kMeshRendererClassID = 23,
    kMeshFilterClassID = 33,
    kColliderClassID = 56,
};

const PrimitiveCallbacks s_NoPrimitiveCallbacks = {nullptr, nullptr, nullptr};
const PrimitiveCallbacks* s_PrimitiveCallbacks = &s_NoPrimitiveCallbacks;

using ComponentAddList = dynamic_array<int32_t>;

void SetError(core::string* error, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetError(core::string* error, const char* format, ...)
{
    if (error == nullptr)
        return;
    va_list args;
    va_start(args, format);
    *error = FormatStringV(format, args);
    va_end(args);
}

const char* ClassName(int32_t classID)
{
    const char* name = GetClassNameByID(classID);
    return name != nullptr ? name : "";
}

bool IsAbstractClass(int32_t classID)
{
    const RuntimeTypeRecord* type = FindTypeByClassID(classID);
    return type != nullptr && type->isAbstract;
}

// The first entry of the list derived from one of the classes, or -1.
int32_t FindDerivedEntry(const ComponentAddList& list, const dynamic_array<int32_t>& classes)
{
    for (int32_t entry : list)
    {
        for (int32_t classID : classes)
        {
            if (IsDerivedFrom(entry, classID))
                return entry;
        }
    }
    return -1;
}

bool HasDerivedEntry(const ComponentAddList& list, int32_t classID)
{
    for (int32_t entry : list)
    {
        if (IsDerivedFrom(entry, classID))
            return true;
    }
    return false;
}

bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ComponentAddList& finalList, ComponentAddList& inProgress,
                            core::string* error)
{
    const char* name = gameObject.GetName();
    if (gameObject.IsBeingDestroyed())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!IsDerivedFrom(classID, kComponentClassID))
    {
        SetError(error, "Can't add component because '%s' is not derived from Component.", ClassName(classID));
        return false;
    }
    const dynamic_array<int32_t>& conflicts = GetConflictingComponentClasses(classID);
    for (const ComponentPair& pair : gameObject.GetComponentContainer())
    {
        for (int32_t conflict : conflicts)
        {
            if (IsDerivedFrom(pair.classID, conflict))
            {
                SetError(error, "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                         ClassName(classID), name, ClassName(pair.classID));
                return false;
            }
        }
    }
    const int32_t pendingConflict = FindDerivedEntry(inProgress, conflicts);
    if (pendingConflict != -1)
    {
        SetError(error, "Can't add component '%s' to %s because it conflicts with the '%s' derived component!", ClassName(classID), name,
                 ClassName(pendingConflict));
        return false;
    }
    if (gameObject.CountDerivedComponents(classID) > 0 && !IsMultipleAllowed(classID))
    {
        SetError(error, "Can't add component '%s' to %s because such a component is already added to the game object!", ClassName(classID),
                 name);
        return false;
    }
    if ((gameObject.GetHideFlags() & kHideFlagsPrefabGenerated) != 0 && gameObject.IsPersistent())
    {
        SetError(error,
                 "Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an "
                 "AssetPostprocessor.",
                 ClassName(classID), name);
        return false;
    }
    if (IsAbstractClass(classID))
    {
        SetError(error, "Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                 ClassName(classID), ClassName(classID));
        return false;
    }

    inProgress.push_back(classID);
    for (int32_t required : GetRequiredComponentClasses(classID))
    {
        if (gameObject.CountDerivedComponents(required) > 0 || HasDerivedEntry(inProgress, required))
            continue;
        if (IsAbstractClass(required))
        {
            if (error != nullptr)
            {
                dynamic_array<int32_t> concrete(kMemTempAlloc);
                FindAllDerivedClasses(required, concrete, true);
                core::string names;
                for (int32_t each : concrete)
                {
                    if (!names.empty())
                        names += " or ";
                    names += FormatString("'%s'", ClassName(each));
                }
                SetError(error, "Adding component failed. Add required component of type %s to the game object '%s' first.", names.c_str(),
                         name);
            }
            return false;
        }
        if (!CollectComponentsToAdd(gameObject, required, finalList, inProgress, error))
            return false;
    }
    finalList.push_back(classID);
    return true;
}

Vorna::Component* ProduceAndAttachComponent(GameObject& gameObject, int32_t classID, core::string* error)
{
    if (classID == kTransformClassID && gameObject.QueryComponentByClassID(kTransformClassID) != nullptr)
    {
        SetError(error, "Can't add a %s component because one is already added.", "Transform");
        return nullptr;
    }
    Object* product = IsDerivedFrom(classID, kComponentClassID) ? Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
    if (product == nullptr)
    {
        SetError(error, "Can't add component because the component '%s' can't be produced.", ClassName(classID));
        return nullptr;
    }
    auto* component = static_cast<Vorna::Component*>(product);
    component->Reset();
    gameObject.AddComponentEntry(*component);
    component->Reset();
    component->SmartReset();
    if (IsTransformClassID(classID))
        gameObject.ValidateTransformComponent(classID == kRectTransformClassID, true);

    const int32_t instanceID = component->GetInstanceID();
    MessageData data = MessageData::FromPointer(kComponentClassID, component);
    gameObject.SendMessage(kOnDidAddComponent, data);
    // A handler may have destroyed what was just added.
    if (Object::IDToPointer(instanceID) != component)
        return nullptr;
    component->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return component;
}

struct PrimitiveRow
{
    const char* name;
    const char* collider;
    const char* mesh;
    bool capsuleHeight;
    bool fitCollider;
};

const PrimitiveRow kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", false, false},   {"Capsule", "CapsuleCollider", "New-Capsule.fbx", true, false},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", true, false}, {"Cube", "BoxCollider", "Cube.fbx", false, true},
    {"Plane", "MeshCollider", "New-Plane.fbx", false, true},       {"Quad", "MeshCollider", "Quad.fbx", false, true},
};
}

Vorna::Component* AddComponentByClassID(GameObject& gameObject, int32_t classID, core::string* error)
{
    return ProduceAndAttachComponent(gameObject, classID, error);
}

Vorna::Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, core::string* error)
{
    ComponentAddList finalList(kMemTempAlloc);
    ComponentAddList inProgress(kMemTempAlloc);
    if (!CollectComponentsToAdd(gameObject, classID, finalList, inProgress, error) || finalList.empty())
        return nullptr;
    Vorna::Component* last = nullptr;
    for (int32_t each : finalList)
    {
        core::string entryError;
        last = AddComponentByClassID(gameObject, each, error != nullptr ? &entryError : nullptr);
        if (error != nullptr)
            *error += entryError;
    }
    return last;
}

Vorna::Component* AddComponentByName(GameObject& gameObject, const char* name, core::string* error)
{
    static const char kPrefix[] = "VornaEngine.";
    if (name == nullptr)
    {
        SetError(error, "Can't add component because class '%s' doesn't exist!", "");
        return nullptr;
    }
    if (std::strncmp(name, kPrefix, sizeof(kPrefix) - 1) == 0)
        name += sizeof(kPrefix) - 1;
    const int32_t classID = GetClassIDByName(name);
    if (classID == -1)
    {
        SetError(error, "Can't add component because class '%s' doesn't exist!", name);
        return nullptr;
    }
    if (!IsDerivedFrom(classID, kComponentClassID))
    {
        SetError(error, "Can't add component because '%s' is not derived from Component.", name);
        return nullptr;
    }
    return AddComponentWithRequirements(gameObject, classID, error);
}

void AddComponentsByName(GameObject& gameObject, const char* const* names)
{
    for (; names != nullptr && *names != nullptr; ++names)
    {
        core::string error;
        if (AddComponentByName(gameObject, *names, &error) == nullptr)
            ErrorString(error.c_str());
    }
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, const char* const* componentNames)
{
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    if (activate)
        gameObject->Activate();
    AddComponentsByName(*gameObject, componentNames);
    return gameObject;
}

GameObject* CreateGameObjectWithComponents(const char* name, const char* const* componentNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, componentNames);
}

GameObject* CreateGameObject(const char* name)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", kTransformOnly);
}

void SetPrimitiveCallbacks(const PrimitiveCallbacks* callbacks)
{
    s_PrimitiveCallbacks = callbacks != nullptr ? callbacks : &s_NoPrimitiveCallbacks;
}

GameObject* CreatePrimitive(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(sizeof(kPrimitives) / sizeof(kPrimitives[0])))
        return nullptr;
    const PrimitiveRow& row = kPrimitives[type];
    const char* const components[] = {"MeshFilter", row.collider, "MeshRenderer", nullptr};
    GameObject* gameObject = CreateGameObjectWithComponents(row.name, components);
    if (gameObject == nullptr)
        return nullptr;

    const PrimitiveCallbacks& callbacks = *s_PrimitiveCallbacks;
    Vorna::Component* meshFilter = gameObject->QueryComponentByClassID(kMeshFilterClassID);
    if (meshFilter != nullptr && callbacks.setBuiltinMesh != nullptr)
        callbacks.setBuiltinMesh(*meshFilter, row.mesh);
    if (Vorna::Component* collider = gameObject->QueryComponentDerivedFrom(kColliderClassID))
    {
        if (row.capsuleHeight && callbacks.setCapsuleHeight != nullptr)
            callbacks.setCapsuleHeight(*collider, 2.0f);
        if (row.fitCollider)
        {
            collider->Reset();
            collider->SmartReset();
            collider->AwakeFromLoad(kAwakeFromLoadDefault);
        }
    }
    Vorna::Component* renderer = gameObject->QueryComponentByClassID(kMeshRendererClassID);
    if (renderer != nullptr && callbacks.setDefaultMaterial != nullptr)
        callbacks.setDefaultMaterial(*renderer);
    return gameObject;
}
