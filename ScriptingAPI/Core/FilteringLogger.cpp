/*
 * Decides whether a log entry goes on and, if so, forwards it to m_Output through the ILogOutput
 * calls. Plain messages are turned into text and forwarded as the single argument of a fixed
 * format; ready-made formats and exceptions go on unchanged. Construct must run first, as it sets
 * the three fields that the checks and calls read.
 */
#include "ScriptingAPI/Core/FilteringLogger.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace
{
// The one-argument format that inserts its argument unchanged.
constexpr const char* kFilteringLoggerSingleArgumentFormat = "{0}";
constexpr const char* kFilteringLoggerNullMessage = "Null";

Managed::Ref<System::Array> FilteringLoggerOneArgument(System::Object* argument)
{
    Managed::Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 1);
    arguments->SetRef(0, argument);
    return arguments;
}
}

void FilteringLogger::Construct(System::Object* output)
{
    m_Output = output;
    m_Enabled = true;
    m_TypeFilter = LogTypeCode::kLog;
}

bool FilteringLogger::IsTypeAllowed(int32_t type) const
{
    // With m_TypeFilter at 0, kError (0) passes because 0 <= 0, and kLog (3) is dropped because 3
    // <= 0 fails. kException has its own test, so no filter value can block it.
    return m_Enabled && (type == LogTypeCode::kException || type <= m_TypeFilter);
}

Managed::Ref<System::String> FilteringLogger::MessageText(System::Object* message)
{
    // Null needs its own branch, since composite formatting would turn a null argument into empty
    // text.
    if (message == nullptr)
        return System::String::New(kFilteringLoggerNullMessage);
    Managed::Ref<System::String> format = System::String::New(kFilteringLoggerSingleArgumentFormat);
    return System::String::Format(format.Get(), FilteringLoggerOneArgument(message).Get());
}

void FilteringLogger::LogOfType(int32_t type, System::Object* message)
{
    LogOfTypeWithContext(type, message, nullptr);
}

void FilteringLogger::LogOfTypeWithContext(int32_t type, System::Object* message, VornaEngine::Object* context)
{
    // Tested before the text is built, so a rejected message is never formatted.
    if (!IsTypeAllowed(type))
        return;
    // The text is sent as the argument of "{0}" and not as the format itself, so braces in it are
    // not read as placeholders: the message "{1} left" is logged as written instead of failing for
    // lack of a second argument.
    Managed::Ref<System::String> text = MessageText(message);
    Managed::Ref<System::String> format = System::String::New(kFilteringLoggerSingleArgumentFormat);
    ILogOutput::CallLogFormat(m_Output.Get(), type, context, format.Get(), FilteringLoggerOneArgument(text.Get()).Get());
}

void FilteringLogger::LogFormat(int32_t type, VornaEngine::Object* context, System::String* format, System::Array* arguments)
{
    if (IsTypeAllowed(type))
        ILogOutput::CallLogFormat(m_Output.Get(), type, context, format, arguments);
}

void FilteringLogger::LogException(System::Exception* exception, VornaEngine::Object* context)
{
    if (m_Enabled)
        ILogOutput::CallLogException(m_Output.Get(), exception, context);
}
}

VORNA_CLASS_BEGIN(VornaEngine::FilteringLogger, "VornaEngine", "FilteringLogger", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::ILogOutput);
    VORNA_IMPLEMENTS(VornaEngine::IMessageLogger);
    VORNA_FIELD(m_Output);
    VORNA_FIELD(m_Enabled);
    VORNA_FIELD(m_TypeFilter);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_Output", GetOutput);
    VORNA_NAMED_METHOD("set_Output", SetOutput);
    VORNA_NAMED_METHOD("get_Enabled", GetEnabled);
    VORNA_NAMED_METHOD("set_Enabled", SetEnabled);
    VORNA_NAMED_METHOD("get_TypeFilter", GetTypeFilter);
    VORNA_NAMED_METHOD("set_TypeFilter", SetTypeFilter);
    VORNA_METHOD(IsTypeAllowed);
    VORNA_METHOD(LogOfType).Virtual();
    VORNA_METHOD(LogOfTypeWithContext).Virtual();
    VORNA_METHOD(LogFormat).Virtual();
    VORNA_METHOD(LogException).Virtual();
    VORNA_METHOD(MessageText);
VORNA_CLASS_END
