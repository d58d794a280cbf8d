#include "Runtime/ScriptBindings/ComponentSearch.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/StackOrTempArray.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ComponentSearchDetail
{
// The engine class a managed class stands for exactly, or -1 for a script class or interface.
// Scripts ask for the same component class again and again (and a class may sit a few slots past
// its home in the manager's table): the last answer is kept per thread with the table's
// generation, and holds while that is the current manager's (classes are never freed).
int32_t EngineTypeOfClass(ScriptingClassPtr klass)
{
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    if (manager == nullptr)
        return -1;
    struct Kept
    {
        ScriptingClassPtr klass;
        uint32_t generation;
        int32_t type;
    };
    static thread_local Kept t_Kept{nullptr, 0, -1};
    const uint32_t generation = manager->GetClassTableGeneration();
    if (t_Kept.klass != klass || t_Kept.generation != generation)
        t_Kept = Kept{klass, generation, manager->TypeIndexForClass(klass)};
    const int32_t type = t_Kept.type;
    return type >= 0 && IsDerivedFrom(type, Object::kClassID) ? type : -1;
}

// What a component has to be to match the requested class.
class TypeMatcher
{
public:
    // engineType: EngineTypeOfClass(klass), which the caller has already looked up.
    TypeMatcher(ScriptingClassPtr klass, int32_t engineType)
        : m_Class(klass), m_EngineType(engineType), m_Interface(ScriptingClassIsInterface(klass))
    {
    }

    // Inline in the searches' loops; a script of exactly the requested class matches without
    // walking its ancestors.
    __attribute__((always_inline)) bool Matches(const Vorna::Component& component) const
    {
        if (m_EngineType >= 0)
            return component.IsDerivedFromClassID(m_EngineType);
        if (m_Interface)
            return ScriptingClassIsSubclassOf(ManagedClassOf(component), m_Class);
        if (!IsScriptComponent(component))
            return false;
        ScriptingClassPtr scriptClass = GetScriptClassOfComponent(component);
        return scriptClass == m_Class || ScriptingClassIsSubclassOf(scriptClass, m_Class);
    }

private:
    static ScriptingClassPtr ManagedClassOf(const Vorna::Component& component)
    {
        if (IsScriptComponent(component))
            return GetScriptClassOfComponent(component);
        const ScriptingManager* manager = GetScriptingManagerUntyped();
        return manager != nullptr ? manager->GetScriptingClassForType(component.GetStoredClassID()) : nullptr;
    }

    ScriptingClassPtr m_Class;
    int32_t m_EngineType;
    bool m_Interface;
};

class Collector
{
public:
    Collector(const ComponentSearch& search, const TypeMatcher& matcher) : m_Search(search), m_Matcher(matcher) {}

    // The components of one game object in their order; false once a first-only search is done
    // (which keeps its match without allocating).
    bool VisitGameObject(const GameObject& gameObject)
    {
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Vorna::Component& component = gameObject.GetComponentAtIndex(i);
            if (!m_Matcher.Matches(component))
                continue;
            if (m_Search.firstOnly)
            {
                m_First = &component;
                return false;
            }
            m_Matches.push_back(&component);
        }
        return true;
    }

    // Each game object below the start is searched when it is active (or inactive ones are
    // included); a child whose own flag is off is skipped with its subtree.
    bool VisitDescendants(Transform& transform)
    {
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            Transform& child = transform.GetChild(i);
            GameObject* gameObject = child.GetGameObjectPtr();
            if (gameObject == nullptr || (!m_Search.includeInactive && !gameObject->IsSelfActive()))
                continue;
            if ((m_Search.includeInactive || gameObject->IsActive()) && !VisitGameObject(*gameObject))
                return false;
            if (!VisitDescendants(child))
                return false;
        }
        return true;
    }

    void VisitAncestors(GameObject& start)
    {
        for (Transform* transform = start.GetTransform<Transform>(); transform != nullptr; transform = transform->GetParent())
        {
            GameObject* gameObject = transform->GetGameObjectPtr();
            if (gameObject == nullptr || (!m_Search.includeInactive && !gameObject->IsActive()))
                continue;
            if (!VisitGameObject(*gameObject))
                return;
        }
    }

    // Room for every component of one object, so that collecting them allocates once.
    void ReserveFor(const GameObject& gameObject) { m_Matches.reserve(gameObject.GetComponentCount()); }
    Vorna::Component* GetFirst() const { return m_First; }
    const dynamic_array<Vorna::Component*>& GetMatches() const { return m_Matches; }

private:
    const ComponentSearch& m_Search;
    const TypeMatcher& m_Matcher;
    Vorna::Component* m_First = nullptr;
    dynamic_array<Vorna::Component*> m_Matches{kMemTempAlloc};
};

// The list keeps its item array when the matches fit; the slots after them are cleared. A list
// holds nulls past its size (its own removals and this fill clear them), so only the slots up to
// the larger of the old size and the new one are written.
void FillList(ScriptingObjectPtr list, const ScriptingListView& view, Vorna::Component* const* matches, int32_t count)
{
    ScriptingArrayPtr items = view.items;
    int32_t written = std::max(view.size != nullptr ? *view.size : -1, count);
    if (ScriptingArrayLength(items) < count)
    {
        items = ScriptingArrayNew(view.elementClass, sizeof(ScriptingObjectPtr), count);
        ScriptingListSetItems(list, items);
        written = count;
    }
    written = std::min(written, ScriptingArrayLength(items));
    for (int32_t i = 0; i < written; ++i)
        ScriptingArraySetRef(items, i, i < count ? GetOrCreateScriptingWrapper(matches[i]) : nullptr);
    ScriptingListSetSizeAndBumpVersion(view, count);
}
}

namespace ComponentSearchDetail
{
// The search for a resolved class whose engine type (or -1) is known.
ScriptingObjectPtr FindComponentsOfClass(const ComponentSearch& search, ScriptingClassPtr klass, int32_t engineType)
{
    // The list's items are read as the list's element type: only components of it may go there.
    // (The element class is null for anything but a generic list.)
    const ScriptingListView list = search.resultList != nullptr ? ScriptingListViewOf(search.resultList) : ScriptingListView{};
    if (search.resultList != nullptr && !ScriptingClassIsSubclassOf(klass, list.elementClass))
        RaiseArgumentException("The list cannot hold components of the type %s.", ScriptingClassGetName(klass));
    const TypeMatcher matcher(klass, engineType);
    if (!search.recursive && !search.firstOnly && search.resultList != nullptr)
    {
        // One object's matches into a list, the framework's most frequent search: its few
        // components fit on the stack.
        const GameObject& gameObject = *search.gameObject;
        StackOrTempArray<Vorna::Component*, 512> matches(gameObject.GetComponentCount());
        int32_t count = 0;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Vorna::Component& component = gameObject.GetComponentAtIndex(i);
            if (matcher.Matches(component))
                matches[static_cast<size_t>(count++)] = &component;
        }
        FillList(search.resultList, list, matches.data(), count);
        return nullptr;
    }
    Collector collector(search, matcher);
    if (!search.recursive)
    {
        if (!search.firstOnly)
            collector.ReserveFor(*search.gameObject);
        collector.VisitGameObject(*search.gameObject);
    }
    else if (search.direction == kComponentSearchAncestors)
        collector.VisitAncestors(*search.gameObject);
    else if (collector.VisitGameObject(*search.gameObject))
        collector.VisitDescendants(*search.gameObject->GetTransform<Transform>());

    if (search.firstOnly)
        return GetOrCreateScriptingWrapper(collector.GetFirst());
    const dynamic_array<Vorna::Component*>& matches = collector.GetMatches();
    if (search.resultList != nullptr)
    {
        FillList(search.resultList, list, matches.data(), static_cast<int32_t>(matches.size()));
        return nullptr;
    }
    ScriptingClassPtr elementClass = search.arrayOfRequestedType ? klass : GetCommonScriptingClasses().component;
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    wrappers.reserve(matches.size());
    for (Vorna::Component* component : matches)
        wrappers.push_back(GetOrCreateScriptingWrapper(component));
    return reinterpret_cast<ScriptingObjectPtr>(NewManagedObjectArray(wrappers.data(), static_cast<int32_t>(wrappers.size()), elementClass));
}
}

ScriptingObjectPtr FindComponentsOfManagedType(const ComponentSearch& search)
{
    using namespace ComponentSearchDetail;
    ScriptingClassPtr klass = search.requestedType != nullptr ? ScriptingClassFromSystemType(search.requestedType) : nullptr;
    if (klass == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return FindComponentsOfClass(search, klass, EngineTypeOfClass(klass));
}

namespace
{
// The fast path's other cases, out of line so that an engine class's lookup keeps a frame of its own
// small.
__attribute__((noinline)) ScriptingObjectPtr GetComponentOfOtherType(GameObject& gameObject, ScriptingObjectPtr requestedType,
                                                                     ScriptingClassPtr klass, int32_t type)
{
    if (klass != nullptr)
    {
        // A script class or interface: the first match among this object's components, by the
        // search's own matcher, without the search's lists around it.
        const ComponentSearchDetail::TypeMatcher matcher(klass, type);
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Vorna::Component& component = gameObject.GetComponentAtIndex(i);
            if (matcher.Matches(component))
                return GetOrCreateScriptingWrapper(&component);
        }
        return nullptr;
    }
    ComponentSearch search;
    search.gameObject = &gameObject;
    search.requestedType = requestedType;
    search.firstOnly = true;
    search.includeInactive = true;
    search.arrayOfRequestedType = true;
    return FindComponentsOfManagedType(search);
}
}

ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr requestedType)
{
    ScriptingClassPtr klass = requestedType != nullptr ? ScriptingClassFromSystemType(requestedType) : nullptr;
    const int32_t type = klass != nullptr ? ComponentSearchDetail::EngineTypeOfClass(klass) : -1;
    if (type >= 0)
        return GetOrCreateScriptingWrapper(gameObject.QueryComponentDerivedFrom(type));
    return GetComponentOfOtherType(gameObject, requestedType, klass, type);
}

ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
{
    const int32_t engineType = GetClassIDByName(name);
    if (engineType >= 0 && IsDerivedFrom(engineType, Vorna::Component::kClassID))
        return GetOrCreateScriptingWrapper(gameObject.QueryComponentDerivedFrom(engineType));

    const GameScript* script = FindRuntimeScriptByClassName(name);
    ScriptingClassPtr klass = script != nullptr ? script->GetScriptClass() : nullptr;
    if (klass == nullptr && name[0] != '\0')
    {
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const Vorna::Component& component = gameObject.GetComponentAtIndex(i);
            if (IsScriptComponent(component) && static_cast<const GameBehaviour&>(component).GetScriptClassNameForLog() == name)
                klass = static_cast<const GameBehaviour&>(component).GetScriptClass();
        }
    }
    if (klass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Vorna::Component& component = gameObject.GetComponentAtIndex(i);
        if (!IsScriptComponent(component))
            continue;
        ScriptingObjectPtr instance = static_cast<const GameBehaviour&>(component).GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), klass))
            return instance;
    }
    return nullptr;
}
