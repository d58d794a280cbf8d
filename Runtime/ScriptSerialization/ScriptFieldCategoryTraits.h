// Per category: the engine type a value is transferred as, how the managed slot holds it,
// and the node flags and alignment it gets. Included by the handler bodies only.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/ScriptSerialization/GUIStyleData.h"
#include "Runtime/ScriptSerialization/RectOffset.h"
#include "Runtime/ScriptSerialization/ScriptFieldValueTypes.h"
#include "Runtime/ScriptSerialization/SerializationCommand.h"
#include "Runtime/Utilities/EngineString.h"

// How the managed side holds a value of the category.
enum class ScriptValueShape
{
    // The managed memory is the engine value, byte for byte.
    kPlain,
    kString,
    // A managed object whose first field points to the engine record it owns.
    kWrapper,
    kReference,
};

template<ScriptFieldCategory C>
struct ScriptFieldTraits;

#define SCRIPT_FIELD_TRAITS(Category, NativeType, Shape, NodeFlags, Small)      \
    template<>                                                                  \
    struct ScriptFieldTraits<Category>                                          \
    {                                                                           \
        using Native = NativeType;                                              \
        static constexpr ScriptValueShape kShape = ScriptValueShape::Shape;     \
        static constexpr uint32_t kNodeFlags = NodeFlags;                       \
        static constexpr bool kAlignAfter = Small;                              \
    };

SCRIPT_FIELD_TRAITS(kScriptFieldUInt8, uint8_t, kPlain, 0, true)
SCRIPT_FIELD_TRAITS(kScriptFieldSInt8, int8_t, kPlain, 0, true)
SCRIPT_FIELD_TRAITS(kScriptFieldSInt16, int16_t, kPlain, 0, true)
SCRIPT_FIELD_TRAITS(kScriptFieldUInt16, uint16_t, kPlain, 0, true)
SCRIPT_FIELD_TRAITS(kScriptFieldSInt32, int32_t, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldUInt32, uint32_t, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldSInt64, int64_t, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldUInt64, uint64_t, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldFloat, float, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldDouble, double, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldString, core::string, kString, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldVector3, Vector3f, kPlain, kScriptFieldVectorNodeMetaFlag, false)
SCRIPT_FIELD_TRAITS(kScriptFieldVector2, Vector2f, kPlain, kScriptFieldVectorNodeMetaFlag, false)
SCRIPT_FIELD_TRAITS(kScriptFieldVector4, Vector4f, kPlain, kScriptFieldVectorNodeMetaFlag, false)
SCRIPT_FIELD_TRAITS(kScriptFieldRect, Rectf, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldQuaternion, Quaternionf, kPlain, kScriptFieldVectorNodeMetaFlag, false)
SCRIPT_FIELD_TRAITS(kScriptFieldMatrix4x4, Matrix4x4f, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldBounds, AABB, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldColor, ColorRGBAf, kPlain, kScriptFieldVectorNodeMetaFlag, false)
SCRIPT_FIELD_TRAITS(kScriptFieldColor32, ColorRGBA32, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldLayerMask, ScriptLayerMask, kPlain, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldAnimationCurve, AnimationCurve, kWrapper, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldGradient, Gradient, kWrapper, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldRectOffset, RectOffset, kWrapper, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldGUIStyle, GUIStyleData, kWrapper, 0, false)
SCRIPT_FIELD_TRAITS(kScriptFieldObjectReference, PPtr<Object>, kReference, 0, false)
#undef SCRIPT_FIELD_TRAITS

// Plain values whose engine form is a run of same-width numbers in stream order, so arrays
// of them move as one block (the matrix is stored row by row and is not one of them).
template<ScriptFieldCategory C>
constexpr bool kScriptFieldBulk = ScriptFieldTraits<C>::kShape == ScriptValueShape::kPlain && C != kScriptFieldMatrix4x4;

// The width of the numbers a bulk value is made of (what a swapped read reverses).
template<ScriptFieldCategory C>
constexpr uint32_t kScriptFieldComponentSize = (C == kScriptFieldSInt64 || C == kScriptFieldUInt64 || C == kScriptFieldDouble) ? 8
                                               : (C == kScriptFieldUInt8 || C == kScriptFieldSInt8)                               ? 1
                                               : (C == kScriptFieldSInt16 || C == kScriptFieldUInt16)                             ? 2
                                                                                                                                  : 4;

static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16 && sizeof(Rectf) == 16 &&
                  sizeof(Quaternionf) == 16 && sizeof(Matrix4x4f) == 64 && sizeof(AABB) == 24 && sizeof(ColorRGBAf) == 16,
              "engine value types have the managed layout");
