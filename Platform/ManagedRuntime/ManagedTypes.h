// The managed class of a C++ type: ClassOf<T>::Get(). Managed classes answer with their
// StaticClass; value types and enums declare a specialization with
// VORNA_DECLARE_VALUE_TYPE next to their definition; the primitives are the core
// library's.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace Managed
{
template<class T>
struct ClassOf
{
    static const Class& Get() noexcept { return T::StaticClass(); }
};

#define VORNA_DECLARE_VALUE_TYPE(Type)                 \
    template<>                                         \
    struct Managed::ClassOf<Type>                      \
    {                                                  \
        static ::Managed::Class& Get() noexcept;       \
    };

#define VORNA_MANAGED_PRIMITIVE(Type) \
    template<>                        \
    struct ClassOf<Type>              \
    {                                 \
        static Class& Get() noexcept; \
    };
VORNA_MANAGED_PRIMITIVE(void)
VORNA_MANAGED_PRIMITIVE(bool)
VORNA_MANAGED_PRIMITIVE(int8_t)
VORNA_MANAGED_PRIMITIVE(uint8_t)
VORNA_MANAGED_PRIMITIVE(int16_t)
VORNA_MANAGED_PRIMITIVE(uint16_t)
VORNA_MANAGED_PRIMITIVE(char16_t)
VORNA_MANAGED_PRIMITIVE(int32_t)
VORNA_MANAGED_PRIMITIVE(uint32_t)
VORNA_MANAGED_PRIMITIVE(int64_t)
VORNA_MANAGED_PRIMITIVE(uint64_t)
VORNA_MANAGED_PRIMITIVE(float)
VORNA_MANAGED_PRIMITIVE(double)
VORNA_MANAGED_PRIMITIVE(void*)
#undef VORNA_MANAGED_PRIMITIVE

template<class T>
struct ClassOf<Ref<T>> : ClassOf<T>
{
};
}
