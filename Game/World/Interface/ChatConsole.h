// ChatConsole: a chat-style console. What is typed into the input field on its object goes, once
// submitted and stripped of markup, into a toolkit text list; the list can start with a page of
// sample lines so the layout can be judged.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIInput;
class UITextList;

class ChatConsole : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChatConsole, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSampleLineCount = 30;

    // Takes the input field of its own object and keeps its label to one line; fills the list
    // with the sample lines when asked to.
    void Start();
    // The input's submit callback: a text left after stripping goes to the list, and the field
    // is cleared and loses the focus.
    void OnSubmit();

    // --- Fields, in declaration order ---
    Managed::Ref<UITextList> textList;
    bool fillOnStart;
    Managed::Ref<UIInput> input;
};
