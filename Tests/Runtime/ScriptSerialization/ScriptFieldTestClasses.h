// Managed classes the script-field tests and benchmarks run against: the engine assembly's
// wrapper classes that the scripting API does not declare yet (its value types, attributes,
// callback interface, Gradient and RectOffset are the real ones), and a game assembly with
// one class per field category.
#pragma once

#include <cstdint>
#include <cstring>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/ScriptSerialization/RectOffset.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

// Values stored and read back are compared bit for bit (the value types' own equality is tolerant).
template<class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The engine records behind the scripting API's handle objects.
inline ::Gradient& GradientRecord(VornaEngine::Gradient& gradient)
{
    return *static_cast<::Gradient*>(gradient.GetNativePtr());
}
inline ::RectOffset& RectOffsetRecord(VornaEngine::RectOffset& offset)
{
    return *static_cast<::RectOffset*>(offset.GetNativePtr());
}
inline ::AnimationCurve& CurveRecord(VornaEngine::AnimationCurve& curve)
{
    return *static_cast<::AnimationCurve*>(curve.GetNativePtr());
}


namespace ScriptFieldTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

enum class IntEnum : int32_t
{
    kA = 1,
    kB = 7,
};
enum class ByteEnum : uint8_t
{
    kX = 3,
};
enum class ShortEnum : int16_t
{
    kS = 2,
};
}
VORNA_DECLARE_VALUE_TYPE(ScriptFieldTests::IntEnum)
VORNA_DECLARE_VALUE_TYPE(ScriptFieldTests::ByteEnum)
VORNA_DECLARE_VALUE_TYPE(ScriptFieldTests::ShortEnum)

namespace ScriptFieldTests
{
struct Point
{
    float x;
    int32_t y;
};
}
VORNA_DECLARE_VALUE_TYPE(ScriptFieldTests::Point)

namespace ScriptFieldTests
{
struct Point3
{
    float x;
    float y;
    float z;
};
}
VORNA_DECLARE_VALUE_TYPE(ScriptFieldTests::Point3)

namespace ScriptFieldTests
{
// A serializable nested class with callbacks of its own.
class Leaf : public System::Object
{
    VORNA_CLASS(Leaf, System::Object)
public:
    void Construct() { m_Value = 5; }
    void OnBeforeSerialize() { ++s_Before; }
    void OnAfterDeserialize() { ++s_After; }
    int32_t m_Value;
    Managed::Ref<System::String> m_Label;
    Managed::Ref<VornaEngine::Texture2D> m_Texture;
    static inline int s_Before = 0;
    static inline int s_After = 0;
};

// One field of every category, in this order.
class AllFields : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AllFields, VornaEngine::GameBehaviour)
public:
    void OnBeforeSerialize() { ++s_Before; }
    void OnAfterDeserialize()
    {
        ++s_After;
        s_LastFieldSetWhenAfterRan = m_Textures.Get() != nullptr;
    }
    static inline bool s_LastFieldSetWhenAfterRan = false;

    bool m_Bool;
    uint8_t m_Byte;
    int8_t m_SByte;
    int16_t m_Short;
    uint16_t m_UShort;
    char16_t m_Char;
    int32_t m_Int;
    uint32_t m_UInt;
    int64_t m_Long;
    uint64_t m_ULong;
    float m_Float;
    double m_Double;
    Managed::Ref<System::String> m_String;
    VornaEngine::Vector2 m_Vector2;
    VornaEngine::Vector3 m_Vector3;
    VornaEngine::Vector4 m_Vector4;
    VornaEngine::Rect m_Rect;
    VornaEngine::Quaternion m_Quaternion;
    VornaEngine::Matrix4x4 m_Matrix;
    VornaEngine::Bounds m_Bounds;
    VornaEngine::Color m_Color;
    VornaEngine::Color32 m_Color32;
    VornaEngine::LayerMask m_Mask;
    IntEnum m_IntEnum;
    ByteEnum m_ByteEnum;
    Managed::Ref<VornaEngine::AnimationCurve> m_Curve;
    Managed::Ref<VornaEngine::Gradient> m_Gradient;
    Managed::Ref<VornaEngine::RectOffset> m_Offset;
    Managed::Ref<VornaEngine::Texture2D> m_Texture;
    Managed::Ref<System::Array> m_Ints;
    Managed::Ref<System::Collections::Generic::List<float>> m_Floats;
    Managed::Ref<System::Array> m_Strings;
    Managed::Ref<System::Array> m_Bytes;
    Point m_Point;
    Managed::Ref<Leaf> m_Leaf;
    Managed::Ref<System::Array> m_Leaves;
    Managed::Ref<System::Collections::Generic::List<Point>> m_Points;
    Managed::Ref<System::Array> m_Textures;
    static inline int s_Before = 0;
    static inline int s_After = 0;
};

// Field declarations that decide eligibility.
class Eligibility : public System::Object
{
    VORNA_CLASS(Eligibility, System::Object)
public:
    int32_t m_Public;
    int32_t m_Private;
    int32_t m_PrivateSerialized;
    int32_t m_Static;
    int32_t m_ReadOnly;
    int32_t m_NotSerialized;
    int32_t m_Dotted;
    Managed::Ref<Eligibility> m_Self;
    Managed::Ref<System::Object> m_Delegate;
    ShortEnum m_ShortEnum;
    Managed::Ref<System::Array> m_Jagged;
    static inline int32_t s_Static = 0;
};

class PrivateVariables : public System::Object
{
    VORNA_CLASS(PrivateVariables, System::Object)
public:
    int32_t m_Hidden;
};

class Base : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Base, VornaEngine::GameBehaviour)
public:
    int32_t m_BaseValue;
};

class Derived : public Base
{
    VORNA_CLASS(Derived, Base)
public:
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}
    int32_t m_DerivedValue;
};

// A chain of nested classes deeper than the depth limit: the holder's fields sit at even
// depths, the chain's at odd ones.
class ChainHolder;
class Chain : public System::Object
{
    VORNA_CLASS(Chain, System::Object)
public:
    Managed::Ref<ChainHolder> m_Next;
};

class ChainHolder : public System::Object
{
    VORNA_CLASS(ChainHolder, System::Object)
public:
    int32_t m_Level;
    Point m_Point;
    Managed::Ref<System::Array> m_Values;
    Managed::Ref<Chain> m_Chain;
};

// A nested class the runtime cannot create (its factory is removed by the tests).
class Uncreatable : public System::Object
{
    VORNA_CLASS(Uncreatable, System::Object)
public:
    int32_t m_A;
    int32_t m_B;
};

class WithUncreatable : public System::Object
{
    VORNA_CLASS(WithUncreatable, System::Object)
public:
    Managed::Ref<Uncreatable> m_Inner;
    Managed::Ref<System::Array> m_Inners;
    int32_t m_After;
};

// An array of nested classes whose elements store nothing.
class Empty : public System::Object
{
    VORNA_CLASS(Empty, System::Object)
};

class WithEmpties : public System::Object
{
    VORNA_CLASS(WithEmpties, System::Object)
public:
    Managed::Ref<System::Array> m_Empties;
    int32_t m_After;
};

// The same field under two types: a struct with x, y, z, and the engine's Vector3.
class StoredShape : public System::Object
{
    VORNA_CLASS(StoredShape, System::Object)
public:
    int32_t m_Kept;
    Point3 m_Position;
};

class CurrentShape : public System::Object
{
    VORNA_CLASS(CurrentShape, System::Object)
public:
    VornaEngine::Vector3 m_Position;
    int32_t m_Added;
};

// A script with a persistent-listener event field.
class WithEvent : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WithEvent, VornaEngine::GameBehaviour)
public:
    Managed::Ref<VornaEngine::Events::PersistentEvent> m_OnPressed;
    int32_t m_After;
};

// A class under its old field names and the same class after renames that name them as former
// names: a value, a string, a nested class and an array; m_Both is stored under its own and
// its former name.
class BeforeRename : public System::Object
{
    VORNA_CLASS(BeforeRename, System::Object)
public:
    int32_t m_Count;
    Managed::Ref<System::String> m_Title;
    Managed::Ref<Leaf> m_Leaf;
    Managed::Ref<System::Array> m_Values;
    int32_t m_Both;
    int32_t m_Old;
};

class AfterRename : public System::Object
{
    VORNA_CLASS(AfterRename, System::Object)
public:
    int32_t m_Total;
    Managed::Ref<System::String> m_Heading;
    Managed::Ref<Leaf> m_Branch;
    Managed::Ref<System::Array> m_Numbers;
    int32_t m_Both;
};

// An engine-object class whose name is longer than any fixed name buffer would hold.
class LongNamedTexture : public VornaEngine::Object
{
    VORNA_CLASS(LongNamedTexture, VornaEngine::Object)
};
extern const char* const kLongTextureClassName;

class LongHolder : public System::Object
{
    VORNA_CLASS(LongHolder, System::Object)
public:
    Managed::Ref<LongNamedTexture> m_Texture;
    Managed::Ref<System::Array> m_Textures;
};

class GradientHolder : public System::Object
{
    VORNA_CLASS(GradientHolder, System::Object)
public:
    Managed::Ref<VornaEngine::Gradient> m_Gradient;
};

// Twenty fields with arrays, for the benchmarks.
class Twenty : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Twenty, VornaEngine::GameBehaviour)
public:
    int32_t m_I0, m_I1, m_I2, m_I3;
    float m_F0, m_F1, m_F2, m_F3;
    bool m_B0, m_B1;
    VornaEngine::Vector3 m_V0, m_V1;
    VornaEngine::Quaternion m_Q;
    VornaEngine::Color m_C;
    Managed::Ref<System::Array> m_A0;
    Managed::Ref<System::Array> m_A1;
    Managed::Ref<System::Array> m_A2;
    Managed::Ref<System::Collections::Generic::List<int32_t>> m_L0;
    Managed::Ref<System::Array> m_Points;
    Managed::Ref<VornaEngine::AnimationCurve> m_Curve;
};
}
