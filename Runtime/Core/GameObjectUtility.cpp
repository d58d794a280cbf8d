/*
 * Turns a request for a component, by class ID, script class or name, into attached and
 * initialised components, and builds whole game objects and primitives on top of that. A request
 * with requirements runs in two phases: a recursive collection applies the rules and orders the
 * classes without attaching anything, then each collected class is produced, attached, reset,
 * announced by message and woken. Refusals travel as a null or false result plus an optional text.
 * Script questions go through an installed rules table and primitive set-up through a callback
 * table, both kept as pointers shared by the functions here.
 */
#include "Runtime/Core/GameObjectUtility.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>

#include "Runtime/Core/ComponentRequirements.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Component and Collider are tested through derivation, because the objects met are of concrete
// classes below them. Script components share ID 114 whatever their script, so code that must tell
// two of them apart compares their ScriptClassPtr as well.
enum : int32_t
{
    kComponentClassID = 2,
    kGameBehaviourClassID = 114,
    kMeshRendererClassID = 23,
    kMeshFilterClassID = 33,
    kColliderClassID = 56,
};

// Stands in while no module has installed callbacks, so CreatePrimitive can dereference the table
// without a null test and needs to test just the single entries.
const PrimitiveCallbacks s_NoPrimitiveCallbacks = {nullptr, nullptr, nullptr};
const PrimitiveCallbacks* s_PrimitiveCallbacks = &s_NoPrimitiveCallbacks;

// Null until a script host installs rules. Helpers that may run without rules test it themselves;
// CheckScript, CheckScriptMultiplicity, CollectScriptRequirements and EngineComponentClassOf rely
// on their callers having done so.
const ScriptComponentRules* s_ScriptRules = nullptr;

// One component to create: its class and, for a script component, its script class.
struct ComponentAddEntry
{
    int32_t classID;
    ScriptClassPtr scriptClass;
};
using ComponentAddList = dynamic_array<ComponentAddEntry>;

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments from the third on against the format in the second.
void SetError(core::string* error, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetError(core::string* error, const char* format, ...)
{
    // Returning before va_start lets callers pass their own error pointer through unchecked. When
    // a text is wanted, it replaces what the string held, so a caller that gathers several reasons
    // must join them itself.
    if (error == nullptr)
        return;
    va_list args;
    va_start(args, format);
    *error = FormatStringV(format, args);
    va_end(args);
}

// An unknown ID gives an empty string instead of null, because the result goes straight to %s and
// into string concatenation.
const char* ClassName(int32_t classID)
{
    const char* name = GetClassNameByID(classID);
    return name != nullptr ? name : "";
}

const char* ScriptClassName(ScriptClassPtr klass)
{
    const char* name = klass != nullptr && s_ScriptRules != nullptr ? s_ScriptRules->getClassName(klass) : nullptr;
    return name != nullptr ? name : "";
}

// A null class on either side, or missing rules, counts as no match, so callers can pass the class
// of a script component that has no script.
bool IsScriptClassOrSubclass(ScriptClassPtr klass, ScriptClassPtr base)
{
    return klass != nullptr && base != nullptr && s_ScriptRules != nullptr && s_ScriptRules->isClassOrSubclassOf(klass, base);
}

// A class ID without a type record counts as not abstract; such an ID has to be refused by another
// test.
bool IsAbstractClass(int32_t classID)
{
    const RuntimeTypeRecord* type = FindTypeByClassID(classID);
    return type != nullptr && type->isAbstract;
}

// The first entry of the list derived from one of the classes, or -1.
int32_t FindDerivedEntry(const ComponentAddList& list, const dynamic_array<int32_t>& classes)
{
    // Returns the class of the entry, not the class it matched, so the message can name the actual
    // component. With SphereCollider in the list and Collider among the classes, the result is
    // SphereCollider. The earliest entry in the list wins, whatever the order of the classes.
    for (const ComponentAddEntry& entry : list)
    {
        for (int32_t classID : classes)
        {
            if (IsDerivedFrom(entry.classID, classID))
                return entry.classID;
        }
    }
    return -1;
}

bool HasDerivedEntry(const ComponentAddList& list, int32_t classID)
{
    for (const ComponentAddEntry& entry : list)
    {
        if (IsDerivedFrom(entry.classID, classID))
            return true;
    }
    return false;
}

bool HasScriptEntry(const ComponentAddList& list, ScriptClassPtr klass)
{
    for (const ComponentAddEntry& entry : list)
    {
        // A derivation test on class IDs would match any script here, since they all carry 114;
        // the managed class decides.
        if (entry.classID == kGameBehaviourClassID && IsScriptClassOrSubclass(entry.scriptClass, klass))
            return true;
    }
    return false;
}

// The engine component class a managed class stands for: namespace "VornaEngine" in any letter
// case and the name of a registered component class. -1 otherwise.
int32_t EngineComponentClassOf(ScriptClassPtr klass)
{
    const char* nameSpace = s_ScriptRules->getClassNamespace(klass);
    if (nameSpace == nullptr || strcasecmp(nameSpace, "VornaEngine") != 0)
        return -1;
    const int32_t classID = GetClassIDByName(ScriptClassName(klass));
    // A managed class in the engine namespace whose name is unregistered, or registered but not a
    // component, also gives -1, and CollectScriptRequirements then handles it as a script class.
    return classID != -1 && IsDerivedFrom(classID, kComponentClassID) ? classID : -1;
}

// Declared ahead because it and the two requirement collectors call each other: a required class
// goes through the same checks as the requested one and may bring requirements of its own.
bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass, ComponentAddList& finalList,
                            ComponentAddList& inProgress, core::string* error);

// Adds a required class the game object lacks, refusing an abstract one with its concrete classes.
bool CollectRequiredComponent(GameObject& gameObject, int32_t required, ScriptClassPtr scriptClass, ComponentAddList& finalList,
                              ComponentAddList& inProgress, core::string* error)
{
    // Tested before the recursion because an abstract requirement has no single class to create.
    // The user has to choose one, so the text offers the candidates, in the form "'BoxCollider' or
    // 'SphereCollider'".
    if (IsAbstractClass(required))
    {
        // The search for derived classes serves the message alone, so it is skipped when no one
        // asked for a reason.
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
                     gameObject.GetName());
        }
        return false;
    }
    return CollectComponentsToAdd(gameObject, required, scriptClass, finalList, inProgress, error);
}

// The script status test of a script component's script.
bool CheckScript(ScriptClassPtr scriptClass, core::string* error)
{
    bool editorScript = false;
    // The script object may be 0 for a class without a stored one; testScript then judges the
    // class itself.
    const int32_t status = s_ScriptRules->testScript(s_ScriptRules->findScriptObject(scriptClass), scriptClass, &editorScript);
    if (status == 0)
        return true;
    const char* name = ScriptClassName(scriptClass);
    // The order of the branches sets which reason is shown when several apply. A file name
    // mismatch comes before the editor flag, and the flag before the other codes: status -4 with
    // editorScript set reports the editor folder, not the abstract class. Status 0 has already
    // passed, whatever the flag holds.
    if (status == -3)
        SetError(error, "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!",
                 name);
    else if (editorScript)
        SetError(error,
                 "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' "
                 "folder.",
                 name);
    else if (status == -5)
        SetError(error, "Can't add script behaviour %s. The script can't be an interface!", name);
    else if (status == -4)
        SetError(error, "Can't add script behaviour %s. The script class can't be abstract!", name);
    else if (status == -1)
        SetError(error, "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.",
                 name);
    else if (status == -6)
        SetError(error, "Can't add script behaviour %s. Generic GameBehaviours are not supported!", name);
    else
        SetError(error, "Can't add script behaviour %s. The script needs to derive from GameBehaviour!", name);
    return false;
}

// A script class that allows one occurrence refuses a second script of it or of a derived class.
bool CheckScriptMultiplicity(const GameObject& gameObject, ScriptClassPtr scriptClass, core::string* error)
{
    // The class found may be a base of the one being added, and then the limit covers the whole
    // family below it. If Weapon allows one and Sword and Bow derive from it, a Bow is refused
    // beside a Sword.
    ScriptClassPtr single = s_ScriptRules->getParentTypeDisallowingMultiple(scriptClass);
    if (single == nullptr)
        return true;
    for (const ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.classID != kGameBehaviourClassID)
            continue;
        ScriptClassPtr existing = s_ScriptRules->getScriptClass(*pair.component);
        if (!IsScriptClassOrSubclass(existing, single))
            continue;
        // The short text is enough when the existing script is the limiting class itself.
        // Otherwise the second sentence names the shared base, since Sword blocking Bow would not
        // explain itself.
        if (existing == single)
            SetError(error, "Can't add '%s' to %s because a '%s' is already added to the game object!", ScriptClassName(scriptClass),
                     gameObject.GetName(), ScriptClassName(existing));
        else
            SetError(error, "Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only contain one '%s' component.",
                     ScriptClassName(scriptClass), gameObject.GetName(), ScriptClassName(existing), ScriptClassName(single));
        return false;
    }
    return true;
}

// The components a script class declares it needs: engine classes by class ID, script classes
// through their script objects (skipped without one).
bool CollectScriptRequirements(GameObject& gameObject, ScriptClassPtr scriptClass, ComponentAddList& finalList,
                               ComponentAddList& inProgress, core::string* error)
{
    dynamic_array<ScriptClassPtr> required(kMemTempAlloc);
    s_ScriptRules->getRequiredClasses(scriptClass, required);
    for (ScriptClassPtr type : required)
    {
        if (type == nullptr)
            continue;
        // Engine classes are sorted out first because they are matched by class ID and derivation,
        // while script classes need a comparison of managed classes.
        const int32_t engineClass = EngineComponentClassOf(type);
        if (engineClass != -1)
        {
            // A derived component satisfies the requirement, so a BoxCollider meets a need for
            // Collider. An abstract requirement is therefore refused just when nothing suitable is
            // attached or already collected.
            if (gameObject.CountDerivedComponents(engineClass) > 0 || HasDerivedEntry(inProgress, engineClass))
                continue;
            if (!CollectRequiredComponent(gameObject, engineClass, nullptr, finalList, inProgress, error))
                return false;
            continue;
        }
        if (FindComponentByClass(gameObject, kGameBehaviourClassID, type) != nullptr || HasScriptEntry(inProgress, type))
            continue;
        if (s_ScriptRules->findScriptObject(type) == 0)
            continue;
        if (!CollectRequiredComponent(gameObject, kGameBehaviourClassID, type, finalList, inProgress, error))
            return false;
    }
    return true;
}

// Checks one class and then its requirements, depth first. inProgress receives a class on entry
// and finalList on completion, so finalList ends up in creation order with the requested class
// last. On false both lists may be partly filled and must be discarded.
bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass, ComponentAddList& finalList,
                            ComponentAddList& inProgress, core::string* error)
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
    // Conflicts are looked up from the side of the class being added and matched by derivation,
    // first against what is attached and then against what this same request has already
    // collected.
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
    // Catches a clash inside one request, such as a requirement that conflicts with the very class
    // that needs it, which the walk over attached components cannot see.
    const int32_t pendingConflict = FindDerivedEntry(inProgress, conflicts);
    if (pendingConflict != -1)
    {
        SetError(error, "Can't add component '%s' to %s because it conflicts with the '%s' derived component!", ClassName(classID), name,
                 ClassName(pendingConflict));
        return false;
    }
    // A derived component counts as an occurrence too, so the class's own multiplicity setting
    // also decides whether it may join one of its subclasses.
    if (gameObject.CountDerivedComponents(classID) > 0 && !IsMultipleAllowed(classID))
    {
        SetError(error, "Can't add component '%s' to %s because such a component is already added to the game object!", ClassName(classID),
                 name);
        return false;
    }
    // Both conditions are needed: a game object with the generated flag that is not persistent can
    // still be extended.
    if ((gameObject.GetHideFlags() & kHideFlagsPrefabGenerated) != 0 && gameObject.IsPersistent())
    {
        SetError(error,
                 "Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an "
                 "AssetPostprocessor.",
                 ClassName(classID), name);
        return false;
    }
    // Reached with an abstract class when it was requested directly; CollectRequiredComponent
    // stops abstract requirements earlier with a text of its own.
    if (IsAbstractClass(classID))
    {
        SetError(error, "Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                 ClassName(classID), ClassName(classID));
        return false;
    }

    // Must come before the requirements are followed, or two classes that require each other would
    // recurse without end. Entries stay in the list once finished, which also prevents doubles: if
    // A needs B and C and both need D, inProgress becomes A, B, D, C and finalList D, B, C, A.
    inProgress.push_back({classID, scriptClass});
    for (int32_t required : GetRequiredComponentClasses(classID))
    {
        if (gameObject.CountDerivedComponents(required) > 0 || HasDerivedEntry(inProgress, required))
            continue;
        if (!CollectRequiredComponent(gameObject, required, nullptr, finalList, inProgress, error))
            return false;
    }
    if (classID == kGameBehaviourClassID && s_ScriptRules != nullptr)
    {
        // The order matters through short-circuiting: an unusable script is reported before its
        // multiplicity is examined, and its requirements are not collected if either test fails.
        if (!CheckScript(scriptClass, error) || !CheckScriptMultiplicity(gameObject, scriptClass, error) ||
            !CollectScriptRequirements(gameObject, scriptClass, finalList, inProgress, error))
            return false;
    }
    finalList.push_back({classID, scriptClass});
    return true;
}

// Does the actual creation for one class and applies none of the conflict, requirement or
// multiplicity rules, apart from refusing a second Transform. A RectTransform is let through
// beside a Transform, and ValidateTransformComponent settles the pair afterwards.
Vorna::Component* ProduceAndAttachComponent(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass, int32_t scriptInstanceID,
                                            core::string* error)
{
    if (classID == kTransformClassID && gameObject.QueryComponentByClassID(kTransformClassID) != nullptr)
    {
        SetError(error, "Can't add a %s component because one is already added.", "Transform");
        return nullptr;
    }
    // The derivation test guards the cast below: Produce returns a plain Object, and a class
    // outside Component must not reach it.
    Object* product = IsDerivedFrom(classID, kComponentClassID) ? Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
    if (product == nullptr)
    {
        SetError(error, "Can't add component because the component '%s' can't be produced.", ClassName(classID));
        return nullptr;
    }
    auto* component = static_cast<Vorna::Component*>(product);
    // Taken while the component certainly exists. Later checks compare the object registered under
    // this ID with the pointer, which avoids reading through a pointer that may be dangling.
    const int32_t instanceID = component->GetInstanceID();
    // AddComponentEntry wakes the component, so its fields need their defaults before it is
    // attached.
    component->Reset();
    gameObject.AddComponentEntry(*component);
    if (classID == kGameBehaviourClassID && s_ScriptRules != nullptr)
    {
        // The script's constructor may destroy what was just added.
        s_ScriptRules->bindScript(*component, scriptInstanceID, scriptClass);
        // This path returns null without setting an error text.
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }
    // The reset is repeated because the component now has its game object and, for a script, its
    // bound script; the first reset ran with neither.
    component->Reset();
    component->SmartReset();
    // Runs before the message goes out, so handlers meet a game object that already has its one
    // transform at index 0.
    if (IsTransformClassID(classID))
        gameObject.ValidateTransformComponent(classID == kRectTransformClassID, true);

    MessageData data = MessageData::FromPointer(kComponentClassID, component);
    gameObject.SendMessage(kOnDidAddComponent, data);
    // A handler may have destroyed what was just added.
    if (Object::IDToPointer(instanceID) != component)
        return nullptr;
    // A second wake after the one in AddComponentEntry, this time with the created-by-code mode
    // and after the resets and handlers have run.
    component->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return component;
}

struct PrimitiveRow
{
    const char* name;
    const char* collider;
    const char* mesh;
    // Leads to setCapsuleHeight with 2.0; set for the two rows that use a CapsuleCollider.
    bool capsuleHeight;
    // Asks for the collider to be reset and woken again once the mesh has been assigned.
    bool fitCollider;
};

// Indexed directly by PrimitiveType, so the rows must keep the order of that enum: 0 is Sphere and
// 5 is Quad. The collider names are resolved by AddComponentByName and must be registered class
// names.
const PrimitiveRow kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", false, false},   {"Capsule", "CapsuleCollider", "New-Capsule.fbx", true, false},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", true, false}, {"Cube", "BoxCollider", "Cube.fbx", false, true},
    {"Plane", "MeshCollider", "New-Plane.fbx", false, true},       {"Quad", "MeshCollider", "Quad.fbx", false, true},
};
}

// Stores the pointer without copying the table, so the table has to stay alive until it is
// replaced or uninstalled.
void SetScriptComponentRules(const ScriptComponentRules* rules)
{
    s_ScriptRules = rules;
}

const ScriptComponentRules* GetScriptComponentRules()
{
    return s_ScriptRules;
}

ScriptClassPtr GetScriptClassOfComponent(const Vorna::Component& component)
{
    if (s_ScriptRules == nullptr || !component.IsDerivedFromClassID(kGameBehaviourClassID))
        return nullptr;
    return s_ScriptRules->getScriptClass(component);
}

core::string DescribeObjectForLog(const Object* object)
{
    if (object == nullptr)
        return "null";
    core::string type;
    ScriptClassPtr scriptClass = object->IsDerivedFromClassID(kGameBehaviourClassID)
                                     ? GetScriptClassOfComponent(*static_cast<const Vorna::Component*>(object))
                                     : nullptr;
    // An object "Gate" with script class Door in namespace Game gives "Gate (Game.Door)", and
    // without a namespace "Gate (Door)". A script component whose class is unknown falls to the
    // engine form below.
    if (scriptClass != nullptr)
    {
        const char* nameSpace = s_ScriptRules->getClassNamespace(scriptClass);
        if (nameSpace != nullptr && nameSpace[0] != '\0')
            type = core::string(nameSpace) + ".";
        type += ScriptClassName(scriptClass);
    }
    else
        type = core::string("VornaEngine.") + ClassName(object->GetClassID());
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}

Vorna::Component* FindComponentByClass(const GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass)
{
    if (classID != kGameBehaviourClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    if (scriptClass == nullptr)
        return nullptr;
    for (const ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.classID == kGameBehaviourClassID && IsScriptClassOrSubclass(GetScriptClassOfComponent(*pair.component), scriptClass))
            return pair.component;
    }
    return nullptr;
}

// The direct route, without the collection step: a caller that needs conflicts and requirements
// honoured uses AddComponentWithRequirements. Here the stored script object is looked up for
// binding, and 0 makes bindScript work from the class alone.
Vorna::Component* AddComponentByClassID(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass, core::string* error)
{
    const int32_t scriptInstanceID =
        classID == kGameBehaviourClassID && scriptClass != nullptr && s_ScriptRules != nullptr ? s_ScriptRules->findScriptObject(scriptClass) : 0;
    return ProduceAndAttachComponent(gameObject, classID, scriptClass, scriptInstanceID, error);
}

Vorna::Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass, core::string* error)
{
    ComponentAddList finalList(kMemTempAlloc);
    ComponentAddList inProgress(kMemTempAlloc);
    // A refusal anywhere in the collection ends the request here, before the first component is
    // created.
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, finalList, inProgress, error) || finalList.empty())
        return nullptr;
    Vorna::Component* last = nullptr;
    for (const ComponentAddEntry& each : finalList)
    {
        core::string entryError;
        // Each entry writes to its own string because SetError overwrites; appending afterwards
        // keeps the reasons of several failed entries together.
        last = AddComponentByClassID(gameObject, each.classID, each.scriptClass, error != nullptr ? &entryError : nullptr);
        if (error != nullptr)
            *error += entryError;
    }
    // The requested class was collected last, so this is its component, or null when that one
    // failed even though its requirements were attached.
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
    // sizeof counts the terminating zero, hence the minus one: 12 characters are compared and
    // skipped, and "VornaEngine.MeshFilter" becomes "MeshFilter". The messages below show the
    // shortened name.
    if (std::strncmp(name, kPrefix, sizeof(kPrefix) - 1) == 0)
        name += sizeof(kPrefix) - 1;
    const int32_t classID = GetClassIDByName(name);
    if (classID != -1 && IsDerivedFrom(classID, kComponentClassID))
        return AddComponentWithRequirements(gameObject, classID, nullptr, error);
    // Script classes are tried after engine components, so an engine component wins a shared name.
    // An engine class that is not a component does not block a script of the same name.
    ScriptClassPtr scriptClass = s_ScriptRules != nullptr ? s_ScriptRules->findScriptClassByName(name) : nullptr;
    if (scriptClass != nullptr)
        return AddComponentWithRequirements(gameObject, kGameBehaviourClassID, scriptClass, error);
    // Separates a name nobody knows from an engine class that exists but cannot be attached.
    if (classID == -1)
        SetError(error, "Can't add component because class '%s' doesn't exist!", name);
    else
        SetError(error, "Can't add component because '%s' is not derived from Component.", name);
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, const char* const* names)
{
    // A null list adds nothing, and a refused name does not stop the ones after it.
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
    // The order counts. Hide flags come before the components because AddComponentEntry shares
    // them with each one, and activation comes before the components so that they are woken as
    // parts of an active game object.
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
    // Null selects the empty table instead of being stored, which keeps the pointer valid for
    // CreatePrimitive. An installed table is not copied and must outlive its use.
    s_PrimitiveCallbacks = callbacks != nullptr ? callbacks : &s_NoPrimitiveCallbacks;
}

GameObject* CreatePrimitive(int32_t type)
{
    // The row count comes from the table itself, currently 6, so a negative type or one from 6 up
    // is refused before indexing.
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
    // Searched by derivation because the rows use different collider classes, all expected below
    // Collider.
    if (Vorna::Component* collider = gameObject->QueryComponentDerivedFrom(kColliderClassID))
    {
        if (row.capsuleHeight && callbacks.setCapsuleHeight != nullptr)
            callbacks.setCapsuleHeight(*collider, 2.0f);
        // The collider was first reset while the mesh filter still had no mesh, since components
        // are added before setBuiltinMesh runs. Repeating the resets and the wake here lets it
        // start from the finished filter, so this block must stay after the mesh assignment.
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
