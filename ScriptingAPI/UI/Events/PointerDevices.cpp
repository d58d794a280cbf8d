/*
 * Answers from the override in s_Answers while one is set, and otherwise asks Input on each call.
 */
#include "ScriptingAPI/UI/Events/PointerDevices.h"

#include <optional>

#include "ScriptingAPI/Core/Input.h"

namespace VornaEngine::UI
{
namespace
{
std::optional<PointerDeviceAnswers> s_Answers;
}

bool PointerDevices::IsMousePresent()
{
    return s_Answers ? s_Answers->mousePresent : Input::GetMousePresent();
}

bool PointerDevices::IsTouchSupported()
{
    return s_Answers ? s_Answers->touchSupported : Input::GetTouchSupported();
}

void PointerDevices::SetAnswers(const PointerDeviceAnswers* answers)
{
    // The answers are copied, so the caller's struct need not outlive the call.
    if (answers != nullptr)
        s_Answers = *answers;
    else
        s_Answers.reset();
}
}
