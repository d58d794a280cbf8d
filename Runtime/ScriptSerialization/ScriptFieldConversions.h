// Conversions between managed values in script fields and their engine forms, for single
// values and whole arrays. Included by the handler bodies only.
#pragma once

#include <cstring>

#include "Runtime/ScriptSerialization/ScriptFieldCategoryTraits.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

// The engine record a wrapper object (curve, gradient, rect offset) owns; null for a null
// wrapper or one whose constructor did not make its record.
template<class N>
inline N* GetWrapperRecord(ScriptingObjectPtr wrapper)
{
    return static_cast<N*>(GetCachedPtrFromScriptingObject(wrapper));
}

inline ScriptingObjectPtr ReadReferenceSlot(const void* slot)
{
    return *static_cast<ScriptingObjectPtr const*>(slot);
}

// The managed string made from an engine text up to its first zero byte.
inline ScriptingStringPtr NewScriptingStringUpToZero(const core::string& text)
{
    const size_t length = std::strlen(text.c_str());
    return ScriptingStringNewWithLength(text.data(), length < text.size() ? length : text.size());
}

// UTF-8 of a managed string; null clears the text.
inline void AssignScriptingString(ScriptingStringPtr managed, core::string& text)
{
    if (managed == nullptr)
        text.clear();
    else
        text = ScriptingStringToUTF8(managed);
}

// One managed value (at slot) into its engine form. Null wrappers and references leave the
// default in place.
template<ScriptFieldCategory C>
void ScriptValueToNative(const void* slot, typename ScriptFieldTraits<C>::Native& out)
{
    using Traits = ScriptFieldTraits<C>;
    using N = typename Traits::Native;
    if constexpr (Traits::kShape == ScriptValueShape::kPlain)
        std::memcpy(static_cast<void*>(&out), slot, sizeof(N));
    else if constexpr (Traits::kShape == ScriptValueShape::kString)
        AssignScriptingString(reinterpret_cast<ScriptingStringPtr>(ReadReferenceSlot(slot)), out);
    else if constexpr (Traits::kShape == ScriptValueShape::kWrapper)
    {
        if (const N* record = GetWrapperRecord<N>(ReadReferenceSlot(slot)))
            out = *record;
    }
    else
        out.SetInstanceID(GetInstanceIDFromScriptingObject(ReadReferenceSlot(slot)));
}

// One engine value back into the managed slot: strings as new managed strings, wrappers
// copied into the slot's object (created and constructed when null), references as the
// wrapper of the object with that ID (or null).
template<ScriptFieldCategory C>
void ScriptValueFromNative(const typename ScriptFieldTraits<C>::Native& value, void* slot, ScriptingClassPtr valueClass,
                           uint32_t transferFlags)
{
    using Traits = ScriptFieldTraits<C>;
    using N = typename Traits::Native;
    if constexpr (Traits::kShape == ScriptValueShape::kPlain)
        std::memcpy(slot, static_cast<const void*>(&value), sizeof(N));
    else if constexpr (Traits::kShape == ScriptValueShape::kString)
        StoreScriptFieldReference(slot, reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringUpToZero(value)));
    else if constexpr (Traits::kShape == ScriptValueShape::kWrapper)
    {
        ScriptingObjectPtr wrapper = ReadReferenceSlot(slot);
        if (wrapper == nullptr)
        {
            wrapper = NewConstructedScriptObject(valueClass);
            if (wrapper == nullptr)
                return;
            StoreScriptFieldReference(slot, wrapper);
        }
        if (N* record = GetWrapperRecord<N>(wrapper))
            *record = value;
    }
    else
        StoreScriptFieldReference(slot, InstanceIDToScriptingObjectChecked(value.GetInstanceID(), transferFlags));
}

template<ScriptFieldCategory C>
using ScriptNativeVector = dynamic_array<typename ScriptFieldTraits<C>::Native>;

template<ScriptFieldCategory C>
void VectorFromManagedArray(const ManagedArrayView& view, int32_t elementSize, ScriptNativeVector<C>& vector)
{
    const int32_t count = view.count > 0 ? view.count : 0;
    vector.clear();
    vector.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        ScriptValueToNative<C>(ScriptingArrayElementPtr(view.array, i, elementSize), vector[i]);
}

// Makes the view's array hold exactly the vector's elements: reused when its count equals
// the vector's size, otherwise replaced by a new array of that size.
template<ScriptFieldCategory C>
void ManagedArrayFromVector(const ScriptNativeVector<C>& vector, ManagedArrayView& view, ScriptingClassPtr elementClass,
                            int32_t elementSize, uint32_t transferFlags)
{
    const int32_t count = int32_t(vector.size());
    ResizeManagedArray(view, elementClass, elementSize, count);
    for (int32_t i = 0; i < count; ++i)
        ScriptValueFromNative<C>(vector[i], ScriptingArrayElementPtr(view.array, i, elementSize), elementClass, transferFlags);
}
