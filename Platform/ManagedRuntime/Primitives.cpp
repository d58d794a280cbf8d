// The core library's primitive value types and System.Void.
#include "Platform/ManagedRuntime/ClassBuilder.h"

using namespace Managed;

#define VORNA_PRIMITIVE(Type, Name)                                                                                  \
    VORNA_VALUE_TYPE_BEGIN(Type, "System", Name, Managed::CoreLibrary, kClassPublic | kClassSerializable | kClassPrimitive) \
    VORNA_CLASS_END

// The C++ type selects the class, so uint16_t and char16_t, distinct types of equal size, map to
// UInt16 and Char.
VORNA_PRIMITIVE(bool, "Boolean")
VORNA_PRIMITIVE(int8_t, "SByte")
VORNA_PRIMITIVE(uint8_t, "Byte")
VORNA_PRIMITIVE(int16_t, "Int16")
VORNA_PRIMITIVE(uint16_t, "UInt16")
VORNA_PRIMITIVE(char16_t, "Char")
VORNA_PRIMITIVE(int32_t, "Int32")
VORNA_PRIMITIVE(uint32_t, "UInt32")
VORNA_PRIMITIVE(int64_t, "Int64")
VORNA_PRIMITIVE(uint64_t, "UInt64")
VORNA_PRIMITIVE(float, "Single")
VORNA_PRIMITIVE(double, "Double")
VORNA_PRIMITIVE(void*, "IntPtr")
#undef VORNA_PRIMITIVE

static const ClassRegistrar s_VoidRegistrar(&ClassOf<void>::Get);
// void has no size or values, and its class carries neither the serializable nor the primitive
// flag the types above have.
Class& Managed::ClassOf<void>::Get() noexcept
{
    // Built once on the first call and never deleted, so its address stays valid and can identify
    // the class.
    static Class& s_Class = *new Class("System", "Void", kClassPublic | kClassValueType | kClassSealed, [](Class& klass) {
        klass.m_Assembly = &CoreLibrary();
        klass.m_Parent = &System::ValueType::StaticClass();
    });
    return s_Class;
}
