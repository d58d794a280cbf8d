#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"

#include <cstring>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

void StoreScriptFieldReference(void* slot, ScriptingObjectPtr value)
{
    Managed::StoreReference(static_cast<System::Object**>(slot), value);
}

ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    ScriptingObjectInitLogException(object);
    return object;
}

void InvokeInternalOnAfterDeserialize(ScriptingObjectPtr style, ScriptingClassPtr styleClass)
{
    if (style == nullptr || styleClass == nullptr)
        return;
    const ScriptingMethodPtr method = ScriptingClassFindMethod(styleClass, "InternalOnAfterDeserialize", -1, 0);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(style, method);
    invocation.Invoke();
}

ScriptFieldScratch::~ScriptFieldScratch()
{
    Release();
}

void ScriptFieldScratch::Release()
{
    if (m_Memory == nullptr)
        return;
    for (uint32_t offset : m_Class->GetReferenceOffsets())
        StoreScriptFieldReference(static_cast<char*>(m_Memory) + offset, nullptr);
    VORNA_FREE(kMemTempAlloc, m_Memory);
    m_Memory = nullptr;
}

SerializationTarget ScriptFieldScratch::Target(ScriptingClassPtr klass)
{
    Release();
    const uint32_t size = klass->GetInstanceSize() > 16 ? klass->GetInstanceSize() : 16;
    m_Memory = VORNA_MALLOC(kMemTempAlloc, size);
    std::memset(m_Memory, 0, size);
    m_Class = klass;
    SerializationTarget target{true, m_Memory, klass};
    target.isScratch = true;
    return target;
}

SerializationTarget GetManagedFieldPointer(const SerializationFieldDescriptor& field, const SerializationTarget& target, bool store,
                                           ScriptFieldScratch& scratch)
{
    char* slot = ScriptFieldAddress(target, field.offset);
    if (slot == nullptr)
        return SerializationTarget{true, nullptr, nullptr};
    ScriptingObjectPtr object = *reinterpret_cast<ScriptingObjectPtr*>(slot);
    if (object == nullptr)
    {
        object = NewConstructedScriptObject(field.fieldClass);
        if (object == nullptr)
            return scratch.Target(field.fieldClass);
        if (store)
            StoreScriptFieldReference(slot, object);
    }
    return SerializationTarget{true, object, field.fieldClass};
}

SerializationTarget GetNestedFieldTarget(const SerializationCommandPayload& payload, const SerializationTarget& target,
                                         ScriptFieldScratch& scratch)
{
    const SerializationFieldDescriptor& field = payload.descriptor;
    const bool isStruct = field.typeCode == kScriptingTypeValueType;
    if (target.data != nullptr)
    {
        if (isStruct)
            return SerializationTarget{false, ScriptFieldAddress(target, field.offset), field.fieldClass};
        return GetManagedFieldPointer(field, target, true, scratch);
    }
    // Without an instance (a type tree of the class) nothing below has data either.
    return SerializationTarget{!isStruct, nullptr, field.fieldClass};
}

void ArrayFieldAccessor::Init(const SerializationTarget& target, const SerializationCommandPayload& payload, bool createList)
{
    m_Payload = &payload;
    m_FieldSlot = ScriptFieldAddress(target, payload.descriptor.offset);
    m_List = nullptr;
    if (m_FieldSlot == nullptr || payload.listItemsOffset < 0)
        return;
    m_List = *reinterpret_cast<ScriptingObjectPtr*>(m_FieldSlot);
    if (m_List == nullptr && createList)
        m_List = NewConstructedScriptObject(payload.descriptor.fieldClass);
}

ManagedArrayView ArrayFieldAccessor::Get() const
{
    if (m_FieldSlot == nullptr)
        return ManagedArrayView{nullptr, -1};
    if (m_Payload->listItemsOffset < 0)
    {
        ScriptingArrayPtr array = *reinterpret_cast<ScriptingArrayPtr*>(m_FieldSlot);
        return array != nullptr ? ManagedArrayView{array, ScriptingArrayLength(array)} : ManagedArrayView{nullptr, -1};
    }
    if (m_List == nullptr)
        return ManagedArrayView{nullptr, -1};
    char* list = reinterpret_cast<char*>(m_List);
    ScriptingArrayPtr items = *reinterpret_cast<ScriptingArrayPtr*>(list + m_Payload->listItemsOffset);
    if (items == nullptr)
        return ManagedArrayView{nullptr, -1};
    int32_t size = *reinterpret_cast<const int32_t*>(list + m_Payload->listSizeOffset);
    // A size beyond the items (a damaged list) is not trusted.
    const int32_t length = ScriptingArrayLength(items);
    return ManagedArrayView{items, size < 0 ? 0 : (size > length ? length : size)};
}

void ArrayFieldAccessor::Set(const ManagedArrayView& view)
{
    if (m_FieldSlot == nullptr)
        return;
    if (m_Payload->listItemsOffset < 0)
    {
        StoreScriptFieldReference(m_FieldSlot, reinterpret_cast<ScriptingObjectPtr>(view.array));
        return;
    }
    if (m_List == nullptr)
        return;
    char* list = reinterpret_cast<char*>(m_List);
    StoreScriptFieldReference(list + m_Payload->listItemsOffset, reinterpret_cast<ScriptingObjectPtr>(view.array));
    *reinterpret_cast<int32_t*>(list + m_Payload->listSizeOffset) = view.count < 0 ? 0 : view.count;
    StoreScriptFieldReference(m_FieldSlot, m_List);
}

void ResizeManagedArray(ManagedArrayView& view, ScriptingClassPtr elementClass, int32_t elementSize, int32_t count)
{
    if (view.count == count && view.array != nullptr)
        return;
    view.array = ScriptingArrayNew(elementClass, elementSize, count);
    view.count = count;
}

SerializationTarget GetArrayElementTarget(const ManagedArrayView& view, int32_t index, const SerializationCommandPayload& payload,
                                          ScriptFieldScratch& scratch)
{
    const ScriptingClassPtr elementClass = payload.descriptor.valueClass;
    if (ScriptingClassIsValueType(elementClass))
        return SerializationTarget{false, ScriptingArrayElementPtr(view.array, index, payload.elementSize), elementClass};
    ScriptingObjectPtr element = ScriptingArrayGetRef(view.array, index);
    if (element == nullptr)
    {
        element = NewConstructedScriptObject(elementClass);
        if (element == nullptr)
            return scratch.Target(elementClass);
        ScriptingArraySetRef(view.array, index, element);
    }
    return SerializationTarget{true, element, elementClass};
}
