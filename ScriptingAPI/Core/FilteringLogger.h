// VornaEngine.FilteringLogger: the process-wide logger of VornaEngine.Debug. It passes a message
// on to its output when it is enabled and the type passes the filter: exceptions always, other
// types when they are at most as verbose as TypeFilter (by default 3, so everything passes; 0
// passes errors and exceptions only). Disabled, nothing passes, exceptions included.
#pragma once

#include "ScriptingAPI/Core/LoggerInterfaces.h"

namespace VornaEngine
{
class FilteringLogger : public System::Object
{
    VORNA_CLASS(FilteringLogger, System::Object)
public:
    void Construct(System::Object* output);

    System::Object* GetOutput() const { return m_Output.Get(); }
    void SetOutput(System::Object* output) { m_Output = output; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    int32_t GetTypeFilter() const { return m_TypeFilter; }
    void SetTypeFilter(int32_t filter) { m_TypeFilter = filter; }

    bool IsTypeAllowed(int32_t type) const;
    void LogOfType(int32_t type, System::Object* message);
    void LogOfTypeWithContext(int32_t type, System::Object* message, VornaEngine::Object* context);
    void LogFormat(int32_t type, VornaEngine::Object* context, System::String* format, System::Array* arguments);
    // Consults only Enabled: an exception has no type to filter.
    void LogException(System::Exception* exception, VornaEngine::Object* context);

    // "Null" for a null message, else the message's own text.
    static Managed::Ref<System::String> MessageText(System::Object* message);

    // An ILogOutput.
    Managed::Ref<System::Object> m_Output;
    bool m_Enabled;
    int32_t m_TypeFilter;
};
}
