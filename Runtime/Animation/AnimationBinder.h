// Binds the distinct curves of a legacy Animation's clips to the hierarchy below its
// transform: transform channels, game object active flags, fields found in the type tree of
// a game object or transform, material properties of renderers, and everything else through
// the process-wide binding cache. Also writes one blended float value through a bound record.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class CurveIDLookup;
class Object;
class Transform;

// The legacy component's bound curve: the target's instance ID tells a destroyed target
// from a live one, and bit i of the state mask says active state i animates the curve.
struct LegacyBoundCurve : BoundCurve
{
    int32_t targetInstanceID = 0;
    uint32_t stateMask = 0;
};

namespace AnimationBinder
{
enum : uint32_t
{
    kAffectsPosition = 1,
    kAffectsRotation = 2,
    kAffectsScale = 8,
};

// Slot k of boundCurves binds the key of index k (unbound keys keep their slot with kind 0);
// affected receives the topmost animated transform of every animated branch.
void BindCurves(const CurveIDLookup& lookup, Transform& root, dynamic_array<LegacyBoundCurve>& boundCurves,
                dynamic_array<Transform*>& affected, uint32_t& affectedMask);

// Classes 1 (game object), 4 (transform) and 21 (a renderer's materials; outPtr then holds
// the material index and outType the packed property word).
bool CalculateTargetPtr(int32_t classID, Object& target, core::string_view attribute, void*& outPtr, int32_t& outType);

// Writes one value of kind 5 or above that is no object reference; false when nothing was written.
bool SetFloatValue(const BoundCurve& bound, float value);

// How a renderer writes an animated material property: the packed word names kind,
// property and component. False (nothing written) when the material index is not below the
// renderer's material count or there is no material. Installed by the renderer module;
// without it material curves write nothing.
using MaterialPropertyWriter = bool (*)(Object& renderer, int32_t materialIndex, int32_t packedProperty, float value);
void SetMaterialPropertyWriter(MaterialPropertyWriter writer);
} // namespace AnimationBinder
