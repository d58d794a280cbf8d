/*
 * Describes the test classes to the managed runtime: each block names a class, its assembly and
 * flags, then lists its fields and, where it has them, its constructor, attributes and callback
 * methods. A field counts as private unless marked Public, and one held in C++ as a plain
 * System::Array gets its element class through Type. The fields are listed in stream order, and
 * tests with expected references or bytes depend on that order, so a new or moved field changes
 * what they see. Field names matter as well, since the rename classes are matched by them.
 */
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"

using namespace Managed;

// The script manager of the test environment lists its assemblies by file name, so this name must
// stay equal to the entry there.
VORNA_ASSEMBLY(ScriptFieldTests::TestAssembly, "ScriptFieldTests.dll")

#define ENUM_TYPE(Type, Name)                                                                                   \
    VORNA_VALUE_TYPE_BEGIN(ScriptFieldTests::Type, "ScriptFieldTests", Name, ScriptFieldTests::TestAssembly, kClassPublic) \
    VORNA_CLASS_END
ENUM_TYPE(IntEnum, "IntEnum")
ENUM_TYPE(ByteEnum, "ByteEnum")
ENUM_TYPE(ShortEnum, "ShortEnum")
#undef ENUM_TYPE

VORNA_VALUE_TYPE_BEGIN(ScriptFieldTests::Point, "ScriptFieldTests", "Point", ScriptFieldTests::TestAssembly,
                       kClassPublic | kClassSerializable)
    VORNA_FIELD(x).Public();
    // x is a float and y an int32, equal in size but not in type, so a mix-up of the two shows as
    // wrong bits and not as a shift.
    VORNA_FIELD(y).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ScriptFieldTests::Point3, "ScriptFieldTests", "Point3", ScriptFieldTests::TestAssembly,
                       kClassPublic | kClassSerializable)
    VORNA_FIELD(x).Public();
    // Three floats in the order x, y, z, the same field names as the engine's Vector3, which
    // CurrentShape uses for the field of the same name.
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
VORNA_CLASS_END

namespace ScriptFieldTests
{
// The name has 134 characters, more than a 128-byte buffer holds even before the terminator. The
// header's extern declaration gives this const pointer external linkage, so other test files can
// use it.
const char* const kLongTextureClassName =
    "TextureWithAVeryLongNameThatGoesOnAndOnWellBeyondOneHundredAndTwentyCharactersSoThatNoFixedBufferOfOneHundredTwentyEightBytesCanHoldIt";

VORNA_CLASS_BEGIN(StoredShape, "ScriptFieldTests", "StoredShape", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Kept).Public();
    // Here the position follows a 4-byte integer, while CurrentShape lists it first. The two
    // classes therefore agree on m_Position by name but not by place, and m_Kept has no
    // counterpart there.
    VORNA_FIELD(m_Position).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(CurrentShape, "ScriptFieldTests", "CurrentShape", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Position).Public();
    // StoredShape has no such field, so data stored from that class holds no value for it.
    VORNA_FIELD(m_Added).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WithEvent, "ScriptFieldTests", "WithEvent", TestAssembly, kClassPublic)
    VORNA_FIELD(m_OnPressed).Public();
    // Follows the event, so it reads back correctly only if exactly the event's bytes were
    // consumed before it.
    VORNA_FIELD(m_After).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BeforeRename, "ScriptFieldTests", "BeforeRename", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Count).Public();
    VORNA_FIELD(m_Title).Public();
    VORNA_FIELD(m_Leaf).Public();
    // The C++ member is a bare System::Array and says nothing about its elements; Type supplies
    // int32. Arrays that tests assign to the field have to be of that class.
    VORNA_FIELD(m_Values).Public().Type(ClassOf<int32_t>::Get().GetArrayClass());
    VORNA_FIELD(m_Both).Public();
    VORNA_FIELD(m_Old).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AfterRename, "ScriptFieldTests", "AfterRename", TestAssembly, kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    // Two former names on one field. No class here has m_Gone, so a lookup has to go on to the
    // second name to find the m_Count of BeforeRename.
    VORNA_FIELD(m_Total).Public().Attribute<FormerlySerializedAsAttribute>("m_Gone").Attribute<FormerlySerializedAsAttribute>("m_Count");
    VORNA_FIELD(m_Heading).Public().Attribute<FormerlySerializedAsAttribute>("m_Title");
    VORNA_FIELD(m_Branch).Public().Attribute<FormerlySerializedAsAttribute>("m_Leaf");
    VORNA_FIELD(m_Numbers).Public().Type(ClassOf<int32_t>::Get().GetArrayClass()).Attribute<FormerlySerializedAsAttribute>("m_Values");
    // BeforeRename has both m_Both and m_Old, each an int32, so the stored data offers two
    // candidates for this one field: its current name and its former one.
    VORNA_FIELD(m_Both).Public().Attribute<FormerlySerializedAsAttribute>("m_Old");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(LongNamedTexture, "ScriptFieldTests", kLongTextureClassName, TestAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(LongHolder, "ScriptFieldTests", "LongHolder", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Texture).Public();
    // The long class name is reached in two ways, through the direct reference above and as the
    // element class of this array.
    VORNA_FIELD(m_Textures).Public().Type(LongNamedTexture::StaticClass().GetArrayClass());
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Leaf, "ScriptFieldTests", "Leaf", TestAssembly, kClassPublic | kClassSerializable)
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    VORNA_FIELD(m_Value).Public();
    VORNA_FIELD(m_Label).Public();
    VORNA_FIELD(m_Texture).Public();
    // Construct sets m_Value to 5, which lets a test tell a constructed Leaf from zeroed memory.
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AllFields, "ScriptFieldTests", "AllFields", TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    // The order follows the declarations in the header. For references it gives m_Texture, then
    // m_Leaf, m_Leaves and m_Textures, the sequence the remap tests expect.
    VORNA_FIELD(m_Bool).Public();
    VORNA_FIELD(m_Byte).Public();
    VORNA_FIELD(m_SByte).Public();
    VORNA_FIELD(m_Short).Public();
    VORNA_FIELD(m_UShort).Public();
    VORNA_FIELD(m_Char).Public();
    VORNA_FIELD(m_Int).Public();
    VORNA_FIELD(m_UInt).Public();
    VORNA_FIELD(m_Long).Public();
    VORNA_FIELD(m_ULong).Public();
    VORNA_FIELD(m_Float).Public();
    VORNA_FIELD(m_Double).Public();
    VORNA_FIELD(m_String).Public();
    VORNA_FIELD(m_Vector2).Public();
    VORNA_FIELD(m_Vector3).Public();
    VORNA_FIELD(m_Vector4).Public();
    VORNA_FIELD(m_Rect).Public();
    VORNA_FIELD(m_Quaternion).Public();
    VORNA_FIELD(m_Matrix).Public();
    VORNA_FIELD(m_Bounds).Public();
    VORNA_FIELD(m_Color).Public();
    VORNA_FIELD(m_Color32).Public();
    VORNA_FIELD(m_Mask).Public();
    VORNA_FIELD(m_IntEnum).Public();
    VORNA_FIELD(m_ByteEnum).Public();
    VORNA_FIELD(m_Curve).Public();
    VORNA_FIELD(m_Gradient).Public();
    VORNA_FIELD(m_Offset).Public();
    VORNA_FIELD(m_Texture).Public();
    VORNA_FIELD(m_Ints).Public().Type(ClassOf<int32_t>::Get().GetArrayClass());
    // No Type is needed: the List template argument already names the element type, unlike the
    // bare arrays around it.
    VORNA_FIELD(m_Floats).Public();
    VORNA_FIELD(m_Strings).Public().Type(System::String::StaticClass().GetArrayClass());
    VORNA_FIELD(m_Bytes).Public().Type(ClassOf<uint8_t>::Get().GetArrayClass());
    VORNA_FIELD(m_Point).Public();
    VORNA_FIELD(m_Leaf).Public();
    VORNA_FIELD(m_Leaves).Public().Type(Leaf::StaticClass().GetArrayClass());
    VORNA_FIELD(m_Points).Public();
    // Keep this field last. OnAfterDeserialize checks whether it is set to tell if the callback
    // ran after the whole object was filled, and a field placed after it would go unnoticed.
    VORNA_FIELD(m_Textures).Public().Type(VornaEngine::Texture2D::StaticClass().GetArrayClass());
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Eligibility, "ScriptFieldTests", "Eligibility", TestAssembly, kClassPublic | kClassSerializable)
    VORNA_FIELD(m_Public).Public();
    // Private with no attribute; the next field differs from it only by SerializeField, so the
    // pair isolates the effect of that attribute.
    VORNA_FIELD(m_Private);
    VORNA_FIELD(m_PrivateSerialized).Attribute<VornaEngine::SerializeField>();
    // Registers the address of s_Static under the name m_Static. The instance member of that name
    // is not itself registered.
    c.Static("m_Static", &Eligibility::s_Static).Public();
    VORNA_FIELD(m_ReadOnly).Public().Flags(0x20);
    VORNA_FIELD(m_NotSerialized).Public().Flags(kFieldNotSerialized);
    // The registered name contains a dot, which a C++ identifier cannot, so it is given separately
    // from the member.
    VORNA_NAMED_FIELD("m.Dotted", m_Dotted).Public();
    // The field has the type of its own class, so following it by type alone would never end.
    VORNA_FIELD(m_Self).Public();
    // Held in C++ as a plain Object; only the registered type makes it a delegate field.
    VORNA_FIELD(m_Delegate).Public().Type(System::MulticastDelegate::StaticClass());
    VORNA_FIELD(m_ShortEnum).Public();
    // GetArrayClass is applied twice, which gives an array whose elements are int32 arrays.
    VORNA_FIELD(m_Jagged).Public().Type(ClassOf<int32_t>::Get().GetArrayClass().GetArrayClass());
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PrivateVariables, "ScriptFieldTests", "PrivateVariables", TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::SerializePrivateVariables>();
    // Private and without an attribute of its own; SerializePrivateVariables sits on the class
    // instead.
    VORNA_FIELD(m_Hidden);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Base, "ScriptFieldTests", "Base", TestAssembly, kClassPublic)
    VORNA_FIELD(m_BaseValue).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Derived, "ScriptFieldTests", "Derived", TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    // Only the field Derived adds is listed, as m_BaseValue belongs to the registration of Base.
    // The callback interface is likewise on Derived alone.
    VORNA_FIELD(m_DerivedValue).Public();
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Chain, "ScriptFieldTests", "Chain", TestAssembly, kClassPublic | kClassSerializable)
    VORNA_FIELD(m_Next).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ChainHolder, "ScriptFieldTests", "ChainHolder", TestAssembly, kClassPublic | kClassSerializable)
    VORNA_FIELD(m_Level).Public();
    VORNA_FIELD(m_Point).Public();
    VORNA_FIELD(m_Values).Public().Type(ClassOf<int32_t>::Get().GetArrayClass());
    // Closes the loop with Chain::m_Next: a holder at depth 0 leads to a chain at 1, the next
    // holder at 2 and so on, without an end in the types themselves.
    VORNA_FIELD(m_Chain).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Uncreatable, "ScriptFieldTests", "Uncreatable", TestAssembly, kClassPublic | kClassSerializable)
    VORNA_FIELD(m_A).Public();
    VORNA_FIELD(m_B).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WithUncreatable, "ScriptFieldTests", "WithUncreatable", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Inner).Public();
    VORNA_FIELD(m_Inners).Public().Type(Uncreatable::StaticClass().GetArrayClass());
    // An Uncreatable has two int32 fields, 8 bytes. This value after them comes out right only if
    // the bytes of each stored inner object are passed over, whether or not the object could be
    // created.
    VORNA_FIELD(m_After).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Empty, "ScriptFieldTests", "Empty", TestAssembly, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WithEmpties, "ScriptFieldTests", "WithEmpties", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Empties).Public().Type(Empty::StaticClass().GetArrayClass());
    // The elements of m_Empties have no fields, so the array's length cannot be worked out from
    // its element bytes. This value shows whether reading went on at the right place.
    VORNA_FIELD(m_After).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GradientHolder, "ScriptFieldTests", "GradientHolder", TestAssembly, kClassPublic)
    VORNA_FIELD(m_Gradient).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Twenty, "ScriptFieldTests", "Twenty", TestAssembly, kClassPublic)
    VORNA_FIELD(m_I0).Public();
    VORNA_FIELD(m_I1).Public();
    VORNA_FIELD(m_I2).Public();
    VORNA_FIELD(m_I3).Public();
    VORNA_FIELD(m_F0).Public();
    VORNA_FIELD(m_F1).Public();
    VORNA_FIELD(m_F2).Public();
    VORNA_FIELD(m_F3).Public();
    VORNA_FIELD(m_B0).Public();
    VORNA_FIELD(m_B1).Public();
    VORNA_FIELD(m_V0).Public();
    VORNA_FIELD(m_V1).Public();
    VORNA_FIELD(m_Q).Public();
    VORNA_FIELD(m_C).Public();
    // Fourteen inline values come before this line; the six fields from here on are references:
    // three arrays, a list, an array of structs and a curve.
    VORNA_FIELD(m_A0).Public().Type(ClassOf<float>::Get().GetArrayClass());
    VORNA_FIELD(m_A1).Public().Type(ClassOf<VornaEngine::Vector3>::Get().GetArrayClass());
    VORNA_FIELD(m_A2).Public().Type(ClassOf<uint8_t>::Get().GetArrayClass());
    VORNA_FIELD(m_L0).Public();
    VORNA_FIELD(m_Points).Public().Type(ClassOf<Point>::Get().GetArrayClass());
    VORNA_FIELD(m_Curve).Public();
VORNA_CLASS_END
}
