#include "Runtime/Scripting/ScriptingArguments.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"

bool ScriptingArguments::Reserve()
{
    if (m_Count < kMaxArguments)
        return true;
    ErrorStringMsg("A scripting call takes at most %d arguments", kMaxArguments);
    return false;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    if (!Reserve())
        return;
    m_Classes[m_Count] = nullptr;
    m_Arguments[m_Count++] = object;
}

void ScriptingArguments::AddString(const char* utf8)
{
    // The string floats until the call's callee references it; it lives until the next collection.
    AddObject(System::String::NewRawFromUTF8(utf8, utf8 != nullptr ? std::char_traits<char>::length(utf8) : 0));
}

bool ScriptingArguments::AddValue(ScriptingClassPtr valueClass, const void* value, uint32_t size)
{
    if (!Reserve())
        return false;
    if (size > sizeof(m_Values[0]))
    {
        ErrorStringMsg("A scripting call's value argument is at most %d bytes", static_cast<int32_t>(sizeof(m_Values[0])));
        return false;
    }
    std::memcpy(m_Values[m_Count], value, size);
    m_Classes[m_Count] = valueClass;
    m_Arguments[m_Count] = m_Values[m_Count];
    ++m_Count;
    return true;
}

void ScriptingArguments::AddInt(int32_t value)
{
    AddValue(&Managed::ClassOf<int32_t>::Get(), &value, sizeof(value));
}

void ScriptingArguments::AddFloat(float value)
{
    AddValue(&Managed::ClassOf<float>::Get(), &value, sizeof(value));
}

void ScriptingArguments::AddBoolean(bool value)
{
    AddValue(&Managed::ClassOf<bool>::Get(), &value, sizeof(value));
}

ScriptingArrayPtr ScriptingArguments::ToObjectArray() const
{
    Managed::Ref<System::Array> array(System::Array::NewRaw(System::Object::StaticClass(), m_Count));
    for (int32_t i = 0; i < m_Count; ++i)
    {
        System::Object* element = m_Classes[i] != nullptr ? Managed::BoxValue(*m_Classes[i], m_Arguments[i])
                                                         : static_cast<System::Object*>(m_Arguments[i]);
        Managed::StoreReference(array->GetReferenceSlot(i), element);
    }
    return array.Detach();
}
