// The HUD for test scenes without the full interface: the score, run-score, trick and objective
// labels and the notice panel's label, view, background and slide tween, all on the UI manager's
// own object and switched off (no panel draws them; the labels hold their text; the tween switches itself
// on when it plays), with the object itself as the panel and its hidden anchor; and the text a
// label shows.
#pragma once

#include <string>

#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

inline void AttachHudLabelsForTests(UIController& ui)
{
    Managed::Ref<VornaEngine::GameObject> object = ui.GetGameObject();
    for (Managed::Ref<UILabel>* label : {&ui.scoreLabel, &ui.runScoreLabel, &ui.trickLabel, &ui.noticeLabel, &ui.objectiveLabel})
    {
        *label = object->AddComponentOfType<UILabel>();
        (*label)->SetEnabled(false);
    }
    ui.noticePanelView = object->AddComponentOfType<UIPanel>();
    ui.noticePanelView->SetEnabled(false);
    Managed::Ref<UISprite> background = object->AddComponentOfType<UISprite>();
    background->SetEnabled(false);
    ui.noticeBackground = background;
    ui.noticeTween = object->AddComponentOfType<TweenTransform>();
    ui.noticeTween->SetEnabled(false);
    ui.noticePanel = object;
    ui.noticeHiddenAnchor = object;
}

inline std::string LabelText(const UILabel* label)
{
    return label != nullptr ? System::String::ToUTF8(label->GetText().Get()) : std::string();
}
