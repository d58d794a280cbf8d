#include "Runtime/Core/ComponentRequirements.h"

#include <map>
#include <set>

#include "Runtime/Core/ClassRegistry.h"

namespace
{
struct ComponentRequirementTables
{
    std::map<int32_t, dynamic_array<int32_t>> required;
    std::map<int32_t, dynamic_array<int32_t>> conflicting;
    std::set<int32_t> multipleAllowed;
};

ComponentRequirementTables* s_Tables = nullptr;
const dynamic_array<int32_t> s_NoClasses;

const char* const kNeedTransform[] = {
    "Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter", "ParticleSystem", "ParticleSystemRenderer",
    "Camera", "Light", "SpriteRenderer", "Rigidbody", "Rigidbody2D", "Collider2D", "GUIElement", "AudioSource",
    "AudioListener", "TextMesh", "Collider",
};

struct NamedRow
{
    const char* component;
    const char* other;
};

const NamedRow kOtherRequirements[] = {
    {"TextMesh", "MeshRenderer"}, {"Joint", "Rigidbody"}, {"FlareLayer", "Camera"}, {"GUILayer", "Camera"}, {"Canvas", "RectTransform"},
};

const NamedRow kConflicts[] = {
    {"MeshFilter", "TextMesh"}, {"SpriteRenderer", "MeshFilter"}, {"SpriteRenderer", "MeshRenderer"},
    {"Rigidbody", "Rigidbody2D"}, {"Rigidbody", "Collider2D"}, {"Collider", "Rigidbody2D"}, {"Collider", "Collider2D"},
    {"Joint", "Rigidbody2D"}, {"Joint", "Collider2D"},
};

const char* const kMultipleAllowed[] = {
    "HingeJoint", "CharacterJoint", "SpringJoint", "AudioSource", "GameBehaviour", "NetworkView",
    "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "BoxCollider2D",
};

// Rows of classes no code of this program registers; they are kept so the tables match the
// data the classes were written against, and never match an object.
struct IDRow
{
    int32_t component;
    const char* other;
};

const IDRow kUnregisteredRequirements[] = {
    {75, "Rigidbody"}, {76, "ParticleAnimator"}, {122, "Transform"}, {183, "SkinnedMeshRenderer"}, {230, "Rigidbody2D"}, {247, "Rigidbody2D"}, {164, "AudioBehaviour"}, {165, "AudioBehaviour"},
    {166, "AudioBehaviour"}, {167, "Transform"}, {168, "AudioBehaviour"}, {169, "AudioBehaviour"}, {170, "AudioBehaviour"},
};

// The unregistered 3D force class conflicts with the 2D physics classes; the unregistered 2D
// classes with the 3D ones; 248 occurs once per game object.
const IDRow kUnregisteredConflicts[] = {
    {75, "Rigidbody2D"}, {75, "Collider2D"}, {230, "Rigidbody"}, {230, "Collider"}, {230, "Joint"},
    {246, "Rigidbody"},  {246, "Collider"},  {246, "Joint"},    {248, nullptr},
};

const int32_t kUnregisteredMultipleAllowed[] = {45, 58, 60, 68, 138, 153, 191, 231, 232, 233, 234, 235, 247, 254, 255, 256, 257};

// The class itself and every registered class derived from it; an unregistered ID stands alone.
void AppendToClassAndDerived(std::map<int32_t, dynamic_array<int32_t>>& table, int32_t classID, int32_t other)
{
    dynamic_array<int32_t> derived(kMemTempAlloc);
    if (FindTypeByClassID(classID) != nullptr)
        FindAllDerivedClasses(classID, derived, false);
    else
        derived.push_back(classID);
    for (int32_t each : derived)
    {
        auto& list = table.try_emplace(each, kMemResource).first->second;
        list.push_back(other);
    }
}

void AddConflict(ComponentRequirementTables& tables, int32_t a, int32_t b)
{
    if (a == -1 || b == -1)
        return;
    AppendToClassAndDerived(tables.conflicting, a, b);
    if (a != b)
        AppendToClassAndDerived(tables.conflicting, b, a);
}

ComponentRequirementTables& GetTables()
{
    if (s_Tables != nullptr)
        return *s_Tables;
    s_Tables = new ComponentRequirementTables;
    ComponentRequirementTables& tables = *s_Tables;
    const int32_t transform = GetClassIDByName("Transform");
    for (const char* name : kNeedTransform)
    {
        const int32_t classID = GetClassIDByName(name);
        if (classID != -1)
            AppendToClassAndDerived(tables.required, classID, transform);
    }
    for (const NamedRow& row : kOtherRequirements)
    {
        const int32_t classID = GetClassIDByName(row.component);
        const int32_t other = GetClassIDByName(row.other);
        if (classID != -1 && other != -1)
            AppendToClassAndDerived(tables.required, classID, other);
    }
    for (const IDRow& row : kUnregisteredRequirements)
    {
        const int32_t other = GetClassIDByName(row.other);
        if (other != -1)
            AppendToClassAndDerived(tables.required, row.component, other);
    }
    for (const NamedRow& row : kConflicts)
        AddConflict(tables, GetClassIDByName(row.component), GetClassIDByName(row.other));
    for (const IDRow& row : kUnregisteredConflicts)
        AddConflict(tables, row.component, row.other != nullptr ? GetClassIDByName(row.other) : row.component);
    for (const char* name : kMultipleAllowed)
    {
        const int32_t classID = GetClassIDByName(name);
        if (classID != -1)
            tables.multipleAllowed.insert(classID);
    }
    for (int32_t classID : kUnregisteredMultipleAllowed)
        tables.multipleAllowed.insert(classID);
    return tables;
}

const dynamic_array<int32_t>& Lookup(const std::map<int32_t, dynamic_array<int32_t>>& table, int32_t classID)
{
    auto found = table.find(classID);
    return found != table.end() ? found->second : s_NoClasses;
}
}

bool IsMultipleAllowed(int32_t classID)
{
    return GetTables().multipleAllowed.count(classID) != 0;
}

const dynamic_array<int32_t>& GetRequiredComponentClasses(int32_t classID)
{
    return Lookup(GetTables().required, classID);
}

const dynamic_array<int32_t>& GetConflictingComponentClasses(int32_t classID)
{
    return Lookup(GetTables().conflicting, classID);
}

void ReleaseComponentRequirementTables()
{
    delete s_Tables;
    s_Tables = nullptr;
}
