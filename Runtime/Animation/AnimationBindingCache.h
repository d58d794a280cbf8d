// The process-wide resolver of generic binding keys: builds keys from path and property
// texts, lets other modules register handlers for their own properties, and binds keys to a
// hierarchy below a transform: the game object's active flag, float and bool fields of
// built-in components and scripts (from one property table per class, built from the
// component's type tree), script fields holding engine objects, or values a handler owns.
// Used on the main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
namespace Vorna { class Component; }

class AnimationBindingCache
{
public:
    enum : int32_t
    {
        kHandlerCount = 29,   // handler indices are below this
        kClassTableCount = 327, // every ClassID is below this
        kMuscleBindingType = 8, // the customType of an Animator key naming a built-in channel
    };

    // One animatable field of a class: the CRC-32 of its '.'-joined path, where it lies and
    // its value kind.
    struct PropertyRecord
    {
        uint32_t attribute;
        uint32_t offset;
        int32_t kind;
        int32_t referencedClassID;
    };
    struct PropertyTable
    {
        ScriptingClassPtr scriptClass = nullptr; // null for built-in classes
        int32_t classID = 0;
        dynamic_array<PropertyRecord> records{kMemAnimation};
    };

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    // A second registration under one index replaces the handler and adds a second pair.
    void RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler);
    void CreateGenericBinding(const core::string& path, int32_t classID, int32_t scriptInstanceID, const core::string& attribute,
                              bool isPPtrCurve, GenericBinding& outBinding) const;

    // Result codes of AnimationBinding.h; keys read from files that name a ClassID or handler
    // index past the fixed tables stay unbound.
    int32_t BindGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& outBound);
    int32_t BindPPtrGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& outBound);

    uint32_t GetActiveFlagHash() const { return m_ActiveFlagHash; }
    // The class table built so far for a ClassID (null when none or out of range), for tests.
    const PropertyTable* GetClassTable(int32_t classID) const;
    // The table built so far for a script class (null when none), for tests.
    const PropertyTable* GetScriptTable(ScriptingClassPtr scriptClass) const;
    // Frees the script tables (managed offsets die with the scripting domain); class tables stay.
    void ClearScriptTables();

private:
    struct HandlerClass
    {
        int32_t classID;
        int32_t handlerIndex;
    };

    int32_t BindCustomProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound) const;
    int32_t BindComponentProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound);
    int32_t BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundCurve& outBound);

    dynamic_array<HandlerClass> m_HandlerClasses{kMemDynamicArray};
    IAnimationBinding* m_Handlers[kHandlerCount] = {};
    PropertyTable* m_ClassTables[kClassTableCount] = {};
    dynamic_array<PropertyTable*> m_ScriptTables{kMemDynamicArray};
    uint32_t m_ActiveFlagHash;
};

// Module start-up and shutdown; the cache is null before and after.
void CreateAnimationBindingCache();
void DestroyAnimationBindingCache();
AnimationBindingCache* GetAnimationBindingCache();

// An Animator key that names one of the built-in channels (its attribute is the channel).
bool IsMuscleBinding(const GenericBinding& binding);
