// Addressing the managed data a command works on: fields of the target, the object held by
// a class-typed field, the array behind an array or list field, elements of arrays of
// nested classes, and stand-ins for objects the runtime fails to create.
#pragma once

#include <cstdint>

#include "Runtime/ScriptSerialization/SerializationCommand.h"

// Target data + offset, less the 16-byte header an unboxed value lacks; null without data.
inline char* ScriptFieldAddress(const SerializationTarget& target, int32_t offset)
{
    if (target.data == nullptr)
        return nullptr;
    return static_cast<char*>(target.data) + offset - (target.isObject ? 0 : 16);
}

// A reference slot store that keeps the reference counts right.
void StoreScriptFieldReference(void* slot, ScriptingObjectPtr value);
// A new object of the class with its default constructor run (an exception it throws is
// logged); null when the runtime cannot create one.
ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass);

// A style read into a managed style rebuilds its managed side through the style class's
// "InternalOnAfterDeserialize" (found by name, base classes included); an exception it throws
// is logged. Nothing happens for a null style or a class without the method.
void InvokeInternalOnAfterDeserialize(ScriptingObjectPtr style, ScriptingClassPtr styleClass);

// Zeroed memory in the shape of an object of a class, standing in for an object the runtime
// failed to create, so the commands of that object still consume their data. References
// stored into it are released when it goes.
class ScriptFieldScratch
{
public:
    ScriptFieldScratch() = default;
    ~ScriptFieldScratch();
    ScriptFieldScratch(const ScriptFieldScratch&) = delete;
    ScriptFieldScratch& operator=(const ScriptFieldScratch&) = delete;

    SerializationTarget Target(ScriptingClassPtr klass);

private:
    void Release();

    void* m_Memory = nullptr;
    ScriptingClassPtr m_Class = nullptr;
};

// The object held by the class-typed field, created (and with store, stored) when null; a
// scratch stand-in when it cannot be created. Without target data: {true, null, null}.
SerializationTarget GetManagedFieldPointer(const SerializationFieldDescriptor& field, const SerializationTarget& target, bool store,
                                           ScriptFieldScratch& scratch);
// The target for the fields of a nested class or struct field; without target data, a target
// without data (the type tree of a class is built without managed data).
SerializationTarget GetNestedFieldTarget(const SerializationCommandPayload& payload, const SerializationTarget& target,
                                         ScriptFieldScratch& scratch);

// Reads and writes the array behind an array field or a generic-list field.
class ArrayFieldAccessor
{
public:
    // createList: a null list field gets a list object (stored only by Set).
    void Init(const SerializationTarget& target, const SerializationCommandPayload& payload, bool createList);
    // {null, -1} when there is no array (or no target data).
    ManagedArrayView Get() const;
    // Stores the array (and for a list its size and the list object) into the field.
    void Set(const ManagedArrayView& view);

private:
    char* m_FieldSlot = nullptr;
    ScriptingObjectPtr m_List = nullptr;
    const SerializationCommandPayload* m_Payload = nullptr;
};

// Replaces the view's array with a new one of count elements unless it has that many already.
void ResizeManagedArray(ManagedArrayView& view, ScriptingClassPtr elementClass, int32_t elementSize, int32_t count);
// The target of element index of an array of nested classes: a struct in place, a class
// element's object (a null slot gets a new constructed object, stored into the array).
SerializationTarget GetArrayElementTarget(const ManagedArrayView& view, int32_t index, const SerializationCommandPayload& payload,
                                          ScriptFieldScratch& scratch);
