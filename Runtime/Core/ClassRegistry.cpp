#include "Runtime/Core/ClassRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

TypeRangeTable g_TypeRanges;

namespace
{
struct KnownClass
{
    int32_t classID;
    const char* name;
    int32_t baseClassID; // -1 for Object
    bool isAbstract;
};

// The engine's classes with their fixed ClassIDs. A class whose code is part of the program
// claims its entry by registering itself; the others are registered from this table without a
// factory, so that names, bases and derived-from tests are complete from the start.
const KnownClass kKnownClasses[] = {
    {0, "Object", -1, true},
    {1, "GameObject", 18, false},
    {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},
    {4, "Transform", 2, false},
    {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true},
    {8, "Behaviour", 2, true},
    {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false},
    {12, "ParticleAnimator", 2, false},
    {13, "InputManager", 6, false},
    {15, "EllipsoidParticleEmitter", 88, false},
    {18, "EditorExtension", 0, false},
    {19, "Physics2DSettings", 6, false},
    {20, "Camera", 8, false},
    {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},
    {25, "Renderer", 2, true},
    {26, "ParticleRenderer", 25, false},
    {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},
    {30, "GraphicsSettings", 6, false},
    {33, "MeshFilter", 2, false},
    {43, "Mesh", 130, false},
    {47, "QualitySettings", 6, false},
    {48, "Shader", 49, false},
    {49, "TextAsset", 130, false},
    {50, "Rigidbody2D", 2, false},
    {53, "Collider2D", 8, true},
    {54, "Rigidbody", 2, false},
    {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},
    {57, "Joint", 2, true},
    {59, "HingeJoint", 57, false},
    {61, "BoxCollider2D", 53, false},
    {64, "MeshCollider", 56, false},
    {65, "BoxCollider", 56, false},
    {74, "AnimationClip", 207, false},
    {78, "TagManager", 6, false},
    {81, "AudioListener", 180, false},
    {82, "AudioSource", 180, false},
    {83, "AudioClip", 271, false},
    {84, "RenderTexture", 27, false},
    {88, "ParticleEmitter", 2, true},
    {89, "Cubemap", 28, false},
    {90, "Avatar", 130, false},
    {92, "GUILayer", 8, false},
    {93, "RuntimeAnimatorController", 130, true},
    {94, "ScriptMapper", 6, false},
    {95, "Animator", 320, false},
    {96, "TrailRenderer", 25, false},
    {98, "DelayedCallManager", 6, false},
    {102, "TextMesh", 2, false},
    {104, "RenderSettings", 3, false},
    {108, "Light", 8, false},
    {111, "Animation", 8, false},
    {114, "GameBehaviour", 8, false},
    {115, "GameScript", 49, false},
    {116, "GameScriptManager", 6, false},
    {117, "Texture3D", 27, false},
    {119, "Projector", 8, false},
    {120, "LineRenderer", 25, false},
    {124, "FlareLayer", 8, false},
    {128, "Font", 130, false},
    {129, "PlayerSettings", 6, false},
    {130, "NamedObject", 18, true},
    {131, "GUITexture", 133, false},
    {132, "GUIText", 133, false},
    {133, "GUIElement", 8, true},
    {134, "PhysicMaterial", 130, false},
    {135, "SphereCollider", 56, false},
    {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false},
    {141, "BuildSettings", 6, false},
    {144, "CharacterJoint", 57, false},
    {145, "SpringJoint", 57, false},
    {147, "ResourceManager", 6, false},
    {148, "NetworkView", 8, false},
    {149, "NetworkManager", 6, false},
    {150, "PreloadData", 130, false},
    {155, "MasterServerInterface", 6, false},
    {157, "LightmapSettings", 3, false},
    {180, "AudioBehaviour", 8, true},
    {187, "Texture2DArray", 27, false},
    {198, "ParticleSystem", 2, false},
    {199, "ParticleSystemRenderer", 25, false},
    {207, "Motion", 130, true},
    {212, "SpriteRenderer", 25, false},
    {213, "Sprite", 130, false},
    {222, "CanvasRenderer", 2, false},
    {223, "Canvas", 8, false},
    {224, "RectTransform", 4, false},
    {225, "CanvasGroup", 8, false},
    {271, "SampleClip", 130, false},
    {300, "RuntimeInitializeOnLoadManager", 6, false},
    {301, "CloudWebServicesManager", 6, false},
    {310, "VornaConnectSettings", 6, false},
    {320, "DirectorPlayer", 8, true},
};

constexpr size_t kKnownClassCount = sizeof(kKnownClasses) / sizeof(kKnownClasses[0]);
RuntimeTypeRecord s_KnownClassRecords[kKnownClassCount];

const KnownClass* FindKnownClass(int32_t classID)
{
    for (const KnownClass& known : kKnownClasses)
    {
        if (known.classID == classID)
            return &known;
    }
    return nullptr;
}

struct NameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using ClassIDToRecord = std::map<int32_t, RuntimeTypeRecord*>;
using NameToClassID = std::map<const char*, int32_t, NameLess>;

ClassIDToRecord* s_Records = nullptr;
// The records of the engine's ClassIDs by index as well: loading looks a class up several
// times per object, and the map's search was a measurable share of it.
RuntimeTypeRecord* s_RecordByClassID[kClassCount] = {};
NameToClassID* s_Names = nullptr;
dynamic_array<ClassRegistration>* s_Registrations = nullptr;
dynamic_array<DerivedFromInfo>* s_TypeRangeStorage = nullptr;

dynamic_array<ClassRegistration>& Registrations()
{
    if (s_Registrations == nullptr)
        s_Registrations = VORNA_NEW(dynamic_array<ClassRegistration>, kMemPermanent)(kMemPermanent);
    return *s_Registrations;
}

void RegisterKnownClass(const KnownClass& known)
{
    if (known.baseClassID >= 0)
        EnsureClassRegistered(known.baseClassID);
    RuntimeTypeRecord& record = s_KnownClassRecords[&known - kKnownClasses];
    RegisterRuntimeType(known.classID, record, known.baseClassID >= 0 ? FindTypeByClassID(known.baseClassID) : nullptr,
                        known.name, 0, nullptr, known.isAbstract);
}

struct TreeNode
{
    int32_t classID;
    int32_t firstChild;
    int32_t nextSibling;
};

// A new node becomes its parent's first child, so siblings are numbered in reverse order of addition.
int32_t AddTreeNode(int32_t classID, dynamic_array<TreeNode>& nodes, dynamic_array<int32_t>& indexOf)
{
    if (indexOf[classID] != -1)
        return indexOf[classID];
    const int32_t parent = AddTreeNode(GetBaseClassID(classID), nodes, indexOf);
    const int32_t index = static_cast<int32_t>(nodes.size());
    nodes.push_back({classID, -1, nodes[parent].firstChild});
    nodes[parent].firstChild = index;
    indexOf[classID] = index;
    return index;
}

uint32_t NumberTree(int32_t node, uint32_t start, const dynamic_array<TreeNode>& nodes, dynamic_array<DerivedFromInfo>& ranges)
{
    uint32_t count = 1;
    for (int32_t child = nodes[node].firstChild; child != -1; child = nodes[child].nextSibling)
        count += NumberTree(child, start + count, nodes, ranges);
    ranges[nodes[node].classID] = {start, count};
    return count;
}

void BuildTypeRanges()
{
    dynamic_array<DerivedFromInfo>& ranges = *s_TypeRangeStorage;
    ranges.resize(kClassCount);
    for (DerivedFromInfo& range : ranges)
        range = {0x80000000u, 0};

    dynamic_array<TreeNode> nodes(kMemTempAlloc);
    dynamic_array<int32_t> indexOf(kClassCount, -1, kMemTempAlloc);
    nodes.push_back({0, -1, -1});
    indexOf[0] = 0;
    for (const auto& entry : *s_Records)
    {
        if (entry.first < kClassCount)
            AddTreeNode(entry.first, nodes, indexOf);
    }
    NumberTree(0, 0, nodes, ranges);
    for (auto& entry : *s_Records)
    {
        if (entry.first < kClassCount)
            entry.second->derivedFromInfo = ranges[entry.first];
    }
    g_TypeRanges.entries = ranges.data();
    g_TypeRanges.count = static_cast<uint32_t>(ranges.size());
}

template<ClassCallback ClassRegistration::*Field>
void RunPass()
{
    if (s_Registrations == nullptr)
        return;
    // A callback may register further classes: index, do not iterate.
    for (size_t id = 0; id < s_Registrations->size(); ++id)
    {
        const ClassCallback callback = (*s_Registrations)[id].*Field;
        if (callback != nullptr)
            callback();
    }
}
}

void CreateClassRegistryMaps()
{
    s_Records = VORNA_NEW(ClassIDToRecord, kMemPermanent)();
    s_Names = VORNA_NEW(NameToClassID, kMemPermanent)();
    s_TypeRangeStorage = VORNA_NEW(dynamic_array<DerivedFromInfo>, kMemPermanent)(kMemBaseObject);
}

void DestroyClassRegistryMaps()
{
    g_TypeRanges = {};
    VORNA_DELETE(s_TypeRangeStorage, kMemPermanent);
    VORNA_DELETE(s_Names, kMemPermanent);
    VORNA_DELETE(s_Records, kMemPermanent);
    std::fill(std::begin(s_RecordByClassID), std::end(s_RecordByClassID), nullptr);
    s_TypeRangeStorage = nullptr;
    s_Names = nullptr;
    s_Records = nullptr;
}

void RegisterClassID(int32_t classID, ClassCallback registerClass, ClassCallback initializeClass,
                     ClassCallback postInitializeClass, ClassCallback cleanupClass)
{
    if (classID < 0 || classID >= kClassCount)
    {
        ErrorStringMsg("ClassID %d is outside the class table", classID);
        return;
    }
    dynamic_array<ClassRegistration>& table = Registrations();
    if (table.size() < static_cast<size_t>(classID) + 1)
        table.resize(static_cast<size_t>(classID) + 1);
    ClassRegistration& entry = table[classID];
    if (entry.registerClass != nullptr || entry.initializeClass != nullptr || entry.postInitializeClass != nullptr ||
        entry.cleanupClass != nullptr)
    {
        char buffer[512];
        std::snprintf(buffer, sizeof(buffer), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(buffer, 0, __FILE__, __LINE__, 0x8011);
    }
    entry = {registerClass, initializeClass, postInitializeClass, cleanupClass};
}

const ClassRegistration* GetClassRegistration(int32_t classID)
{
    if (s_Registrations == nullptr || classID < 0 || static_cast<size_t>(classID) >= s_Registrations->size())
        return nullptr;
    return &(*s_Registrations)[classID];
}

void RegisterRuntimeType(int32_t classID, RuntimeTypeRecord& record, const RuntimeTypeRecord* base, const char* name,
                         int32_t size, ObjectFactory factory, bool isAbstract)
{
    if (s_Records->find(classID) != s_Records->end())
        return;
    const KnownClass* known = FindKnownClass(classID);
    if (known != nullptr && (std::strcmp(known->name, name) != 0 || (base != nullptr ? base->classID : -1) != known->baseClassID))
        ErrorStringMsg("Class %s registered with ClassID %d does not match the engine's class %s", name, classID, known->name);
    record.base = base;
    record.factory = factory;
    record.name = name;
    record.classID = classID;
    record.size = size;
    record.derivedFromInfo = {0, 0};
    record.isAbstract = isAbstract;
    (*s_Records)[classID] = &record;
    if (classID >= 0 && classID < kClassCount)
        s_RecordByClassID[classID] = &record;
    s_Names->emplace(name, classID);
}

void EnsureClassRegistered(int32_t classID)
{
    if (FindTypeByClassID(classID) != nullptr)
        return;
    const ClassRegistration* registration = GetClassRegistration(classID);
    if (registration != nullptr && registration->registerClass != nullptr)
    {
        registration->registerClass();
        return;
    }
    if (const KnownClass* known = FindKnownClass(classID))
        RegisterKnownClass(*known);
}

void RegisterAllClasses()
{
    RunPass<&ClassRegistration::registerClass>();
    for (const KnownClass& known : kKnownClasses)
        EnsureClassRegistered(known.classID);
    BuildTypeRanges();
}

void InitializeAllClasses()
{
    RunPass<&ClassRegistration::initializeClass>();
}

void PostInitializeAllClasses()
{
    RunPass<&ClassRegistration::postInitializeClass>();
}

void CleanupAllClasses()
{
    RunPass<&ClassRegistration::cleanupClass>();
    VORNA_DELETE(s_Registrations, kMemPermanent);
    s_Registrations = nullptr;
}

const RuntimeTypeRecord* FindTypeByClassID(int32_t classID)
{
    if (s_Records == nullptr)
        return nullptr;
    if (classID >= 0 && classID < kClassCount)
        return s_RecordByClassID[classID];
    const auto found = s_Records->find(classID);
    return found == s_Records->end() ? nullptr : found->second;
}

const char* GetClassNameByID(int32_t classID)
{
    const RuntimeTypeRecord* record = FindTypeByClassID(classID);
    return record != nullptr ? record->name : "";
}

int32_t GetClassIDByName(const char* name)
{
    if (s_Names == nullptr || name == nullptr)
        return -1;
    const auto found = s_Names->find(name);
    return found == s_Names->end() ? -1 : found->second;
}

int32_t GetClassIDByName(const core::string& name)
{
    return GetClassIDByName(name.c_str());
}

int32_t GetBaseClassID(int32_t classID)
{
    const RuntimeTypeRecord* record = FindTypeByClassID(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

void FindAllDerivedClasses(int32_t classID, dynamic_array<int32_t>& out, bool onlyNonAbstract)
{
    if (s_Records == nullptr)
        return;
    for (const auto& entry : *s_Records)
    {
        if (IsDerivedFrom(entry.first, classID) && !(onlyNonAbstract && entry.second->isAbstract))
            out.push_back(entry.first);
    }
}

int32_t GetHighestRegisteredClassID()
{
    if (s_Records == nullptr || s_Records->empty())
        return -1;
    return s_Records->rbegin()->first;
}
