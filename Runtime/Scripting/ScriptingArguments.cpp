/*
 * Builds the address array a managed call receives. Scalars and small values are copied into the
 * list's own cells and passed by cell address, while references and caller-owned structs go in as
 * the pointer given. Kind, class and address share one index, and the count rises only once a
 * position is filled. A full list reports an error and drops the argument, so the count tells
 * whether an add succeeded.
 */
#include "Runtime/Scripting/ScriptingArguments.h"

#include <cstring>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

// Copies the bytes, then repairs the addresses that pointed into the source's cells. If argument 2
// is an int, its copied address is still the source's cell 2 and is moved to this list's cell 2.
// References and caller-owned struct addresses match no cell and stay as they are.
ScriptingArguments& ScriptingArguments::operator=(const ScriptingArguments& other)
{
    if (this == &other)
        return *this;
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
    for (int32_t i = 0; i < m_Count; ++i)
        if (other.m_Arguments[i] == other.m_Cells[i])
            m_Arguments[i] = m_Cells[i];
    return *this;
}

void ScriptingArguments::ReportFull()
{
    ErrorString(FormatString("A scripting call takes at most %d arguments", kMaxArguments).c_str());
}

// The size must already be at most one cell, 16 bytes; AddValue checks it. A 12-byte value leaves
// the last 4 bytes zero instead of leftovers from an earlier argument.
void ScriptingArguments::AddCell(Kind kind, ScriptingClassPtr valueClass, const void* value, uint32_t size)
{
    if (!Reserve())
        return;
    std::memset(m_Cells[m_Count], 0, sizeof(m_Cells[0]));
    std::memcpy(m_Cells[m_Count], value, size);
    m_Arguments[m_Count] = m_Cells[m_Count];
    m_Kinds[m_Count] = kind;
    m_Classes[m_Count] = valueClass;
    ++m_Count;
}

// Stores the pointer itself and leaves the position's cell untouched, which is how the copy
// operator tells it from a cell value.
void ScriptingArguments::AddReference(Kind kind, void* reference, ScriptingClassPtr valueClass)
{
    if (!Reserve())
        return;
    m_Arguments[m_Count] = reference;
    m_Kinds[m_Count] = kind;
    m_Classes[m_Count] = valueClass;
    ++m_Count;
}

void ScriptingArguments::AddString(const char* utf8)
{
    AddReference(kString, ScriptingStringNew(utf8), nullptr);
}

void ScriptingArguments::AddString(const core::string& utf8)
{
    // Passes the length along, so the text is not measured by its terminator.
    AddReference(kString, ScriptingStringNewWithLength(utf8.data(), utf8.size()), nullptr);
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    AddReference(kObject, object, nullptr);
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    AddReference(kArray, array, nullptr);
}

// Only the address is kept, so the value must outlive the call and any copy of this list.
void ScriptingArguments::AddStruct(void* value, ScriptingClassPtr valueClass)
{
    AddReference(kStruct, value, valueClass);
}

bool ScriptingArguments::AddValue(ScriptingClassPtr valueClass, const void* value, uint32_t size)
{
    if (size > sizeof(m_Cells[0]))
    {
        ErrorString(FormatString("A scripting call's value argument is at most %d bytes", static_cast<int32_t>(sizeof(m_Cells[0]))).c_str());
        return false;
    }
    // AddCell returns nothing, so a count that has not grown shows that the list was full.
    const int32_t count = m_Count;
    AddCell(kStruct, valueClass, value, size);
    return m_Count > count;
}

// The counts must be equal, and a null method never matches.
bool ScriptingArguments::MatchesParameterCount(ScriptingMethodPtr method) const
{
    return method != nullptr && m_Count == ScriptingMethodGetParamCount(method);
}

// Only ever shortens: five arguments for a method of three become three, while two stay two and
// still fail MatchesParameterCount.
void ScriptingArguments::AdjustToParameterCount(ScriptingMethodPtr method)
{
    if (method == nullptr)
        return;
    const int32_t parameters = ScriptingMethodGetParamCount(method);
    if (parameters < m_Count)
        m_Count = parameters;
}

// Enums box as plain 32-bit integers, losing their enum type. The default branch reads the class
// recorded with the argument; scalar adds do not write that entry, so every scalar kind needs its
// own case above.
ScriptingClassPtr ScriptingArguments::BoxClassOf(int32_t index) const
{
    switch (m_Kinds[index])
    {
    case kBoolean:
        return &Managed::ClassOf<bool>::Get();
    case kInt:
    case kEnum:
        return &Managed::ClassOf<int32_t>::Get();
    case kFloat:
        return &Managed::ClassOf<float>::Get();
    case kIntPtr:
    case kPointer:
        return &Managed::ClassOf<void*>::Get();
    default:
        return m_Classes[index];
    }
}

ScriptingArrayPtr ScriptingArguments::ToObjectArray() const
{
    // The Ref holds the array while the elements are made; Detach at the end hands it to the
    // caller without that hold.
    Managed::Ref<System::Array> array(System::Array::NewRaw(System::Object::StaticClass(), m_Count));
    for (int32_t i = 0; i < m_Count; ++i)
    {
        // For these three kinds the stored address is the object itself; for the rest it is the
        // address of a value that must be boxed first.
        const bool reference = m_Kinds[i] == kString || m_Kinds[i] == kObject || m_Kinds[i] == kArray;
        System::Object* element = nullptr;
        if (reference)
            element = static_cast<System::Object*>(m_Arguments[i]);
        else if (ScriptingClassPtr valueClass = BoxClassOf(i))
            element = Managed::BoxValue(*valueClass, m_Arguments[i]);
        else
            ErrorString("A scripting call's struct argument has no class to box it with");
        // A struct without a class is stored as null after the error, so the later elements keep
        // their positions.
        Managed::StoreReference(array->GetReferenceSlot(i), element);
    }
    return array.Detach();
}
