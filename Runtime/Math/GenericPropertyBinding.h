// An animation binding for up to 16 named float properties of a component, each reached
// through a registered getter and setter.
#pragma once

#include "Runtime/Math/AnimationBinding.h"

class GenericPropertyBinding : public FloatAnimationBinding
{
public:
    using Getter = float (*)(Object* target, const BoundCurve& bound);
    using Setter = void (*)(Object* target, const BoundCurve& bound, float value);

    enum { kMaxProperties = 16 };

    // Appends a property; false (after an error) when all places are taken.
    bool AddProperty(const char* name, int32_t typeCode, Getter getter, Setter setter);
    int GetPropertyCount() const { return m_Count; }

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // True when the CRC-32 of the name is registered and the curve is not a reference curve;
    // the key's attribute becomes that hash.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // The property's type code, with its index in the bound curve's targetPtr; kUnboundValue when
    // no hash matches or the key is a reference key.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;

private:
    int FindProperty(uint32_t hash) const;
    // The property index kept in a bound curve, or −1.
    int BoundIndex(const BoundCurve& bound) const;

    uint32_t m_NameHashes[kMaxProperties] = {};
    Getter m_Getters[kMaxProperties] = {};
    Setter m_Setters[kMaxProperties] = {};
    int32_t m_TypeCodes[kMaxProperties] = {};
    int m_Count = 0;
};

// CRC-32 (reflected IEEE 802.3) of a property name.
uint32_t ComputePropertyNameHash(const char* name, size_t length);
