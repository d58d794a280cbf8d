// VornaEngine.AnimationCurve: a managed handle over one engine float curve (its address in the
// first field, ptr), made by the constructor and freed by the finalizer. Keys stay sorted by
// time; keys with a non-finite time or value are dropped when the curve is made.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Animation/Keyframe.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class AnimationCurve : public System::Object
{
    VORNA_CLASS(AnimationCurve, System::Object)
public:
    void ConstructWithKeys(System::Array* keys) { Init(keys); }
    void Construct() { Init(nullptr); }
    // The base finalization runs even when the clean-up raises.
    void Finalize() override;

    float Evaluate(float time);
    // A fresh copy on every read.
    Managed::Ref<System::Array> GetKeys();
    // The sorted index of the new key; -1 (nothing added) when a key has the same time.
    int32_t AddKey(const Keyframe& key) { return AddKey_Internal(key); }
    int32_t AddKey_Internal(const Keyframe& key) { return INTERNAL_CALL_AddKey_Internal(this, key); }
    // IndexOutOfRangeException "GetKey" outside 0 to length - 1.
    Keyframe GetItem(int32_t index) { return GetKey_Internal(index); }
    Keyframe GetKey_Internal(int32_t index);
    int32_t GetLength();

    static int32_t INTERNAL_CALL_AddKey_Internal(AnimationCurve* curve, const Keyframe& key);
    static void INTERNAL_CALL_GetKey_Internal(AnimationCurve* curve, int32_t index, Keyframe& key);
    void Init(System::Array* keys);
    void Cleanup();

    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}
