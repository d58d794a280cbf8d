// TypewriterEffect: reveals the text of the label on its object a few characters at a time, on
// the unscaled clock, pausing longer after sentence ends and line breaks and optionally fading
// each revealed piece in. Markup symbols appear at once with the next visible character; a run
// of full stops appears at once too. When everything shows (or the effect is finished early)
// the finish callbacks run while current names the effect. Without a label it does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/GrowList.h"

class UILabel;

class TypewriterEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TypewriterEffect, VornaEngine::GameBehaviour)
public:
    // One revealed piece still fading in: where it starts in the full text, its text, its alpha.
    class FadingPiece : public System::Object
    {
        VORNA_CLASS(FadingPiece, System::Object)
    public:
        int32_t index = 0;
        Managed::Ref<System::String> text;
        float alpha = 0.0f;
    };

    void Construct();

    bool GetIsActive() const { return active; }
    void Restart();
    // Shows the whole text at once (unless a restart is pending) and runs the callbacks.
    void Finish();
    void OnEnable();
    void OnDisable() { Finish(); }
    void Update();

    static TypewriterEffect* GetCurrent() { return current.Get(); }

    int32_t charactersPerSecond = 20;
    float fadeInDuration = 0.0f;
    float periodDelay = 0.0f;
    float newLineDelay = 0.0f;
    bool keepFullSize = false;
    Managed::Ref<EventDelegate::List> onFinished;
    Managed::Ref<UILabel> label;
    Managed::Ref<System::String> fullText;
    int32_t currentOffset = 0;
    float nextCharTime = 0.0f;
    bool restartPending = true;
    bool active = false;
    Managed::Ref<GrowList<Managed::Ref<FadingPiece>>> fadeList;

    static Managed::Ref<TypewriterEffect> current;

private:
    // Reveals what is due at the time; false when the label or text is missing.
    void Reveal(float now);
    void AdvanceFades(float delta);
    // The revealed part, then the invisible rest when the label keeps its full size.
    void ShowRevealed();
    void ShowFading();
    void AppendHiddenRest(std::u16string& builder) const;
    void RunFinished();

    std::u16string m_Builder;
};
