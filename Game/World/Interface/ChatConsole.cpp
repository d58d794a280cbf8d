/*
 * Passes submitted text from an input field to a text list. Start fetches the field that OnSubmit
 * reads and clears, so it has to run first; the list is optional, and without it both the sample
 * fill and the submit do nothing.
 */
#include "Game/World/Interface/ChatConsole.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UITextList.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UILabel.h"

void ChatConsole::Start()
{
    input = GetComponent<UIInput>();
    input->label->SetMaxLineCount(1);
    if (!fillOnStart || !VornaEngine::Object::OperatorBool(textList.Get()))
        return;
    using namespace GameNames::SceneWidgets;
    // Lines are numbered 0 to 29, and the prefix alternates with even and odd numbers.
    for (int32_t line = 0; line < kSampleLineCount; ++line)
    {
        const std::string text = std::string(line % 2 == 0 ? kChatSampleEvenPrefix : kChatSampleOddPrefix) + kChatSampleText +
                                 std::to_string(line) + kChatSampleEnd;
        textList->Add(System::String::New(text.c_str()).Get());
    }
}

void ChatConsole::OnSubmit()
{
    if (!VornaEngine::Object::OperatorBool(textList.Get()))
        return;
    // Stripping comes before the length test, so input made up only of markup counts as empty.
    Managed::Ref<System::String> text = XeloText::StripSymbols(input->GetValue().Get());
    // Returning here leaves the field's content and focus as they were.
    if (text == nullptr || text->GetLength() == 0)
        return;
    textList->Add(text.Get());
    input->SetValue(System::String::New("").Get());
    input->SetIsSelected(false);
}

VORNA_CLASS_BEGIN(ChatConsole, "", "ChatConsole", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(textList).Public();
    VORNA_FIELD(fillOnStart).Public();
    VORNA_FIELD(input);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnSubmit);
VORNA_CLASS_END
