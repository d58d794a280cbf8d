/*
 * Prints the argument of each call to the console beside the name of the object the script sits
 * on. Text is converted to UTF-8 and an index is printed in decimal. No state is kept, so repeated
 * calls print repeated lines.
 */
#include "Tools/ContentBuilder/SampleScripts/UIAnswer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void UIAnswer::Answer(System::String* text)
{
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("UIAnswer '%s': %s\n", name.c_str(), System::String::ToUTF8(text).c_str());
}

void UIAnswer::AnswerIndex(int32_t index)
{
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("UIAnswer '%s': %d\n", name.c_str(), index);
}
}

VORNA_CLASS_BEGIN(BmxSamples::UIAnswer, "BmxSamples", "UIAnswer", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Answer);
    VORNA_METHOD(AnswerIndex);
VORNA_CLASS_END
