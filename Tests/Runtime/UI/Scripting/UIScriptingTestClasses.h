// The managed recorder of the canvas scripting tests: its methods become will-render handlers;
// one notes its tag, the other notes it and throws.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace UIScriptingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

std::vector<int32_t>& Calls();

class Recorder : public System::Object
{
    VORNA_CLASS(Recorder, System::Object)
public:
    void OnWillRender();
    void OnWillRenderThrowing();
    int32_t m_Tag;
};
}
