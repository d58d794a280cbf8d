/*
 * Stores a sizing option's boxed value as given and converts it only on reading, so either getter
 * can be called and the box keeps its class.
 */
#include "ScriptingAPI/GUI/GUILayoutOption.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void GUILayoutOption::Construct(int32_t kind, System::Object* value)
{
    m_Kind = kind;
    m_Value = value;
}

Managed::Ref<GUILayoutOption> GUILayoutOption::Make(int32_t kind, System::Object* value)
{
    Managed::Ref<GUILayoutOption> option = Managed::New<GUILayoutOption>();
    option->Construct(kind, value);
    return option;
}

// An int box is unboxed as an int first, then converted; past 2^24 that rounds, so 16777217 reads
// as 16777216.
float GUILayoutOption::GetFloat() const
{
    if (m_Value && &m_Value->GetClass() == &Managed::ClassOf<int32_t>::Get())
        return float(Managed::UnboxAs<int32_t>(m_Value.Get()));
    return Managed::UnboxAs<float>(m_Value.Get());
}

int32_t GUILayoutOption::GetInt() const
{
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (m_Value && &m_Value->GetClass() == &Managed::ClassOf<float>::Get())
        return int32_t(Managed::UnboxAs<float>(m_Value.Get()));
    return Managed::UnboxAs<int32_t>(m_Value.Get());
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutOption, "VornaEngine", "GUILayoutOption", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("type", m_Kind);
    VORNA_NAMED_FIELD("value", m_Value);
    // The same method Make calls, so both routes fill the fields alike.
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
