// The animation system's binding interface, through which modules make their own properties
// animatable: the key of one animated value (GenericBinding), its resolved form (BoundCurve)
// and the handler interface (IAnimationBinding). Engine objects are only referred to here.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class Object;

// Result codes of binding a value.
enum : int32_t
{
    kUnboundValue = -1,
    kBoundValueBool = 100001,
    kBoundValueFloat = 100002,
};

struct GenericBinding
{
    uint32_t path = 0;      // CRC-32 of the transform path from the animated root; 0 = the root
    uint32_t attribute = 0; // CRC-32 of the property path, or whatever the owning handler writes
    int32_t script = 0;     // instance ID of the script of a script component, 0 when none
    uint16_t classID = 0;
    uint8_t customType = 0; // index of the handler that owns the key, 0 = none
    uint8_t isPPtrCurve = 0;
};

// Value kinds of a bound curve (BoundCurve::targetType); a handler-bound value holds the
// handler's index instead.
enum : int32_t
{
    kUnboundType = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindTransformEuler = 4,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindGameObjectActive = 7,
    kBindMaterialPPtr = 8,
    kBindPPtr = 9,
    kBindMaterialFloat = 10,
    kBindMaterialVector = 11,
    kBindMaterialScaleAndOffset = 12,
};

class IAnimationBinding;

struct BoundCurve
{
    void* targetPtr = nullptr; // the animated field, or a word of the handler's choice
    int32_t targetType = 0;
    IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;

    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    // True when the handler recognises the attribute; sets at least the key's attribute.
    virtual bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const = 0;
    // A result code (kBoundValue…, a ClassID for references) after filling outBound, or kUnboundValue.
    virtual int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const = 0;
    virtual core::string DescribeAttribute(const GenericBinding&) const { return core::string(); }
    virtual core::string DescribeProperty(const GenericBinding&) const { return core::string(); }
};

// A handler of float values only: reference curves neither read nor write anything.
class FloatAnimationBinding : public IAnimationBinding
{
public:
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
};
