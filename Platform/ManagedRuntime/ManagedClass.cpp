/*
 * Completes class records at registration and answers lookups on them: subclass tests, methods and
 * overrides by name, display names. A record is filled first and then passed through Complete,
 * which copies data down from the parent, so parents must be complete before their children.
 * Method signatures, array classes and type objects are made on first use under one shared mutex,
 * then published with a release store that lock-free readers pair with an acquire load. Field
 * types are cached the same way but without the lock.
 */
#include "Platform/ManagedRuntime/ManagedClass.h"

#include <cstring>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "Runtime/Threads/Mutex.h"

namespace Managed
{
namespace
{
// Allocated once and not deleted here, so no static destructor can end the mutex while late code
// still needs it.
Mutex& GetMetadataMutex()
{
    static Mutex* s_Mutex = new Mutex;
    return *s_Mutex;
}
}

bool HasAttributeOf(const std::vector<AttributeData>& attributes, const Class& type)
{
    return FindAttributeOf(attributes, type) != nullptr;
}

// The match runs through IsSubclassOf, so an attribute class derived from type counts too. The
// first match in list order wins, and the pointer is good only while the vector stays unchanged.
const AttributeData* FindAttributeOf(const std::vector<AttributeData>& attributes, const Class& type)
{
    for (const AttributeData& attribute : attributes)
        if (attribute.type != nullptr && attribute.type->IsSubclassOf(type))
            return &attribute;
    return nullptr;
}

// Needs no lock: threads that race here store the same pointer, because there is one Class per
// managed class. Without a getter the result is null and nothing is cached.
const Class* Field::ResolveType() const
{
    if (m_TypeGetter == nullptr)
        return nullptr;
    const Class* type = &m_TypeGetter();
    m_Type.store(type, std::memory_order_release);
    return type;
}

void Method::ResolveTypes() const
{
    Mutex::AutoLock lock(GetMetadataMutex());
    // Another thread may have finished the work while this one waited for the lock.
    if (m_Resolved.load(std::memory_order_acquire))
        return;
    // Drops entries left by a run that ended before the flag was set, which would shift the
    // parameter indices.
    m_Parameters.clear();
    for (TypeGetter getter : m_ParameterGetters)
        m_Parameters.push_back(&getter());
    m_ReturnType = m_ReturnGetter != nullptr ? &m_ReturnGetter() : nullptr;
    // Set last, so a reader that sees true also sees the filled parameter list and return type.
    m_Resolved.store(true, std::memory_order_release);
}

const Class* Method::GetParamType(int32_t index) const
{
    // The count comes from the getters, so the range check works before anything is resolved;
    // m_Parameters is empty until Resolve has run.
    if (index < 0 || index >= GetParamCount())
        return nullptr;
    Resolve();
    return m_Parameters[index];
}

// Classes compare by address. The by-reference mask counts, so (Int32) and (Int32&) differ; the
// return type does not take part.
bool Method::HasSameSignature(const Method& other) const
{
    Resolve();
    other.Resolve();
    return m_Parameters == other.m_Parameters && m_ByRefMask == other.m_ByRefMask;
}

// Parameters show their short names without namespace, by-reference ones with '&', for example
// "Game.Player:Hit (Int32,Single&)".
core::string Method::GetDisplayName() const
{
    Resolve();
    core::string text = m_Class != nullptr ? m_Class->GetFullName() : core::string();
    text += ':';
    text += m_Name;
    text += " (";
    for (size_t i = 0; i < m_Parameters.size(); ++i)
    {
        if (i != 0)
            text += ',';
        text += m_Parameters[i]->GetName();
        if (IsParamByRef(static_cast<int32_t>(i)))
            text += '&';
    }
    text += ')';
    return text;
}

// The members' default initializers have run before the body, so describe may fill the record
// freely. With a null describe the record stays incomplete until the caller runs Complete.
Class::Class(const char* nameSpace, const char* name, uint32_t flags, Describe describe)
    : m_Namespace(nameSpace), m_Name(name), m_Flags(flags)
{
    if (describe != nullptr)
    {
        describe(*this);
        Complete();
    }
}

// Run this once per record: a second run would prepend the parent's offsets again.
void Class::Complete()
{
    if (m_Parent != nullptr)
    {
        if (!IsValueType())
        {
            // The parent's list already holds its own ancestors' slots, so one level is enough:
            // parent {16} and own {24} give {16, 24}. Value types skip this because their offsets
            // are relative to the value.
            std::vector<uint32_t> offsets = m_Parent->m_ReferenceOffsets;
            offsets.insert(offsets.end(), m_ReferenceOffsets.begin(), m_ReferenceOffsets.end());
            m_ReferenceOffsets.swap(offsets);
        }
        m_Flags |= m_Parent->m_Flags & kClassHasFinalizer;
    }
    for (const Method* method : m_Methods)
        if (std::strcmp(method->m_Name, ".ctor") == 0 && method->GetParamCount() == 0)
            m_DefaultConstructor = method;
    // Without one of its own a class runs its nearest base's (the parent is complete by now), so
    // running it costs no walk up the chain on every New.
    if (m_DefaultConstructor == nullptr && m_Parent != nullptr)
        m_DefaultConstructor = m_Parent->m_DefaultConstructor;
    if (m_Assembly != nullptr)
        m_Assembly->AddClass(*this);
}

core::string Class::GetFullName() const
{
    if (m_DeclaringClass != nullptr)
        return m_DeclaringClass->GetFullName() + "/" + m_Name;
    core::string text(m_Namespace);
    if (!text.empty())
        text += '.';
    text += m_Name;
    return text;
}

bool Class::HasParent(const Class& candidate) const
{
    for (const Class* k = this; k != nullptr; k = k->m_Parent)
        if (k == &candidate)
            return true;
    return false;
}

// Recursing into each interface also finds the interfaces it extends. An interface does not count
// as implementing itself; IsSubclassOf covers that case through HasParent.
bool Class::Implements(const Class& interfaceClass) const
{
    for (const Class* k = this; k != nullptr; k = k->m_Parent)
        for (const Class* i : k->m_Interfaces)
            if (i == &interfaceClass || i->Implements(interfaceClass))
                return true;
    return false;
}

bool Class::IsSubclassOf(const Class& base) const
{
    if (HasParent(base))
        return true;
    return base.IsInterface() && Implements(base);
}

// The nearest class wins, and within a class the first method registered, so with paramCount -1
// the order of overloads decides. Asking for instance-only and static-only together matches
// nothing.
const Method* Class::FindMethod(const char* name, int32_t paramCount, int32_t searchFlags) const
{
    if (name == nullptr)
        return nullptr;
    for (const Class* k = this; k != nullptr; k = k->m_Parent)
    {
        for (const Method* method : k->m_Methods)
        {
            if (std::strcmp(method->m_Name, name) != 0)
                continue;
            if (paramCount != -1 && method->GetParamCount() != paramCount)
                continue;
            // Open generic definitions are passed over, so a later method of the same name can
            // still match.
            if (method->m_Flags & kMethodGenericDefinition)
                continue;
            if ((searchFlags & kSearchInstanceOnly) && method->IsStatic())
                continue;
            if ((searchFlags & kSearchStaticOnly) && !method->IsStatic())
                continue;
            if ((searchFlags & kSearchNoParameters) && method->GetParamCount() != 0)
                continue;
            return method;
        }
        if (searchFlags & kSearchThisClassOnly)
            break;
    }
    return nullptr;
}

const Method* Class::FindOverride(const Method& method) const
{
    const bool fromInterface = method.m_Class != nullptr && method.m_Class->IsInterface();
    for (const Class* k = this; k != nullptr; k = k->m_Parent)
    {
        // Reaching the declaring class means that no class below it overrides the method. An
        // interface is not met on a parent chain, so for its methods the walk goes on to the root.
        if (k == method.m_Class)
            return &method;
        for (const Method* candidate : k->m_Methods)
        {
            if (candidate->IsStatic() || candidate->IsAbstract() || std::strcmp(candidate->m_Name, method.m_Name) != 0 ||
                !candidate->HasSameSignature(method))
                continue;
            // An interface method may be implemented by a non-virtual method; a class method is
            // replaced only by a virtual one.
            if (fromInterface || candidate->IsVirtual())
                return candidate;
        }
    }
    return &method;
}

const Field* Class::GetFieldByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const Class* k = this; k != nullptr; k = k->m_Parent)
        for (const Field* field : k->m_Fields)
            if (std::strcmp(field->m_Name, name) == 0)
                return field;
    return nullptr;
}

const Class& Class::GetArrayClass(int32_t rank) const
{
    // Ranks are clamped to the four slots. Rank 3 uses index 2, which gives two commas,
    // "Name[,,]", and m_Rank 3; rank 6 shares the slot of rank 4.
    const int32_t index = rank < 1 ? 0 : (rank > 4 ? 3 : rank - 1);
    if (const Class* existing = m_ArrayClasses[index].load(std::memory_order_acquire))
        return *existing;
    Mutex::AutoLock lock(GetMetadataMutex());
    // Checked again under the lock, so two threads cannot create two classes for one rank and
    // break comparison by address.
    if (const Class* existing = m_ArrayClasses[index].load(std::memory_order_acquire))
        return *existing;
    Class* array = new Class(m_Namespace, "", kClassPublic | kClassSealed | kClassArray | kClassSerializable, nullptr);
    array->m_OwnedName = m_Name;
    array->m_OwnedName += '[';
    array->m_OwnedName.append(static_cast<size_t>(index), ',');
    array->m_OwnedName += ']';
    // Taken after the last append, since growing the string may move its buffer.
    array->m_Name = array->m_OwnedName.c_str();
    array->m_Parent = &System::Array::StaticClass();
    array->m_Assembly = m_Assembly;
    array->m_ElementClass = this;
    array->m_Rank = index + 1;
    array->m_InstanceSize = 32;
    array->m_Construct = [](void* memory) -> System::Object* { return new (memory) System::Array; };
    array->Complete();
    // Published after Complete, so lock-free readers never meet a half-filled record.
    m_ArrayClasses[index].store(array, std::memory_order_release);
    return *array;
}

System::Type* Class::MakeTypeObject() const
{
    Mutex::AutoLock lock(GetMetadataMutex());
    if (System::Type* existing = m_TypeObject.load(std::memory_order_acquire))
        return existing;
    Ref<System::Type> type = New<System::Type>();
    // Set before the store below, because other threads can use the object as soon as it is
    // published.
    type->m_Class = this;
    // Types live as long as their class: the count kept here is never given back.
    type->AddReference();
    m_TypeObject.store(type.Get(), std::memory_order_release);
    return type.Get();
}

System::Object* Class::CreateZeroed() const
{
    // Arrays also give null here, although their records do have a m_Construct.
    if (IsAbstract() || IsValueType() || IsArray() || m_Construct == nullptr)
        return nullptr;
    void* storage = AllocateUnenteredObjectStorage(*this, m_InstanceSize);
    System::Object* object;
    try
    {
        object = m_Construct(storage);
    }
    catch (...)
    {
        FreeObjectStorage(storage);
        throw;
    }
    // Entered only after construction succeeded; until then the storage belongs to this function,
    // which frees it on an exception.
    EnterBareObject(object);
    return object;
}

// Each field is a separate allocation, so the returned reference stays valid while m_Fields grows.
// It starts out private.
Field& ClassBuilderBase::AddField(const char* name, TypeGetter type, int32_t offset)
{
    Field* field = new Field();
    field->m_Name = name;
    field->m_TypeGetter = type;
    field->m_Parent = &m_Class;
    field->m_Offset = offset;
    m_Class.m_Fields.push_back(field);
    return *field;
}

// Parameter getters must be added to the result before Complete runs, which takes a ".ctor"
// without any as the default constructor.
Method& ClassBuilderBase::AddMethod(const char* name, uint32_t flags, Invoker invoker)
{
    Method* method = new Method();
    method->m_Name = name;
    method->m_Class = &m_Class;
    method->m_Flags = flags;
    method->m_Invoker = invoker;
    m_Class.m_Methods.push_back(method);
    return *method;
}

void ClassBuilderBase::SetDeclaringClass(const Class& outer)
{
    m_Class.m_DeclaringClass = &outer;
    // Classes nested in the same outer class may register on different threads, and all of them
    // append to its list.
    Mutex::AutoLock lock(GetMetadataMutex());
    const_cast<Class&>(outer).m_NestedTypes.push_back(&m_Class);
}

// Flattens an embedded value type into the owner's slots: inner offsets {0, 8} at offset 24 add 24
// and 32. The value type must have its own offsets filled by then; other classes add nothing.
void ClassBuilderBase::AddReferenceOffsets(const Class& valueType, uint32_t offset)
{
    if (!valueType.IsValueType())
        return;
    for (uint32_t inner : valueType.GetReferenceOffsets())
        m_Class.m_ReferenceOffsets.push_back(offset + inner);
}
}
