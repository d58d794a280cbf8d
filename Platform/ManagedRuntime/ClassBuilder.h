// Registration of managed classes: one block next to the class.
//
//   class Rider : public VornaEngine::Object          // Rider.h
//   {
//       VORNA_CLASS(Rider, VornaEngine::Object)
//   public:
//       void Update();
//       float m_Speed;
//       Managed::Ref<Rider> m_Rival;
//   };
//
//   VORNA_CLASS_BEGIN(Rider, "Game", "Rider", GameAssembly, Managed::kClassSerializable)  // Rider.cpp
//       VORNA_FIELD(m_Speed).Public();
//       VORNA_FIELD(m_Rival).Attribute<FormerlySerializedAsAttribute>("rival");
//       VORNA_METHOD(Update);
//   VORNA_CLASS_END
//
// The block runs once, before main, and enters the class into its assembly. Class
// records live for the whole process (never destroyed, also not at exit). Value
// types and enums use VORNA_DECLARE_VALUE_TYPE in their header and
// VORNA_VALUE_TYPE_BEGIN ... VORNA_CLASS_END next to them.
#pragma once

#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
// The declaration is enough for kIsArrayView: std::is_base_of needs only the derived type to be
// complete, not the base.
class Array;
}

namespace Managed
{
// The reference has to go first: const int32_t& becomes const int32_t and then int32_t. In the
// other order the const would stay, because a reference itself has no qualifiers to remove.
template<class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// True for a raw pointer to System::Object or to a class derived from it, with const ignored at
// both levels: const Rider* const& counts as well as Rider*. A Ref is not a pointer and gives
// false, so callers test IsRef separately.
template<class T>
constexpr bool kIsObjectPointer =
    std::is_pointer_v<Plain<T>> && std::is_base_of_v<System::Object, std::remove_cv_t<std::remove_pointer_t<Plain<T>>>>;

// A typed view of a managed array (a float[] parameter, say): a name for the signature over an
// object whose C++ type is System::Array itself, so it is never cast as a derived object.
template<class T>
constexpr bool kIsArrayView = std::is_pointer_v<Plain<T>> && std::is_base_of_v<System::Array, std::remove_cv_t<std::remove_pointer_t<Plain<T>>>> &&
                              !std::is_same_v<System::Array, std::remove_cv_t<std::remove_pointer_t<Plain<T>>>>;

// The managed class of a parameter, field or result type.
template<class T>
const Class& TypeClass()
{
    using D = Plain<T>;
    // A handle and a raw pointer stand for the class they refer to: Ref<Rider>, Rider* and const
    // Rider* all give the class of Rider. Everything else, such as int32_t, void or an enum, is
    // looked up as it stands.
    if constexpr (IsRef<D>::value)
        return ClassOf<typename IsRef<D>::Element>::Get();
    else if constexpr (kIsObjectPointer<D>)
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<D>>>::Get();
    else
        return ClassOf<D>::Get();
}

// Field and method records keep the address of this function instead of a class. Taking the
// address does not fetch the class, so a class can have a field of its own type, like m_Rival in
// the example above, while its own record is still being made.
template<class T>
const Class& TypeClassGetter() noexcept
{
    return TypeClass<T>();
}

// One argument from the invoker's address array.
template<class A>
decltype(auto) ArgumentFrom(void* address)
{
    using D = Plain<A>;
    // A by-reference reference parameter: the address of the caller's slot, written through the Ref.
    if constexpr (IsRef<D>::value && std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
        return *static_cast<D*>(address);
    else if constexpr (IsRef<D>::value)
        return D(static_cast<typename IsRef<D>::Element*>(static_cast<System::Object*>(address)));
    else if constexpr (kIsObjectPointer<D> && kIsArrayView<D>)
        return reinterpret_cast<D>(address);
    else if constexpr (kIsObjectPointer<D>)
        return static_cast<D>(static_cast<System::Object*>(address));
    else
        return *static_cast<D*>(address);
}

// Turns a C++ result into the single object pointer an invoker returns. Object pointers pass
// through with const removed, and plain values are boxed: a bool result comes back as a box that
// the caller must unbox, as EnumeratorMoveNext does.
template<class R>
System::Object* ResultToObject(R&& result)
{
    using D = Plain<R>;
    // Owning handles (Ref, Enumerator) hand their count over: the result floats.
    if constexpr (requires(D& owner) { owner.Detach(); })
    {
        // The forward matters because an Enumerator can be moved but not copied. The local owns
        // the reference until Detach empties it, so its destructor at the end of this scope
        // releases nothing.
        D copy = std::forward<R>(result);
        return AsObject(copy.Detach());
    }
    else if constexpr (kIsObjectPointer<D>)
        return const_cast<System::Object*>(static_cast<const System::Object*>(result));
    else
        return BoxValue(ClassOf<D>::Get(), &result);
}

// Base of the thunks and of AbstractSignature, so methods with and without a body describe their
// types in the same way.
template<class R, class... A>
struct SignatureOf
{
    static void Fill(Method& method)
    {
        method.m_ReturnGetter = &TypeClassGetter<R>;
        method.m_ParameterGetters = {&TypeClassGetter<A>...};
        // One bit per parameter, lowest bit first, set for a non-const lvalue reference. For
        // (int32_t, Ref<Rider>&, const float&) only the second qualifies and the mask becomes 2.
        // The comma fold runs left to right, which keeps the bit in step with the parameter. After
        // 32 parameters the bit has been shifted out to zero, so later ones are not marked.
        uint32_t bit = 1;
        ((method.m_ByRefMask |= (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> ? bit : 0u),
          bit <<= 1),
         ...);
    }
};

// The target of an instance method: the object, or for a value type the value's address.
template<class C>
C* TargetAs(System::Object* target)
{
    // For a value type the pointer only carries an address, so it is reinterpreted without
    // adjustment. It must already point at the value: given the box itself, the method would read
    // the object header as its data.
    if constexpr (std::is_base_of_v<System::Object, C>)
        return static_cast<C*>(target);
    else
        return reinterpret_cast<C*>(target);
}

// Only declared, so that the specialisations below can take the type of F apart into class, result
// and parameters. A function type that none of them matches, such as a volatile member, fails to
// compile here instead of getting a wrong invoker.
template<auto F, class Sig = decltype(F)>
struct Thunk;

#define VORNA_MEMBER_THUNK(Qualifiers)                                                                              \
    template<auto F, class C, class R, class... A>                                                                  \
    struct Thunk<F, R (C::*)(A...) Qualifiers> : SignatureOf<R, A...>                                               \
    {                                                                                                               \
        static constexpr bool kStatic = false;                                                                      \
        static System::Object* Invoke(System::Object* target, void** args)                                          \
        {                                                                                                           \
            return Call(TargetAs<C>(target), args, std::index_sequence_for<A...>{});                            \
        }                                                                                                           \
        template<size_t... I>                                                                                       \
        static System::Object* Call(C* self, [[maybe_unused]] void** args, std::index_sequence<I...>)               \
        {                                                                                                           \
            if constexpr (std::is_void_v<R>)                                                                        \
            {                                                                                                       \
                (self->*F)(ArgumentFrom<A>(args[I])...);                                                            \
                return nullptr;                                                                                     \
            }                                                                                                       \
            else                                                                                                    \
                return ResultToObject((self->*F)(ArgumentFrom<A>(args[I])...));                                     \
        }                                                                                                           \
    };
// const and noexcept are part of a member pointer's type, so each combination needs a
// specialisation of its own.
VORNA_MEMBER_THUNK()
VORNA_MEMBER_THUNK(const)
VORNA_MEMBER_THUNK(noexcept)
VORNA_MEMBER_THUNK(const noexcept)
#undef VORNA_MEMBER_THUNK

#define VORNA_STATIC_THUNK(Qualifiers)                                                                              \
    template<auto F, class R, class... A>                                                                           \
    struct Thunk<F, R (*)(A...) Qualifiers> : SignatureOf<R, A...>                                                  \
    {                                                                                                               \
        static constexpr bool kStatic = true;                                                                       \
        static System::Object* Invoke(System::Object*, void** args)                                                 \
        {                                                                                                           \
            return Call(args, std::index_sequence_for<A...>{});                                                     \
        }                                                                                                           \
        template<size_t... I>                                                                                       \
        static System::Object* Call([[maybe_unused]] void** args, std::index_sequence<I...>)                        \
        {                                                                                                           \
            if constexpr (std::is_void_v<R>)                                                                        \
            {                                                                                                       \
                F(ArgumentFrom<A>(args[I])...);                                                                     \
                return nullptr;                                                                                     \
            }                                                                                                       \
            else                                                                                                    \
                return ResultToObject(F(ArgumentFrom<A>(args[I])...));                                              \
        }                                                                                                           \
    };
VORNA_STATIC_THUNK()
VORNA_STATIC_THUNK(noexcept)
#undef VORNA_STATIC_THUNK

template<class Sig>
struct AbstractSignature;
// Takes a plain function type such as bool(), since an abstract managed method has no C++ member
// to point to. It inherits Fill and has no Invoke.
template<class R, class... A>
struct AbstractSignature<R(A...)> : SignatureOf<R, A...>
{
};

// The kind records which member holds the value, so a reader must check it before using text,
// number or integer.
inline AttributeArgument MakeAttributeArgument(const char* text)
{
    AttributeArgument a;
    a.kind = AttributeArgument::kText;
    a.text = text;
    return a;
}
// Takes numbers, including bool and char: true is stored as integer 1, and 0.5f as number 0.5. An
// enum is not arithmetic and matches neither overload, so it has to be cast to a number first.
template<class N, class = std::enable_if_t<std::is_arithmetic_v<N>>>
AttributeArgument MakeAttributeArgument(N value)
{
    AttributeArgument a;
    if constexpr (std::is_floating_point_v<N>)
    {
        a.kind = AttributeArgument::kFloat;
        a.number = value;
    }
    else
    {
        a.kind = AttributeArgument::kInteger;
        a.integer = static_cast<int64_t>(value);
    }
    return a;
}

// Arguments keep the order in which they are written, and none at all gives an empty list.
// Attribute<FormerlySerializedAsAttribute>("rival") yields that class with one text argument.
template<class A, class... Args>
AttributeData MakeAttribute(Args... args)
{
    AttributeData data;
    // Unlike a field's type, the attribute's class is fetched at once, which creates its record if
    // its own registrar has not run yet.
    data.type = &A::StaticClass();
    data.arguments = {MakeAttributeArgument(args)...};
    return data;
}

// Refines a field after it has been added. It holds a reference to the record itself, so each call
// takes effect immediately and there is no final step to forget; returning the builder allows
// calls to be chained.
class FieldBuilder
{
public:
    explicit FieldBuilder(Field& field) : m_Field(field) {}
    FieldBuilder& Public()
    {
        // Access is one value inside the mask, not a set of independent flags. The old value must
        // be cleared first, or the two would merge into a different access.
        m_Field.m_Flags = (m_Field.m_Flags & ~kFieldAccessMask) | kFieldPublic;
        return *this;
    }
    // Can only add bits. Access bits given here would mix with those already set, so use Public to
    // change the access.
    FieldBuilder& Flags(uint32_t flags)
    {
        m_Field.m_Flags |= flags;
        return *this;
    }
    // Writes the class into the record now, whereas AddField received just a getter for the C++
    // type.
    FieldBuilder& Type(const Class& type)
    {
        m_Field.m_Type.store(&type);
        return *this;
    }
    template<class A, class... Args>
    FieldBuilder& Attribute(Args... args)
    {
        m_Field.m_Attributes.push_back(MakeAttribute<A>(args...));
        return *this;
    }

private:
    Field& m_Field;
};

// Works like FieldBuilder, on a method record. Methods are added as public, so the calls here only
// state what differs from that.
class MethodBuilder
{
public:
    explicit MethodBuilder(Method& method) : m_Method(method) {}
    MethodBuilder& Virtual()
    {
        m_Method.m_Flags |= kMethodVirtual;
        return *this;
    }
    // Sets the virtual flag too, so an override does not need a separate call to Virtual.
    MethodBuilder& Override()
    {
        m_Method.m_Flags |= kMethodVirtual | kMethodOverride;
        return *this;
    }
    MethodBuilder& Final()
    {
        m_Method.m_Flags |= kMethodFinal;
        return *this;
    }
    MethodBuilder& Private()
    {
        // The access bits of a method are cleared with the field mask, so both kinds of access
        // value must keep occupying the same bits.
        m_Method.m_Flags = (m_Method.m_Flags & ~kFieldAccessMask) | kMethodPrivate;
        return *this;
    }
    MethodBuilder& GenericDefinition()
    {
        m_Method.m_Flags |= kMethodGenericDefinition;
        return *this;
    }
    template<class A, class... Args>
    MethodBuilder& Attribute(Args... args)
    {
        m_Method.m_Attributes.push_back(MakeAttribute<A>(args...));
        return *this;
    }

private:
    Method& m_Method;
};

// Shared part of the builders: everything that does not depend on the C++ type.
class ClassBuilderBase
{
public:
    ClassBuilderBase(Class& klass, Assembly& assembly) : m_Class(klass) { klass.m_Assembly = &assembly; }

    // Enters only the interface named. Inherited ones are reached through its own record: IList
    // names ICollection, which in turn names IEnumerable. Fetching the interface here also creates
    // its record, whichever file's static initialisers run first.
    template<class I>
    void Implements()
    {
        m_Class.m_Interfaces.push_back(&I::StaticClass());
    }
    template<class Outer>
    void NestedIn()
    {
        SetDeclaringClass(ClassOf<Outer>::Get());
    }
    void Finalizer() { m_Class.m_Flags |= kClassHasFinalizer; }
    template<class A, class... Args>
    void Attribute(Args... args)
    {
        m_Class.m_Attributes.push_back(MakeAttribute<A>(args...));
    }
    // A managed static field; reference statics are roots of the collector.
    template<class U>
    FieldBuilder Static(const char* name, U* address)
    {
        // The offset of 0 has no meaning for a static field; the flag tells readers to use
        // m_StaticAddress instead.
        Field& field = AddField(name, &TypeClassGetter<U>, 0);
        field.m_Flags |= kFieldStatic;
        field.m_StaticAddress = address;
        // The cast relies on a Ref being laid out as a single object pointer. A static raw pointer
        // gets a field record but is not registered as a root.
        if constexpr (IsRef<U>::value)
            RegisterStaticReference(reinterpret_cast<System::Object**>(address));
        return FieldBuilder(field);
    }
    // Sig is written out as a function type, for example void(int32_t, System::Object*). The
    // invoker stays null because there is no body here; the class implementing the method supplies
    // one.
    template<class Sig>
    MethodBuilder AbstractMethod(const char* name)
    {
        Method& method = AddMethod(name, kMethodPublic | kMethodVirtual | kMethodAbstract, nullptr);
        AbstractSignature<Sig>::Fill(method);
        return MethodBuilder(method);
    }

protected:
    Field& AddField(const char* name, TypeGetter type, int32_t offset);
    Method& AddMethod(const char* name, uint32_t flags, Invoker invoker);
    void SetDeclaringClass(const Class& outer);
    void AddReferenceOffsets(const Class& valueType, uint32_t offset);

    Class& m_Class;
};

// Derives from the C++ type what the block does not state: parent, sizes, kind and how to
// construct an instance. The constructor does this before the block's own lines add members.
template<class T>
class ClassBuilder : public ClassBuilderBase
{
public:
    // Anything not derived from System::Object counts as a value type, enums included.
    static constexpr bool kValueType = !std::is_base_of_v<System::Object, T>;

    ClassBuilder(Class& klass, Assembly& assembly) : ClassBuilderBase(klass, assembly)
    {
        if constexpr (kValueType)
        {
            klass.m_Flags |= kClassValueType | kClassSealed;
            klass.m_ValueSize = sizeof(T);
            // A boxed value follows a 16-byte header, so an enum over int32_t has a value size of
            // 4 and an instance size of 20. This must agree with ValueType::GetValue, which skips
            // sizeof(ValueType).
            klass.m_InstanceSize = 16 + sizeof(T);
            if constexpr (std::is_enum_v<T>)
            {
                klass.m_Flags |= kClassEnum;
                // The element class of an enum is its underlying type: an enum over uint8_t gets
                // the class of uint8_t.
                klass.m_ElementClass = &ClassOf<std::underlying_type_t<T>>::Get();
                klass.m_Parent = &System::Enum::StaticClass();
            }
            else
                klass.m_Parent = &System::ValueType::StaticClass();
        }
        else
        {
            // A Super of void marks a class without a parent, and m_Parent is then left untouched.
            if constexpr (!std::is_void_v<typename T::Super>)
                klass.m_Parent = &T::Super::StaticClass();
            klass.m_InstanceSize = sizeof(T);
            // An abstract C++ class cannot be created with new, so it gets the flag and no
            // constructor function. A concrete class without a default constructor gets neither.
            // Where m_Construct is set, it builds the object in memory the caller supplies, which
            // must hold m_InstanceSize bytes.
            if constexpr (std::is_abstract_v<T>)
                klass.m_Flags |= kClassAbstract;
            else if constexpr (std::is_default_constructible_v<T>)
                klass.m_Construct = [](void* memory) -> System::Object* { return new (memory) T; };
            // Code that knows the exception only as an object can throw it with its exact C++ type
            // through this function, so that handlers for T match. The static cast holds because
            // the function is installed only for classes derived from System::Exception.
            if constexpr (std::is_base_of_v<System::Exception, T>)
                klass.m_Throw = [](System::Object* e) { throw Thrown<T>(static_cast<System::Exception*>(e)); };
        }
    }

    template<class U, class Owner>
    FieldBuilder Field(const char* name, U Owner::*member)
    {
        // No T is constructed; the storage only provides a start address to measure the member
        // from. This lets abstract classes and those without a default constructor register
        // fields.
        alignas(T) unsigned char storage[sizeof(T)];
        const T* object = reinterpret_cast<const T*>(storage);
        // For a class the offset includes the object header; for a value type it counts from the
        // value's first byte. Two floats in a struct give 0 and 4, and lie at 16 and 20 in its
        // box.
        const int32_t offset = static_cast<int32_t>(reinterpret_cast<const unsigned char*>(&(object->*member)) - storage);
        ::Managed::Field& field = AddField(name, &TypeClassGetter<U>, offset);
        // A Ref enters its own offset. An embedded value type may contain references, so its class
        // is fetched now and passed on with the position of the member. Numbers, enums and raw
        // pointers add no reference offset.
        if constexpr (IsRef<U>::value)
            m_Class.m_ReferenceOffsets.push_back(static_cast<uint32_t>(offset));
        else if constexpr (!std::is_arithmetic_v<U> && !std::is_enum_v<U> && !std::is_pointer_v<U>)
            AddReferenceOffsets(ClassOf<U>::Get(), static_cast<uint32_t>(offset));
        return FieldBuilder(field);
    }

    // The static flag follows from the type of F, so a block registers static and instance
    // functions in the same way.
    template<auto F>
    MethodBuilder Method(const char* name)
    {
        using Th = Thunk<F>;
        ::Managed::Method& method = AddMethod(name, kMethodPublic | (Th::kStatic ? kMethodStatic : 0u), &Th::Invoke);
        Th::Fill(method);
        return MethodBuilder(method);
    }
    // The managed parameterless (or parameterised) constructor, named ".ctor".
    template<auto F>
    MethodBuilder Constructor()
    {
        // The managed constructor is an ordinary function under a reserved name, separate from the
        // C++ constructor that m_Construct runs.
        return Method<F>(".ctor");
    }
};

// Registration of a class happens before main (the block's static registrar), so
// every class is findable by name once its assembly is loaded.
struct ClassRegistrar
{
    // Calling the getter is enough, because its local static creates the record on the first call.
    // If another block has already asked for the class, this finds the existing record.
    explicit ClassRegistrar(Class& (*get)() noexcept) { get(); }
};
}

// The extra level is needed because operands of ## are not expanded: without it the name would
// contain the word __COUNTER__ and not its number, and two blocks in one file would clash.
#define VORNA_CONCAT_INNER(a, b) a##b
#define VORNA_CONCAT(a, b) VORNA_CONCAT_INNER(a, b)

// Opens the getter and, inside it, a lambda, and leaves both open: the lines of the block become
// the lambda's body, with c as the builder and Self as the type. For a class the getter is a
// static member, so the block can also name private members.
#define VORNA_REGISTRATION_BLOCK(Getter, Namespace, Name, AssemblyFunction, Flags, Type)                           \
    static const ::Managed::ClassRegistrar VORNA_CONCAT(s_ManagedClassRegistrar, __COUNTER__)(&Getter);              \
    ::Managed::Class& Getter() noexcept                                                                            \
    {                                                                                                              \
        static ::Managed::Class& s_Class = *new ::Managed::Class(Namespace, Name, Flags, [](::Managed::Class& klass) {\
            using Self [[maybe_unused]] = Type;                                                                    \
            ::Managed::ClassBuilder<Type> c(klass, AssemblyFunction());

#define VORNA_CLASS_BEGIN(Type, Namespace, Name, AssemblyFunction, Flags) \
    VORNA_REGISTRATION_BLOCK(Type::StaticClass, Namespace, Name, AssemblyFunction, Flags, Type)
// A value type has no StaticClass of its own, so ClassOf<Type>::Get serves as the getter. It is
// not a member of the type, so the members named in the block must be accessible from outside.
#define VORNA_VALUE_TYPE_BEGIN(Type, Namespace, Name, AssemblyFunction, Flags) \
    VORNA_REGISTRATION_BLOCK(::Managed::ClassOf<Type>::Get, Namespace, Name, AssemblyFunction, Flags, Type)
// Closes the lambda, the creation of the class and the getter, in that order; a block without it
// does not compile.
#define VORNA_CLASS_END \
        });             \
        return s_Class; \
    }

// The managed name is the C++ spelling, so renaming the member also changes the name that lookups
// see. The NAMED forms keep the two apart, as for "get_Current" and GetCurrent.
#define VORNA_FIELD(member) c.Field(#member, &Self::member)
#define VORNA_NAMED_FIELD(name, member) c.Field(name, &Self::member)
#define VORNA_STATIC_FIELD(member) c.Static(#member, &Self::member)
#define VORNA_METHOD(member) c.template Method<&Self::member>(#member)
#define VORNA_NAMED_METHOD(name, member) c.template Method<&Self::member>(name)
// An overload: Signature is the member-pointer type, e.g. void (Self::*)(int).
#define VORNA_METHOD_OVERLOAD(member, Signature) c.template Method<static_cast<Signature>(&Self::member)>(#member)
#define VORNA_CONSTRUCTOR(member) c.template Constructor<&Self::member>()
#define VORNA_IMPLEMENTS(Interface) c.template Implements<Interface>()
#define VORNA_NESTED_IN(Outer) c.template NestedIn<Outer>()
#define VORNA_FINALIZER() c.Finalizer()
