/*
 * Builds a sorted index from compiled-in tables and uses it to turn a name and class ID into a
 * loaded object. Initialize pairs each row with an instance ID from the persistent manager and
 * sorts the result; lookups then search it with the same ordering, so they find nothing until it
 * has run. Destroy deletes the loaded objects and empties the index. One manager serves the whole
 * program, created by the init pair or by the first access, whichever comes first.
 */
#include "Runtime/Resources/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// These values are compared with the class IDs of loaded objects, so they must agree with the
// class registry.
enum : int32_t
{
    kMaterial = 21,
    kTexture2D = 28,
    kMesh = 43,
    kShader = 48,
    kGameBehaviour = 114,
    kGameScript = 115,
    kFont = 128,
};

// Index entries copy the name pointer and not the text, so names must be string literals or live
// as long as the index.
struct TableRow
{
    int64_t localIdentifier;
    const char* name;
    int32_t classID;
    bool visible;
};

// Rows may stand in any order because Initialize sorts them, but each pair of name and class must
// be unique, or a lookup would reach only the first. Arial.ttf appears as material 10100, font
// 10102 and texture 10103, so the name alone does not pick a row.
const TableRow kTable[] = {
    { 17, "Internal-ErrorShader.shader", kShader, false },
    { 68, "Internal-Clear.shader", kShader, false },
    { 69, "Internal-Colored.shader", kShader, false },
    { 10001, "Soft.psd", kTexture2D, false },
    { 10100, "Arial.ttf", kMaterial, false },
    { 10101, "Font.shader", kShader, true },
    { 10102, "Arial.ttf", kFont, true },
    { 10103, "Arial.ttf", kTexture2D, false },
    { 10202, "Cube.fbx", kMesh, true },
    { 10206, "New-Cylinder.fbx", kMesh, true },
    { 10207, "New-Sphere.fbx", kMesh, true },
    { 10208, "New-Capsule.fbx", kMesh, true },
    { 10209, "New-Plane.fbx", kMesh, true },
    { 10210, "Quad.fbx", kMesh, true },
    { 10211, "icosphere.fbx", kMesh, false },
    { 10212, "icosahedron.fbx", kMesh, false },
    { 10213, "pyramid.fbx", kMesh, false },
    { 10200, "Sphere.fbx", kMesh, false },
    { 10203, "Cylinder.fbx", kMesh, false },
    { 10204, "Plane.fbx", kMesh, false },
    { 10205, "Capsule.fbx", kMesh, false },
    { 10401, "EscToExit_back.png", kTexture2D, false },
    { 10402, "EscToExit_text.png", kTexture2D, false },
    { 10411, "WarningSign.psd", kTexture2D, false },
    { 11000, "GameSkin/GameSkin.guiskin", kGameBehaviour, false },
};

// Identifiers 11001 to 11026 in this order.
const char* const kSkinImages[] = {
    "GameSkin/box.png", "GameSkin/button active.png", "GameSkin/button hover.png", "GameSkin/button on hover.png",
    "GameSkin/button on.png", "GameSkin/button.png", "GameSkin/horizontal scrollbar thumb.png",
    "GameSkin/horizontal scrollbar.png", "GameSkin/horizontalslider.png", "GameSkin/slider thumb active.png",
    "GameSkin/slider thumb.png", "GameSkin/slidert humb hover.png", "GameSkin/toggle active.png", "GameSkin/toggle hover.png",
    "GameSkin/toggle on hover.png", "GameSkin/toggle on.png", "GameSkin/toggle on active.png", "GameSkin/toggle.png",
    "GameSkin/vertical scrollbar thumb.png", "GameSkin/vertical scrollbar.png", "GameSkin/verticalslider.png",
    "GameSkin/window on.png", "GameSkin/window.png", "GameSkin/textfield.png", "GameSkin/textfield on.png",
    "GameSkin/textfield hover.png",
};

const TableRow kScripts[] = {
    { 11998, "DeveloperConsole", kGameScript, false },
    { 11999, "UserAuthorizationDialog", kGameScript, false },
    { 12001, "GUISkin", kGameScript, false },
};

// Orders by the name's bytes, then by class ID, so the Arial.ttf rows sort as 21, 28, 128. The
// sort and the binary search both rely on this function; giving either a different order would
// make lookups miss entries.
bool EntryLess(const BuiltinResourceEntry& a, const char* name, int32_t classID)
{
    int order = std::strcmp(a.name, name);
    return order != 0 ? order < 0 : a.classID < classID;
}

BuiltinResourceManager* s_Manager = nullptr;

void CreateBuiltinResourceManager(void*)
{
    // An earlier access may already have created the manager; the init callback then keeps that
    // one.
    if (s_Manager != nullptr)
        return;
    s_Manager = VORNA_NEW(BuiltinResourceManager, kMemResource)();
}

void FreeBuiltinResourceManager(void*)
{
    VORNA_DELETE(s_Manager, kMemResource);
    // Reset so that a later access creates a new, empty manager and does not use the freed one.
    s_Manager = nullptr;
}

struct RegisterBuiltinResourcePair
{
    // Constructing the global object below registers the pair during static initialization.
    RegisterBuiltinResourcePair() { AddInitCleanupPair(&CreateBuiltinResourceManager, &FreeBuiltinResourceManager, 0); }
} s_RegisterBuiltinResourcePair;
}

void BuiltinResourceManager::Initialize()
{
    m_FilePath = "Library/vorna default resources";
    m_Ready = true;
    // Clearing first lets a second call rebuild the index without duplicating entries.
    m_Entries.clear();
    PersistentManager* persistent = GetPersistentManagerPtr();
    auto append = [&](const TableRow& row) {
        // Without a persistent manager the ID is 0, which lookups treat as not found.
        int32_t instanceID = persistent != nullptr ? persistent->GetInstanceIDForPath(m_FilePath.c_str(), row.localIdentifier) : 0;
        m_Entries.push_back({ row.name, row.classID, row.localIdentifier, instanceID, row.visible });
    };
    for (const TableRow& row : kTable)
        append(row);
    // The identifier is 11001 plus the array position: index 3, "button on hover", becomes 11004.
    // Inserting an image in the middle would shift the identifier of each one after it.
    for (size_t i = 0; i < sizeof(kSkinImages) / sizeof(kSkinImages[0]); ++i)
        append({ 11001 + static_cast<int64_t>(i), kSkinImages[i], kTexture2D, false });
    for (const TableRow& row : kScripts)
        append(row);
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) { return EntryLess(a, b.name, b.classID); });
}

void BuiltinResourceManager::Destroy()
{
    // Rows whose object is not loaded are skipped. Once the index is empty, GetResource logs an
    // error for any name, since the manager still counts as ready.
    for (const BuiltinResourceEntry& entry : m_Entries)
        if (Object* object = Object::IDToPointer(entry.instanceID))
            Object::DeleteLocked(object);
    m_Entries.clear();
}

int32_t BuiltinResourceManager::FindBuiltinIndex(int32_t classID, const char* name) const
{
    // The 0 is a dummy search value; the comparison uses the captured name and class ID.
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), 0, [&](const BuiltinResourceEntry& entry, int) {
        return EntryLess(entry, name, classID);
    });
    // The search gives the first entry not less than the key, which may be a different one or the
    // end, so both parts are checked for equality.
    if (found != m_Entries.end() && found->classID == classID && std::strcmp(found->name, name) == 0)
        return found->instanceID;
    return 0;
}

Object* BuiltinResourceManager::GetResource(int32_t classID, const char* name) const
{
    // Before the resources are ready only the soft brush is there; the first letter settles
    // most names without a string comparison (the GUI asks for its skin and font every pass).
    if (!m_Ready && (name[0] != 'S' || std::strcmp(name, "Soft.psd") != 0))
        return nullptr;
    int32_t instanceID = FindBuiltinIndex(classID, name);
    Object* object = instanceID != 0 ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
    // The index lookup needs the exact class ID, while the loaded object may also be of a class
    // derived from it.
    if (object != nullptr && IsDerivedFrom(object->GetClassID(), classID))
        return object;
    ErrorString((core::string("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    if (s_Manager == nullptr)
        CreateBuiltinResourceManager(nullptr);
    return *s_Manager;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceManager().Initialize();
}

void DestroyBuiltinResources()
{
    GetBuiltinResourceManager().Destroy();
}
