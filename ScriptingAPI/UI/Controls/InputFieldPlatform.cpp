/*
 * Answers with the replacement code while one is set and with the application's code otherwise;
 * keyboard support is looked up from that same answer, so both change together.
 */
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"

#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"

namespace VornaEngine::UI
{
namespace
{
std::optional<int32_t> s_ReplacedCode;
}

int32_t InputFieldPlatform::GetPlatformCode()
{
    return s_ReplacedCode ? *s_ReplacedCode : Application::GetPlatform();
}

bool InputFieldPlatform::KeyboardSupported()
{
    return TouchScreenKeyboard::IsSupportedOnPlatformCode(GetPlatformCode());
}

void InputFieldPlatform::ReplacePlatformCode(std::optional<int32_t> code)
{
    s_ReplacedCode = code;
}
}
