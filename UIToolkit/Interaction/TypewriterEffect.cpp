/*
 * Reveals a label's text over successive updates. OnEnable or Restart marks a new pass, and the
 * next Update captures the label and its wrapped text before Reveal moves currentOffset through
 * it. Without a fade, Reveal writes the label itself; with one it queues pieces, whose alpha
 * Update advances before ShowFading writes them. A pass ends when the offset reaches the end of
 * the text or when Finish is called, and both run the finish callbacks.
 */
#include "UIToolkit/Interaction/TypewriterEffect.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UILabel.h"

Managed::Ref<TypewriterEffect> TypewriterEffect::current;

namespace typewritereffect
{
bool EndsSentence(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

// A null string gives an empty view. The view does not own its characters, so the string must stay
// alive while it is used.
std::u16string_view Chars(System::String* text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text->GetChars(), size_t(text->GetLength()));
}
}

void TypewriterEffect::Construct()
{
    onFinished = Managed::New<EventDelegate::List>();
    fullText = System::String::New("");
    fadeList = Managed::New<GrowList<Managed::Ref<FadingPiece>>>();
}

void TypewriterEffect::Restart()
{
    // Ends a running pass first, so its callbacks run before the new one begins. The flags are set
    // afterwards because Finish clears active.
    Finish();
    restartPending = active = true;
    currentOffset = 0;
    nextCharTime = 0.0f;
    // Called directly so that the first characters appear now and not at the next update.
    Update();
}

void TypewriterEffect::OnEnable()
{
    restartPending = true;
    active = true;
}

void TypewriterEffect::RunFinished()
{
    current = this;
    EventDelegate::InvokeAll(onFinished.Get());
    current = nullptr;
}

void TypewriterEffect::Finish()
{
    if (!active)
        return;
    // Cleared before the callbacks, so a callback that calls Finish again returns at once.
    active = false;
    // While a restart is pending, fullText is still empty or from an earlier pass, and writing it
    // would overwrite the label's present text.
    if (!restartPending)
    {
        currentOffset = fullText->GetLength();
        fadeList->Clear();
        if (VornaEngine::Object::OperatorBool(label.Get()))
            label->SetText(fullText.Get());
    }
    RunFinished();
}

void TypewriterEffect::Update()
{
    if (!active)
        return;
    if (restartPending)
    {
        currentOffset = 0;
        // A pass that starts again does not catch up on the time since the last one.
        nextCharTime = 0.0f;
        restartPending = false;
        label = GetComponent<UILabel>();
        // Captured once per pass, since the label's own text is replaced by partial text from here
        // on.
        fullText = VornaEngine::Object::OperatorBool(label.Get()) ? label->GetWrappedText() : System::String::New("");
        fadeList->Clear();
    }
    if (!VornaEngine::Object::OperatorBool(label.Get()) || typewritereffect::Chars(fullText.Get()).empty())
        return;
    Reveal(UnscaledClock::GetTime());
    // The offset can be one past the length when the text ends in a markup symbol, hence the
    // comparison with >=.
    if (currentOffset >= fullText->GetLength())
    {
        // Pieces still fading are dropped: the whole text shows at full alpha.
        fadeList->Clear();
        label->SetText(fullText.Get());
        RunFinished();
        active = false;
        return;
    }
    if (fadeList->size > 0)
    {
        AdvanceFades(UnscaledClock::GetDeltaTime());
        // ShowFading reads the first piece, so it must not run on an empty list. ShowRevealed then
        // writes the text without alpha tags.
        if (fadeList->size == 0)
            ShowRevealed();
        else
            ShowFading();
    }
}

void TypewriterEffect::Reveal(float now)
{
    const std::u16string_view chars = typewritereffect::Chars(fullText.Get());
    const int32_t length = int32_t(chars.size());
    // Several characters can fall due in one update. At 20 per second with the next due at 10.05,
    // an update at 10.12 reveals two, and the next is due at 10.15.
    while (currentOffset < length && nextCharTime <= now)
    {
        // Taken before symbols are skipped, so a fading piece includes the markup in front of its
        // character.
        const int32_t last = currentOffset;
        // Keeps the division below away from zero; the corrected value is stored in the field.
        charactersPerSecond = charactersPerSecond > 1 ? charactersPerSecond : 1;
        // The body is empty because the call itself moves currentOffset past a symbol.
        if (label->GetEncoding())
            while (XeloText::SkipSymbolInString(fullText.Get(), currentOffset))
            {
            }
        currentOffset += 1;
        // Symbols at the very end leave no character to show, and the index below would lie
        // outside the text.
        if (currentOffset > length)
            break;
        const char16_t c = chars[size_t(currentOffset - 1)];
        float delay = 1.0f / float(charactersPerSecond);
        if (c == u'\n')
            delay += newLineDelay;
        else if (typewritereffect::EndsSentence(c))
        {
            // A run of full stops shows at once and pauses once per stop.
            int32_t stops = 1;
            while (c == u'.' && currentOffset < length && chars[size_t(currentOffset)] == u'.')
            {
                ++currentOffset;
                ++stops;
            }
            // Pauses only before whitespace, a control character or the end, so the stop in "3.14"
            // adds nothing. With periodDelay 0.3 at 20 per second, "Wait... no" pauses 0.05 + 3 *
            // 0.3 = 0.95 seconds after its stops.
            if (currentOffset == length || chars[size_t(currentOffset)] <= u' ')
                delay += periodDelay * float(stops);
        }
        // Zero marks the first character of a pass, which is timed from now. Later ones are timed
        // from the previous due time, so uneven updates do not slow the reveal.
        nextCharTime = delay + (nextCharTime != 0.0f ? nextCharTime : now);
        if (fadeInDuration == 0.0f)
            ShowRevealed();
        else
        {
            Managed::Ref<FadingPiece> piece = Managed::New<FadingPiece>();
            piece->index = last;
            piece->text = System::String::New(chars.data() + last, currentOffset - last);
            fadeList->Add(piece);
        }
    }
}

void TypewriterEffect::AdvanceFades(float delta)
{
    for (int32_t i = 0; i < fadeList->size;)
    {
        FadingPiece& piece = *(*fadeList)[i];
        // With a duration of 0.5 and a delta of 0.1, a piece gains 0.2 per update. Pieces are
        // queued only when the duration is not zero.
        piece.alpha += delta / fadeInDuration;
        if (piece.alpha >= 1.0f)
            fadeList->RemoveAt(i);
        else
            ++i;
    }
}

void TypewriterEffect::AppendHiddenRest(std::u16string& builder) const
{
    if (!keepFullSize)
        return;
    for (const char* marker = XeloToolkitTexts::kInvisibleMarker; *marker != 0; ++marker)
        builder.push_back(char16_t(*marker));
    // The offset must not exceed the text's length, or substr throws. Reveal breaks off and Update
    // finishes before either could show text with such an offset.
    builder.append(typewritereffect::Chars(fullText.Get()).substr(size_t(currentOffset)));
}

void TypewriterEffect::ShowRevealed()
{
    m_Builder.assign(typewritereffect::Chars(fullText.Get()).substr(0, size_t(currentOffset)));
    AppendHiddenRest(m_Builder);
    label->SetText(System::String::New(m_Builder.data(), int32_t(m_Builder.size())).Get());
}

void TypewriterEffect::ShowFading()
{
    // Everything before the oldest piece is already opaque. Pieces are queued in text order and
    // gain alpha equally, so the oldest leaves first and the rest join without gaps up to
    // currentOffset.
    m_Builder.assign(typewritereffect::Chars(fullText.Get()).substr(0, size_t((*fadeList)[0]->index)));
    for (int32_t i = 0; i < fadeList->size; ++i)
    {
        const FadingPiece& piece = *(*fadeList)[i];
        m_Builder.push_back(u'[');
        // The encoded string is a temporary that lives until this statement ends, long enough for
        // the append to copy it.
        m_Builder.append(typewritereffect::Chars(XeloText::EncodeAlphaHex(piece.alpha).Get()));
        m_Builder.push_back(u']');
        m_Builder.append(typewritereffect::Chars(piece.text.Get()));
    }
    AppendHiddenRest(m_Builder);
    label->SetText(System::String::New(m_Builder.data(), int32_t(m_Builder.size())).Get());
}

VORNA_CLASS_BEGIN(TypewriterEffect::FadingPiece, "", "FadingPiece", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(TypewriterEffect);
    VORNA_FIELD(index).Public();
    VORNA_FIELD(text).Public();
    VORNA_FIELD(alpha).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TypewriterEffect, "", "TypewriterEffect", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Typewriter Effect");
    VORNA_FIELD(charactersPerSecond).Public();
    VORNA_FIELD(fadeInDuration).Public();
    VORNA_FIELD(periodDelay).Public();
    VORNA_FIELD(newLineDelay).Public();
    VORNA_FIELD(keepFullSize).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(label).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(fullText).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(currentOffset).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(nextCharTime).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(restartPending).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(active).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(fadeList).Flags(Managed::kFieldNotSerialized);
    VORNA_STATIC_FIELD(current);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_isActive", GetIsActive);
    VORNA_METHOD(Restart);
    VORNA_METHOD(Finish);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Update);
VORNA_CLASS_END
