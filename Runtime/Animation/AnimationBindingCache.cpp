#include "Runtime/Animation/AnimationBindingCache.h"

#include "Runtime/Animation/Kinetra/ClipChannels.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"

namespace AnimationBindingCacheDetail
{
enum : int32_t
{
    kGameObjectClassID = 1,
    kAnimatorClassID = 95,
    kGameBehaviourClassID = 114,
};
enum : uint32_t
{
    kNotAnimatableFlag = 0x00800000u,
    kIntegerAsBoolFlag = 0x00000100u,
    kManagedOffsetBit = 0x80000000u,
    kNoOffset = 0xFFFFFFFFu,
};
// The managed element type code of classes.
constexpr int32_t kScriptingTypeClass = 18;

AnimationBindingCache* s_Cache = nullptr;

uint32_t HashText(const core::string& text)
{
    return ComputeCRC32(text.c_str(), text.size());
}

// The script component of the game object whose class is the key's script's class or
// derives from it; null when the key names no script.
GameBehaviour* FindScriptComponent(const GameObject& gameObject, int32_t scriptInstanceID)
{
    const GameScript* script = PPtr<GameScript>(scriptInstanceID).Get();
    if (script == nullptr || script->GetScriptClass() == nullptr)
        return nullptr;
    const ScriptingClassPtr wanted = script->GetScriptClass();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), kGameBehaviourClassID))
            continue;
        auto& behaviour = static_cast<GameBehaviour&>(gameObject.GetComponentAtIndex(i));
        const ScriptingClassPtr klass = behaviour.GetScriptClass();
        if (klass != nullptr && (klass == wanted || ScriptingClassIsSubclassOf(klass, wanted)))
            return &behaviour;
    }
    return nullptr;
}

int32_t AnimatableFieldKind(const TypeTreeIterator& node)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_MetaFlag & kNotAnimatableFlag)
        return kUnboundType;
    const char* type = node.GetTypeName();
    if (type == nullptr)
        return kUnboundType;
    if (std::strcmp(type, "float") == 0)
        return kBindFloat;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (stored.m_MetaFlag & kIntegerAsBoolFlag)))
        return kBindFloatToBool;
    return kUnboundType;
}

// What a table is built from: a built-in component (native offsets only) or a script's
// managed instance (offsets with the managed bit, and class-typed fields as references).
struct TableSource
{
    ScriptingObjectPtr instance = nullptr;
    ScriptingClassPtr scriptClass = nullptr;
    bool IsScript() const { return scriptClass != nullptr; }
};

// A script field holding an engine object: the ClassID of its declared type, or -1 when
// the field is no class-typed engine object (script components included).
int32_t ReferencedEngineClassID(ScriptingClassPtr scriptClass, const char* name)
{
    ScriptingFieldPtr field = name != nullptr ? ScriptingClassGetFieldByName(scriptClass, name) : nullptr;
    if (field == nullptr)
        return -1;
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    if (type == nullptr || ScriptingTypeGetTypeCode(type) != kScriptingTypeClass)
        return -1;
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    const int32_t classID = manager != nullptr ? manager->ClassifyScriptingType(ScriptingTypeGetClass(type)) : -1;
    return classID > 0 && classID != kGameBehaviourClassID ? classID : -1;
}

void CollectAnimatableFields(const TypeTreeIterator& node, const TableSource& source, uint32_t runningHash,
                             dynamic_array<AnimationBindingCache::PropertyRecord>& records)
{
    const bool topLevel = runningHash == CRC32Begin();
    if (!topLevel)
        runningHash = CRC32Update(runningHash, ".", 1);
    const char* name = node.GetName();
    if (name != nullptr)
        runningHash = CRC32Update(runningHash, name, std::strlen(name));
    const uint32_t offset = node.GetDataOffset();
    const bool managed = offset != kNoOffset && (offset & kManagedOffsetBit) != 0;
    const int32_t kind = AnimatableFieldKind(node);
    if (kind != kUnboundType && offset != kNoOffset && managed == source.IsScript())
        records.push_back({CRC32Finish(runningHash), offset & ~kManagedOffsetBit, kind, -1});
    else if (kind == kUnboundType && topLevel && source.IsScript())
    {
        const int32_t referenced = ReferencedEngineClassID(source.scriptClass, name);
        if (referenced != -1)
            records.push_back({CRC32Finish(runningHash), uint32_t(ScriptingFieldGetOffset(ScriptingClassGetFieldByName(source.scriptClass, name))),
                               kBindPPtr, referenced});
    }
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        CollectAnimatableFields(child, source, runningHash, records);
}

AnimationBindingCache::PropertyTable* BuildPropertyTable(Object& component, int32_t classID, const TableSource& source)
{
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(component, tree, 0);
    auto* table = VORNA_NEW(AnimationBindingCache::PropertyTable, kMemAnimation)();
    table->scriptClass = source.scriptClass;
    table->classID = classID;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        CollectAnimatableFields(field, source, CRC32Begin(), table->records);
    std::sort(table->records.begin(), table->records.end(),
              [](const AnimationBindingCache::PropertyRecord& a, const AnimationBindingCache::PropertyRecord& b) { return a.attribute < b.attribute; });
    return table;
}

int32_t BindFromTable(const AnimationBindingCache::PropertyTable& table, const GenericBinding& binding, uint8_t* base, Object& owner, BoundCurve& out)
{
    const auto* hit = std::lower_bound(table.records.begin(), table.records.end(), binding.attribute,
                                       [](const AnimationBindingCache::PropertyRecord& record, uint32_t attribute) { return record.attribute < attribute; });
    if (hit == table.records.end() || hit->attribute != binding.attribute)
    {
        out.targetType = kUnboundType;
        return kUnboundValue;
    }
    out.targetObject = &owner;
    out.targetPtr = base + hit->offset;
    out.targetType = hit->kind;
    if (!binding.isPPtrCurve && hit->kind == kBindFloatToBool)
        return kBoundValueBool;
    if (!binding.isPPtrCurve && hit->kind == kBindFloat)
        return kBoundValueFloat;
    if (binding.isPPtrCurve && hit->kind == kBindPPtr)
        return hit->referencedClassID;
    out.targetObject = nullptr;
    out.targetPtr = nullptr;
    out.targetType = kUnboundType;
    return kUnboundValue;
}
} // namespace AnimationBindingCacheDetail

AnimationBindingCache::AnimationBindingCache() : m_ActiveFlagHash(ComputeCRC32("m_IsActive", 10))
{
}

AnimationBindingCache::~AnimationBindingCache()
{
    for (PropertyTable* table : m_ClassTables)
        if (table != nullptr)
            VORNA_DELETE(table, kMemAnimation);
    ClearScriptTables();
}

void AnimationBindingCache::ClearScriptTables()
{
    for (PropertyTable* table : m_ScriptTables)
        VORNA_DELETE(table, kMemAnimation);
    m_ScriptTables.clear();
}

const AnimationBindingCache::PropertyTable* AnimationBindingCache::GetScriptTable(ScriptingClassPtr scriptClass) const
{
    for (const PropertyTable* table : m_ScriptTables)
        if (table->scriptClass == scriptClass)
            return table;
    return nullptr;
}

void AnimationBindingCache::RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler)
{
    if (handlerIndex <= 0 || handlerIndex >= kHandlerCount)
    {
        ErrorString(FormatString("Animation binding handler index %d is outside 1..%d.", handlerIndex, kHandlerCount - 1).c_str());
        return;
    }
    m_HandlerClasses.push_back({classID, handlerIndex});
    m_Handlers[handlerIndex] = handler;
}

void AnimationBindingCache::CreateGenericBinding(const core::string& path, int32_t classID, int32_t scriptInstanceID, const core::string& attribute,
                                                 bool isPPtrCurve, GenericBinding& outBinding) const
{
    outBinding.path = AnimationBindingCacheDetail::HashText(path);
    outBinding.attribute = AnimationBindingCacheDetail::HashText(attribute);
    outBinding.classID = uint16_t(classID);
    outBinding.script = scriptInstanceID;
    outBinding.customType = 0;
    outBinding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    // Muscle, root-motion and other built-in values of the Animator are named by their channel.
    if (classID == AnimationBindingCacheDetail::kAnimatorClassID && !isPPtrCurve)
    {
        const int32_t channel = Kinetra::LookupIdTable(outBinding.attribute);
        if (channel >= 0)
        {
            outBinding.attribute = uint32_t(channel);
            outBinding.customType = kMuscleBindingType;
            return;
        }
    }
    for (const HandlerClass& entry : m_HandlerClasses)
    {
        if (!IsDerivedFrom(classID, entry.classID) || m_Handlers[entry.handlerIndex] == nullptr)
            continue;
        if (m_Handlers[entry.handlerIndex]->GenerateBinding(attribute, isPPtrCurve, outBinding))
        {
            outBinding.customType = uint8_t(entry.handlerIndex);
            return;
        }
    }
}

int32_t AnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& outBound)
{
    using namespace AnimationBindingCacheDetail;
    if (binding.customType != 0)
        return BindCustomProperty(binding, transform, outBound);
    if (binding.classID == kGameBehaviourClassID)
        return BindScriptProperty(binding, transform, outBound);
    if (binding.classID == kAnimatorClassID)
        return kBoundValueFloat; // the Animator consumes its own values
    if (binding.classID != kGameObjectClassID)
        return BindComponentProperty(binding, transform, outBound);
    // The animated root's own active flag is never bound.
    if (binding.attribute != m_ActiveFlagHash || binding.path == 0)
        return kUnboundValue;
    outBound.targetPtr = nullptr;
    outBound.targetType = kBindGameObjectActive;
    outBound.targetObject = &transform.GetGameObject();
    return kBoundValueBool;
}

int32_t AnimationBindingCache::BindPPtrGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& outBound)
{
    if (binding.customType != 0)
        return BindCustomProperty(binding, transform, outBound);
    if (binding.classID == AnimationBindingCacheDetail::kGameBehaviourClassID)
        return BindScriptProperty(binding, transform, outBound);
    return kUnboundValue;
}

const AnimationBindingCache::PropertyTable* AnimationBindingCache::GetClassTable(int32_t classID) const
{
    return classID >= 0 && classID < kClassTableCount ? m_ClassTables[classID] : nullptr;
}

int32_t AnimationBindingCache::BindCustomProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound) const
{
    using namespace AnimationBindingCacheDetail;
    if (binding.customType >= kHandlerCount || m_Handlers[binding.customType] == nullptr)
        return kUnboundValue;
    const GameObject& gameObject = transform.GetGameObject();
    Object* component = binding.classID == kGameBehaviourClassID ? FindScriptComponent(gameObject, binding.script)
                                                                  : gameObject.QueryComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kUnboundValue;
    BoundCurve prepared;
    prepared.targetType = binding.customType;
    prepared.customBinding = m_Handlers[binding.customType];
    prepared.targetObject = component;
    const int32_t result = prepared.customBinding->BindValue(*component, binding, prepared);
    if (result == kUnboundValue)
        return kUnboundValue;
    outBound = prepared;
    return result;
}

int32_t AnimationBindingCache::BindComponentProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound)
{
    if (binding.classID >= kClassTableCount)
        return kUnboundValue;
    Vorna::Component* component = transform.GetGameObject().QueryComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kUnboundValue;
    // Filed by the component's own class: a key naming a base class must not reuse the
    // offsets of another derived class that happened to build the table first.
    const int32_t classID = component->GetClassID();
    if (classID < 0 || classID >= kClassTableCount)
        return kUnboundValue;
    PropertyTable*& table = m_ClassTables[classID];
    if (table == nullptr)
        table = AnimationBindingCacheDetail::BuildPropertyTable(*component, classID, {});
    return AnimationBindingCacheDetail::BindFromTable(*table, binding, reinterpret_cast<uint8_t*>(component), *component, outBound);
}

int32_t AnimationBindingCache::BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound)
{
    using namespace AnimationBindingCacheDetail;
    GameBehaviour* behaviour = FindScriptComponent(transform.GetGameObject(), binding.script);
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
    {
        outBound.targetType = kUnboundType;
        return kUnboundValue;
    }
    const ScriptingClassPtr scriptClass = behaviour->GetScriptClass();
    const PropertyTable* table = GetScriptTable(scriptClass);
    if (table == nullptr)
    {
        PropertyTable* built = BuildPropertyTable(*behaviour, kGameBehaviourClassID, TableSource{instance, scriptClass});
        m_ScriptTables.push_back(built);
        table = built;
    }
    return BindFromTable(*table, binding, reinterpret_cast<uint8_t*>(instance), *behaviour, outBound);
}

namespace AnimationBindingCacheDetail
{
void ClearCachedScriptTables()
{
    if (s_Cache != nullptr)
        s_Cache->ClearScriptTables();
}
} // namespace AnimationBindingCacheDetail

void CreateAnimationBindingCache()
{
    using namespace AnimationBindingCacheDetail;
    if (s_Cache != nullptr)
        return;
    s_Cache = VORNA_NEW(AnimationBindingCache, kMemAnimation)();
    GetEngineCallbackRegistry().moduleCleanup.Register(&ClearCachedScriptTables);
}

void DestroyAnimationBindingCache()
{
    if (AnimationBindingCacheDetail::s_Cache == nullptr)
        return;
    GetEngineCallbackRegistry().moduleCleanup.Unregister(&AnimationBindingCacheDetail::ClearCachedScriptTables);
    VORNA_DELETE(AnimationBindingCacheDetail::s_Cache, kMemAnimation);
    AnimationBindingCacheDetail::s_Cache = nullptr;
}

AnimationBindingCache* GetAnimationBindingCache()
{
    return AnimationBindingCacheDetail::s_Cache;
}

bool IsMuscleBinding(const GenericBinding& binding)
{
    return binding.customType == AnimationBindingCache::kMuscleBindingType && binding.classID == AnimationBindingCacheDetail::kAnimatorClassID;
}
