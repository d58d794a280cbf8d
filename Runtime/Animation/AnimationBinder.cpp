#include "Runtime/Animation/AnimationBinder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/BoundCurveValues.h"
#include "Runtime/Animation/CurveIDLookup.h"
#include "Runtime/Animation/MaterialAnimationAttribute.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace AnimationBinderDetail
{
enum : int32_t
{
    kBinderGameObjectClassID = 1,
    kBinderTransformClassID = 4,
    kBinderMaterialClassID = 21,
    kBinderRendererClassID = 25,
    kTypeTreeCacheSize = AnimationBindingCache::kClassTableCount,
};
enum : uint32_t
{
    kIntegerAsBoolFlag = 0x00000100u,
    kManagedOffsetBit = 0x80000000u,
    kNoOffset = 0xFFFFFFFFu,
    kLargestPackedPropertyID = 0xFFFFFFu,
};

AnimationBinder::MaterialPropertyWriter s_MaterialWriter = nullptr;

// One type tree per class, generated from the first object of the class that needed one.
TypeTree* s_TypeTrees[kTypeTreeCacheSize] = {};

void FreeAnimationBinderTypeTrees(void*)
{
    for (TypeTree*& tree : s_TypeTrees)
    {
        VORNA_DELETE(tree, kMemAnimation);
        tree = nullptr;
    }
}
const InitCleanupPairRegistrar s_AnimationBinderTypeTrees(nullptr, &FreeAnimationBinderTypeTrees, 0);

const TypeTree* CachedTypeTree(Object& target)
{
    const int32_t classID = target.GetClassID();
    if (classID < 0 || classID >= kTypeTreeCacheSize)
        return nullptr;
    TypeTree*& tree = s_TypeTrees[classID];
    if (tree == nullptr)
    {
        tree = VORNA_NEW(TypeTree, kMemAnimation)(kMemTypeTree);
        GenerateTypeTree(target, *tree, 0);
    }
    return tree;
}

int32_t FieldKindFromTypeName(const TypeTreeIterator& node)
{
    const char* type = node.GetTypeName();
    if (type == nullptr)
        return kUnboundType;
    if (std::strcmp(type, "float") == 0)
        return kBindFloat;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (node.GetNode().m_MetaFlag & kIntegerAsBoolFlag)))
        return kBindFloatToBool;
    if (std::strcmp(type, "PPtr<Material>") == 0)
        return kBindMaterialPPtr;
    if (std::strcmp(type, "PPtr<Sprite>") == 0)
        return kBindPPtr;
    return kUnboundType;
}

// A '.'-separated field of the target's stored form with a native data offset.
bool FieldFromTypeTree(Object& target, core::string_view attribute, void*& outPtr, int32_t& outType)
{
    const TypeTree* tree = CachedTypeTree(target);
    if (tree == nullptr || attribute.empty())
        return false;
    const core::string path(attribute);
    const TypeTreeIterator field = tree->Root().FindChildByName(path.c_str());
    if (field.IsNull())
        return false;
    const uint32_t offset = field.GetDataOffset();
    // Game objects and transforms have no managed instance: a managed offset cannot be theirs.
    if (offset == kNoOffset || (offset & kManagedOffsetBit) != 0)
        return false;
    const int32_t kind = FieldKindFromTypeName(field);
    if (kind == kUnboundType)
        return false;
    outPtr = reinterpret_cast<uint8_t*>(&target) + offset;
    outType = kind;
    return true;
}

bool MaterialTarget(core::string_view attribute, void*& outPtr, int32_t& outType)
{
    MaterialAnimationAttribute parsed;
    if (!ParseMaterialAnimationAttribute(attribute, parsed))
        return false;
    const core::string name(parsed.propertyName);
    const int32_t id = ShaderPropertyName::Find(name.c_str());
    if (id < 0 || uint32_t(id) > kLargestPackedPropertyID)
        return false;
    outPtr = reinterpret_cast<void*>(intptr_t(parsed.materialIndex));
    outType = PackMaterialBinding(parsed.kind, id, parsed.component);
    return true;
}

// The transform channel an attribute names, and its bit of the affected mask.
int32_t TransformChannel(core::string_view attribute, uint32_t& affects)
{
    if (attribute == "m_LocalPosition")
    {
        affects = AnimationBinder::kAffectsPosition;
        return kBindTransformPosition;
    }
    if (attribute == "m_LocalRotation")
    {
        affects = AnimationBinder::kAffectsRotation;
        return kBindTransformRotation;
    }
    if (attribute == "m_LocalEuler")
    {
        affects = AnimationBinder::kAffectsRotation;
        return kBindTransformEuler;
    }
    if (attribute == "m_LocalScale")
    {
        affects = AnimationBinder::kAffectsScale;
        return kBindTransformScale;
    }
    affects = 0;
    return kUnboundType;
}

Transform* FindCurveTarget(Transform& root, core::string_view path)
{
    if (path.empty())
        return &root;
    const core::string text(path);
    return root.Find(text.c_str(), false);
}

// Depth first in child order: a marked transform is listed and its subtree skipped.
void CollectTopmostAnimated(Transform& transform, const dynamic_array<Transform*>& marked, dynamic_array<Transform*>& affected)
{
    if (std::binary_search(marked.begin(), marked.end(), &transform))
    {
        affected.push_back(&transform);
        return;
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectTopmostAnimated(transform.GetChild(i), marked, affected);
}

// One key: false leaves the slot unbound.
bool BindCurve(const CurveID& key, Transform& root, LegacyBoundCurve& slot, dynamic_array<Transform*>& marked, uint32_t& affectedMask)
{
    Transform* transform = FindCurveTarget(root, key.path);
    if (transform == nullptr)
        return false;
    Object* target = nullptr;
    void* pointer = nullptr;
    int32_t type = kUnboundType;
    if (key.classID == kBinderMaterialClassID)
    {
        target = transform->GetGameObject().QueryComponentDerivedFrom(kBinderRendererClassID);
        if (target == nullptr || !AnimationBinder::CalculateTargetPtr(kBinderMaterialClassID, *target, key.attribute, pointer, type))
            return false;
    }
    else if (key.classID == kBinderTransformClassID || key.classID == kBinderGameObjectClassID)
    {
        target = key.classID == kBinderTransformClassID ? static_cast<Object*>(transform) : &transform->GetGameObject();
        if (!AnimationBinder::CalculateTargetPtr(key.classID, *target, key.attribute, pointer, type))
            return false;
        uint32_t affects = 0;
        if (key.classID == kBinderTransformClassID && TransformChannel(key.attribute, affects) != kUnboundType)
        {
            marked.push_back(transform);
            affectedMask |= affects;
        }
    }
    else
    {
        AnimationBindingCache* cache = GetAnimationBindingCache();
        if (cache == nullptr)
            return false;
        GenericBinding binding;
        const core::string path(key.path);
        const core::string attribute(key.attribute);
        cache->CreateGenericBinding(path, key.classID, key.script != nullptr ? key.script->GetInstanceID() : 0, attribute, false, binding);
        BoundCurve bound;
        if (cache->BindGeneric(binding, *transform, bound) == kUnboundValue || bound.targetType == kUnboundType || bound.targetObject == nullptr)
            return false;
        // Transform channels are bound here only: a handler registered under index 1..4
        // would otherwise have its component written as a transform.
        if (bound.targetType >= kBindTransformPosition && bound.targetType <= kBindTransformEuler)
            return false;
        static_cast<BoundCurve&>(slot) = bound;
        slot.targetInstanceID = bound.targetObject->GetInstanceID();
        return true;
    }
    slot.targetPtr = pointer;
    slot.targetType = type;
    slot.customBinding = nullptr;
    slot.targetObject = target;
    slot.targetInstanceID = target->GetInstanceID();
    return true;
}
} // namespace AnimationBinderDetail

namespace AnimationBinder
{
void BindCurves(const CurveIDLookup& lookup, Transform& root, dynamic_array<LegacyBoundCurve>& boundCurves,
                dynamic_array<Transform*>& affected, uint32_t& affectedMask)
{
    boundCurves.clear();
    boundCurves.resize(size_t(lookup.GetKeyCount()), LegacyBoundCurve());
    affected.clear();
    affectedMask = 0;
    dynamic_array<Transform*> marked(kMemTempAlloc);
    lookup.ForEachKey([&](const CurveID& key) {
        LegacyBoundCurve& slot = boundCurves[size_t(key.index)];
        if (!AnimationBinderDetail::BindCurve(key, root, slot, marked, affectedMask))
            slot = LegacyBoundCurve();
    });
    std::sort(marked.begin(), marked.end());
    AnimationBinderDetail::CollectTopmostAnimated(root, marked, affected);
}

bool CalculateTargetPtr(int32_t classID, Object& target, core::string_view attribute, void*& outPtr, int32_t& outType)
{
    using namespace AnimationBinderDetail;
    if (classID == kBinderGameObjectClassID && attribute == "m_IsActive")
    {
        outPtr = &target;
        outType = kBindGameObjectActive;
        return true;
    }
    if (classID == kBinderTransformClassID)
    {
        uint32_t affects = 0;
        const int32_t channel = TransformChannel(attribute, affects);
        if (channel != kUnboundType)
        {
            // The live pose sits in the hierarchy's arrays, which move: channels are written
            // through the transform, never through a stored address.
            outPtr = nullptr;
            outType = channel;
            return true;
        }
    }
    if (classID == kBinderMaterialClassID)
        return MaterialTarget(attribute, outPtr, outType);
    if (classID == kBinderGameObjectClassID || classID == kBinderTransformClassID)
        return FieldFromTypeTree(target, attribute, outPtr, outType);
    return false;
}

bool SetFloatValue(const BoundCurve& bound, float value)
{
    if (bound.targetType < kBindMaterialFloat || bound.customBinding != nullptr)
    {
        SetBoundCurveFloatValue(bound, value);
        return true;
    }
    if (AnimationBinderDetail::s_MaterialWriter == nullptr || bound.targetObject == nullptr)
        return false;
    return AnimationBinderDetail::s_MaterialWriter(*bound.targetObject, int32_t(reinterpret_cast<intptr_t>(bound.targetPtr)), bound.targetType,
                                                   value);
}

void SetMaterialPropertyWriter(MaterialPropertyWriter writer)
{
    AnimationBinderDetail::s_MaterialWriter = writer;
}
} // namespace AnimationBinder
