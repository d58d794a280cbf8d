// The HUD's score, run-score and trick labels for test scenes without the full interface: three
// labels on the UI manager's own object, switched off (no panel draws them; they hold their
// text), and the text a label shows.
#pragma once

#include <string>

#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UILabel.h"

inline void AttachHudLabelsForTests(UIController& ui)
{
    Managed::Ref<VornaEngine::GameObject> object = ui.GetGameObject();
    for (Managed::Ref<UILabel>* label : {&ui.scoreLabel, &ui.runScoreLabel, &ui.trickLabel})
    {
        *label = object->AddComponentOfType<UILabel>();
        (*label)->SetEnabled(false);
    }
}

inline std::string LabelText(const UILabel* label)
{
    return label != nullptr ? System::String::ToUTF8(label->GetText().Get()) : std::string();
}
