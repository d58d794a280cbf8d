// Metadata of managed classes: the class record with its fields and methods.
//
// One Class exists per managed class, built once by its registration block
// (ClassBuilder.h) and never freed. It serves lookup by name, reflection, invocation
// through invoker thunks, script-field serialization and the collector's scan (the
// precomputed offsets of reference fields).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Utilities/EngineString.h"

namespace System
{
class Object;
class Type;
}

namespace Managed
{
class Assembly;
class Class;

// Class flags: the low bits as the managed metadata defines them, the high bits ours.
enum ClassFlags : uint32_t
{
    kClassPublic = 0x1,
    kClassInterface = 0x20,
    kClassAbstract = 0x80,
    kClassSealed = 0x100,
    kClassSerializable = 0x2000,
    kClassValueType = 0x01000000,
    kClassEnum = 0x02000000,
    kClassGenericDefinition = 0x04000000,
    kClassGenericInstance = 0x08000000,
    kClassArray = 0x10000000,
    kClassHasFinalizer = 0x20000000,
    kClassPrimitive = 0x40000000,
};

// Field flags: access in the low bits (public = 6).
enum FieldFlags : uint32_t
{
    kFieldAccessMask = 0x7,
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldNotSerialized = 0x80,
};

enum MethodFlags : uint32_t
{
    kMethodPrivate = 0x1,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodFinal = 0x20,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
    kMethodGenericDefinition = 0x10000,
    kMethodOverride = 0x20000,
};

// Flags of Class::FindMethod.
enum MethodSearchFlags : int32_t
{
    kSearchInstanceOnly = 1,
    kSearchStaticOnly = 2,
    kSearchNoParameters = 4,
    kSearchThisClassOnly = 8,
};

struct AttributeArgument
{
    enum Kind : int32_t
    {
        kInteger,
        kFloat,
        kText,
    };
    Kind kind = kInteger;
    int64_t integer = 0;
    double number = 0.0;
    const char* text = "";
};

// An attribute as written next to a class, field or method: its class and arguments.
struct AttributeData
{
    const Class* type = nullptr;
    std::vector<AttributeArgument> arguments;
};

// Arguments: one address per parameter; for a reference-type parameter the reference
// itself, for a value (or a by-reference parameter) the address of the value. Result:
// the returned object, a boxed value for value results, null for void.
using Invoker = System::Object* (*)(System::Object* target, void** arguments);
// Field and parameter types are recorded as getters and resolved on first use, so that
// classes may refer to each other (and to themselves) in their registration blocks.
using TypeGetter = const Class& (*)() noexcept;

bool HasAttributeOf(const std::vector<AttributeData>& attributes, const Class& type);
const AttributeData* FindAttributeOf(const std::vector<AttributeData>& attributes, const Class& type);

class Field
{
public:
    const char* GetName() const { return m_Name; }
    const Class* GetType() const
    {
        const Class* type = m_Type.load(std::memory_order_acquire);
        return type != nullptr ? type : ResolveType();
    }
    const Class* GetParent() const { return m_Parent; }
    int32_t GetOffset() const { return m_Offset; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsPublic() const { return (m_Flags & kFieldAccessMask) == kFieldPublic; }
    bool IsStatic() const { return (m_Flags & kFieldStatic) != 0; }
    // Address of a static field's storage; null for instance fields.
    void* GetStaticAddress() const { return m_StaticAddress; }
    const std::vector<AttributeData>& GetAttributes() const { return m_Attributes; }
    bool HasAttribute(const Class& type) const { return HasAttributeOf(m_Attributes, type); }

    const char* m_Name = "";
    mutable std::atomic<const Class*> m_Type = nullptr;
    TypeGetter m_TypeGetter = nullptr;
    const Class* m_Parent = nullptr;
    int32_t m_Offset = 0;
    uint32_t m_Flags = kFieldPrivate;
    void* m_StaticAddress = nullptr;
    std::vector<AttributeData> m_Attributes;

private:
    const Class* ResolveType() const;
};

class Method
{
public:
    const char* GetName() const { return m_Name; }
    const Class* GetClass() const { return m_Class; }
    uint32_t GetFlags() const { return m_Flags; }
    int32_t GetParamCount() const { return static_cast<int32_t>(m_ParameterGetters.size()); }
    const Class* GetParamType(int32_t index) const;
    bool IsParamByRef(int32_t index) const { return index >= 0 && index < 32 && ((m_ByRefMask >> index) & 1u) != 0; }
    const Class* GetReturnType() const
    {
        Resolve();
        return m_ReturnType;
    }
    bool IsStatic() const { return (m_Flags & kMethodStatic) != 0; }
    bool IsInstance() const { return !IsStatic(); }
    bool IsVirtual() const { return (m_Flags & (kMethodVirtual | kMethodAbstract)) != 0; }
    bool IsFinal() const { return (m_Flags & kMethodFinal) != 0; }
    bool IsAbstract() const { return (m_Flags & kMethodAbstract) != 0; }
    Invoker GetInvoker() const { return m_Invoker; }
    const std::vector<AttributeData>& GetAttributes() const { return m_Attributes; }
    bool HasAttribute(const Class& type) const { return HasAttributeOf(m_Attributes, type); }
    bool HasSameSignature(const Method& other) const;
    // "Namespace.Class:Name (Type,Type)", as a managed stack trace shows it.
    core::string GetDisplayName() const;

    // The parameter and return classes, resolved from the getters on first use.
    void Resolve() const
    {
        if (!m_Resolved.load(std::memory_order_acquire))
            ResolveTypes();
    }

    const char* m_Name = "";
    const Class* m_Class = nullptr;
    std::vector<TypeGetter> m_ParameterGetters;
    TypeGetter m_ReturnGetter = nullptr;
    uint32_t m_ByRefMask = 0;
    uint32_t m_Flags = kMethodPublic;
    Invoker m_Invoker = nullptr;
    std::vector<AttributeData> m_Attributes;
    mutable std::vector<const Class*> m_Parameters;
    mutable const Class* m_ReturnType = nullptr;

private:
    void ResolveTypes() const;
    mutable std::atomic<bool> m_Resolved = false;
};

class Class
{
public:
    using Describe = void (*)(Class&);
    // Registration: runs describe (which fills the record), then Complete. Without a
    // describe function the caller fills the record and calls Complete.
    Class(const char* nameSpace, const char* name, uint32_t flags, Describe describe);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* GetNamespace() const { return m_Namespace; }
    const char* GetName() const { return m_Name; }
    // "Namespace.Name"; nested classes as "Namespace.Outer/Inner".
    core::string GetFullName() const;
    Assembly* GetAssembly() const { return m_Assembly; }
    const Class* GetParent() const { return m_Parent; }
    const Class* GetDeclaringClass() const { return m_DeclaringClass; }
    const std::vector<const Class*>& GetNestedTypes() const { return m_NestedTypes; }
    const std::vector<const Class*>& GetInterfaces() const { return m_Interfaces; }
    const std::vector<Field*>& GetFields() const { return m_Fields; }
    const std::vector<Method*>& GetMethods() const { return m_Methods; }
    const std::vector<AttributeData>& GetAttributes() const { return m_Attributes; }
    uint32_t GetFlags() const { return m_Flags; }

    bool IsAbstract() const { return (m_Flags & (kClassAbstract | kClassInterface)) != 0; }
    bool IsInterface() const { return (m_Flags & kClassInterface) != 0; }
    bool IsValueType() const { return (m_Flags & kClassValueType) != 0; }
    bool IsEnum() const { return (m_Flags & kClassEnum) != 0; }
    bool IsArray() const { return (m_Flags & kClassArray) != 0; }
    bool IsGenericDefinition() const { return (m_Flags & kClassGenericDefinition) != 0; }
    bool IsGenericInstance() const { return (m_Flags & kClassGenericInstance) != 0; }
    bool IsSerializable() const { return (m_Flags & kClassSerializable) != 0; }
    bool HasAttribute(const Class& type) const { return HasAttributeOf(m_Attributes, type); }

    // Bytes of an instance, header included (for a value type: of its boxed form).
    uint32_t GetInstanceSize() const { return m_InstanceSize; }
    // Bytes of the value of a value type; 8 for reference types.
    uint32_t GetValueSize() const { return IsValueType() ? m_ValueSize : 8u; }
    // Size of one element when stored in an array.
    uint32_t GetArrayElementSize() const { return GetValueSize(); }
    const Class* GetElementClass() const { return m_ElementClass; }
    int32_t GetRank() const { return m_Rank; }
    const Class* GetEnumBaseType() const { return IsEnum() ? m_ElementClass : nullptr; }
    const Class* GetGenericDefinition() const { return m_GenericDefinition; }
    const std::vector<const Class*>& GetGenericArguments() const { return m_GenericArguments; }

    // True for the class itself, its bases and the interfaces it or its bases implement.
    bool IsSubclassOf(const Class& base) const;
    // True for the class itself and its bases (interfaces do not count).
    bool HasParent(const Class& candidate) const;
    bool Implements(const Class& interfaceClass) const;

    // Declaration order, then the parents unless kSearchThisClassOnly; paramCount -1 = any.
    const Method* FindMethod(const char* name, int32_t paramCount = -1, int32_t searchFlags = 0) const;
    // The method an instance of this class runs for method: its override for a virtual,
    // non-final method (or the implementation of an interface method), else method itself.
    // The override of method that an object of this class runs (method itself when it is not
    // virtual or is declared here).
    const Method* ResolveVirtual(const Method& method) const
    {
        if (!method.IsVirtual() || method.IsFinal() || method.IsStatic() || method.m_Class == this)
            return &method;
        return FindOverride(method);
    }
    // Own fields first, then the parents'.
    const Field* GetFieldByName(const char* name) const;

    // The one-dimensional (or rank-n) array class of this element class, made on first use.
    const Class& GetArrayClass(int32_t rank = 1) const;
    // The System.Type object of this class, made on first use and kept for good.
    System::Type* GetTypeObject() const
    {
        if (System::Type* existing = m_TypeObject.load(std::memory_order_acquire))
            return existing;
        return MakeTypeObject();
    }

    // A new object with zeroed fields; the constructor is not run. Null for abstract
    // classes, interfaces, value types and classes without a factory. Made on the main thread it
    // floats until the next collection; made on another it is held until its last release.
    System::Object* CreateZeroed() const;
    // Runs the parameterless ".ctor" when the class (or a base) registered one; managed
    // exceptions propagate. Inline: every New without arguments asks it.
    void RunDefaultConstructor(System::Object* object) const
    {
        if (object == nullptr)
            ThrowNullReference();
        if (const Method* constructor = object->GetClass().m_DefaultConstructor)
            constructor->m_Invoker(object, nullptr);
    }

    // Offsets of reference slots: object-relative for classes, value-relative for value
    // types (embedded value types flattened in).
    const std::vector<uint32_t>& GetReferenceOffsets() const { return m_ReferenceOffsets; }

    // --- filled by the registration (ClassBuilder) and by the runtime ---
    const char* m_Namespace;
    const char* m_Name;
    uint32_t m_Flags;
    Assembly* m_Assembly = nullptr;
    const Class* m_Parent = nullptr;
    const Class* m_DeclaringClass = nullptr;
    std::vector<const Class*> m_NestedTypes;
    std::vector<const Class*> m_Interfaces;
    std::vector<Field*> m_Fields;
    std::vector<Method*> m_Methods;
    std::vector<AttributeData> m_Attributes;
    uint32_t m_InstanceSize = 16;
    uint32_t m_ValueSize = 0;
    const Class* m_ElementClass = nullptr;
    int32_t m_Rank = 0;
    const Class* m_GenericDefinition = nullptr;
    std::vector<const Class*> m_GenericArguments;
    std::vector<uint32_t> m_ReferenceOffsets;
    // Placement-constructs the C++ object in zeroed memory.
    System::Object* (*m_Construct)(void* memory) = nullptr;
    // Throws the C++ carrier of this exception class (exception classes only).
    void (*m_Throw)(System::Object* exception) = nullptr;
    // The parameterless ".ctor" of the class or, without one, of its nearest base (Complete).
    const Method* m_DefaultConstructor = nullptr;
    // Storage of a name the runtime composed (array classes).
    core::string m_OwnedName;

    // Completes a record filled outside a describe function (arrays, generic
    // instances): inherits the parent's layout and enters the class into its assembly.
    void Complete();

private:
    const Method* FindOverride(const Method& method) const;
    System::Type* MakeTypeObject() const;

    mutable std::atomic<const Class*> m_ArrayClasses[4] = {};
    mutable std::atomic<System::Type*> m_TypeObject = nullptr;
};
}
