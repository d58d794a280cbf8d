// The typewriter effect on the unscaled test clock (reveal rate, sentence and line pauses,
// symbols shown at once, fading, the invisible rest, finishing early) and the localize
// component on labels and button sprites.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Interaction/TypewriterEffect.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/UI/UILocalize.h"

using Managed::Ref;

namespace TypewriterAndLocalizeTests
{
// FinishListener is registered in this assembly, which lets an EventDelegate find its method by
// name.
VORNA_DECLARE_ASSEMBLY(TypewriterTestAssembly)
VORNA_ASSEMBLY(TypewriterTestAssembly, "TypewriterAndLocalizeTests.dll")

// Records which effect was current at each finish callback.
class FinishListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FinishListener, VornaEngine::GameBehaviour)
public:
    // Reads the current effect during the callback, because it is set only for that time; the
    // first case finds it null again afterwards.
    void Finished() { currents.push_back(TypewriterEffect::GetCurrent()); }
    // Plain pointers that are compared but not followed. Each test holds the effect in a Ref
    // meanwhile.
    std::vector<TypewriterEffect*> currents;
};
}

VORNA_CLASS_BEGIN(TypewriterAndLocalizeTests::FinishListener, "TypewriterAndLocalizeTests", "FinishListener",
                  TypewriterAndLocalizeTests::TypewriterTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Finished);
VORNA_CLASS_END

namespace TypewriterAndLocalizeTests
{
class TypewriterTest : public XeloTextScene
{
protected:
    void TearDown() override
    {
        // The test clock is global, so a time left set would reach the tests that run after this
        // one.
        UIToolkitUITest::ClearTestClock();
        XeloTextScene::TearDown();
    }
    // A wide label on the bitmap font with the effect armed as enabling does.
    Ref<TypewriterEffect> MakeEffect(const char16_t* text, int32_t charactersPerSecond)
    {
        Ref<VornaEngine::GameObject> object = MakeObject("typed", ScenePanel().GetGameObject().Get());
        m_Label = object->AddComponentOfType<UILabel>();
        m_Label->SetBitmapFont(MakeBitmapFont().Get());
        // Far wider than any of the short texts, so wrapping adds no line breaks to the expected
        // strings.
        m_Label->width = 1000;
        m_Label->height = 100;
        m_Label->SetText(Str(text).Get());
        m_Label->Start();
        Ref<TypewriterEffect> effect = object->AddComponentOfType<TypewriterEffect>();
        // Set before the first Update, so the rate holds from the first character on.
        effect->charactersPerSecond = charactersPerSecond;
        m_Listener = object->AddComponentOfType<FinishListener>();
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        // The target is bound by the method name "Finished", which must match the VORNA_METHOD
        // entry above.
        entry->ConstructWithTarget(m_Listener.Get(), System::String::New("Finished").Get());
        effect->onFinished->Add(entry);
        return effect;
    }
    // The label's text after an update at that unscaled time.
    std::u16string At(TypewriterEffect& effect, float time, float delta = 0.0f)
    {
        // The effect follows the second value, the unscaled time; the first stays 0. The delta
        // matters only to fading, so the other cases leave it at 0.
        UIToolkitUITest::SetTestClock(0.0f, time, delta);
        effect.Update();
        return Units(m_Label->GetText().Get());
    }

    // Filled by MakeEffect and null until then, so At() must not be called before it.
    Ref<UILabel> m_Label;
    Ref<FinishListener> m_Listener;
};

TEST_F(TypewriterTest, ASentenceEndPausesBeforeTheSpaceAndAStopBeforeALetterDoesNot)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"Hi. a.b", 10);
    effect->periodDelay = 0.5f;
    // The first update shows one character whatever the clock says, and the later times count from
    // it: at 10 characters per second the next is due 0.1 s on.
    EXPECT_EQ(u"H", At(*effect, 1.0f));
    EXPECT_EQ(u"Hi", At(*effect, 1.1f));
    EXPECT_EQ(u"Hi.", At(*effect, 1.2f));
    EXPECT_EQ(u"Hi.", At(*effect, 1.79f)) << "0.1 + 0.5 after the stop";
    // The stop appeared at 1.2, so the space is due at 1.2 + 0.1 + 0.5 = 1.8. The samples at 1.79
    // and 1.81 lie on either side, clear of rounding.
    EXPECT_EQ(u"Hi. ", At(*effect, 1.81f));
    EXPECT_EQ(u"Hi. a", At(*effect, 1.91f));
    EXPECT_EQ(u"Hi. a.", At(*effect, 2.01f));
    EXPECT_EQ(u"Hi. a.b", At(*effect, 2.11f)) << "a stop before a letter adds nothing";
    // The effect switches itself off after the last character, and the callback has run exactly
    // once by then.
    EXPECT_FALSE(effect->GetIsActive());
    EXPECT_EQ((std::vector<TypewriterEffect*>{effect.Get()}), m_Listener->currents);
    EXPECT_EQ(nullptr, TypewriterEffect::GetCurrent());
}

TEST_F(TypewriterTest, ARunOfStopsShowsAtOncePausingPerStopAndNewLinesAddTheirDelay)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"a... b\nc", 10);
    effect->periodDelay = 0.5f;
    effect->newLineDelay = 1.0f;
    EXPECT_EQ(u"a", At(*effect, 1.0f));
    // The three stops come in one step but each adds its pause, so the space is due at 1.1 + 0.1 +
    // 1.5 = 2.7.
    EXPECT_EQ(u"a...", At(*effect, 1.1f));
    EXPECT_EQ(u"a...", At(*effect, 2.69f)) << "0.1 + 3 x 0.5";
    EXPECT_EQ(u"a... ", At(*effect, 2.71f));
    EXPECT_EQ(u"a... b", At(*effect, 2.81f));
    // The line break counts as a character of its own. Shown at about 2.9, it holds back the "c"
    // until 2.9 + 0.1 + 1 = 4.0.
    EXPECT_EQ(u"a... b\n", At(*effect, 2.91f));
    EXPECT_EQ(u"a... b\n", At(*effect, 3.9f)) << "0.1 + 1 after the line break";
    EXPECT_EQ(u"a... b\nc", At(*effect, 4.02f));
}

TEST_F(TypewriterTest, SymbolsShowWithTheNextCharacterAndZeroRateActsAsOne)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"[ff0000]ab", 0);
    EXPECT_EQ(u"[ff0000]a", At(*effect, 5.0f));
    // The zero is replaced in the field itself, so the next character is due one second later, at
    // 6.0, and a time exactly on the mark already counts.
    EXPECT_EQ(1, effect->charactersPerSecond);
    EXPECT_EQ(u"[ff0000]a", At(*effect, 5.9f));
    EXPECT_EQ(u"[ff0000]ab", At(*effect, 6.0f));
}

TEST_F(TypewriterTest, FadingPiecesCarryTheirAlphaAndTheLastShowsFullyAtOnce)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"ab", 1);
    effect->fadeInDuration = 1.0f;
    // The brackets hold the piece's alpha as two hex digits. After 0.25 s of a 1 s fade it is 0.25
    // x 255, about 64 or 40 in hex; after 0.75 s it is about 191 or BF.
    EXPECT_EQ(u"[40]a", At(*effect, 1.0f, 0.25f));
    EXPECT_EQ(u"[BF]a", At(*effect, 1.5f, 0.5f));
    // Revealing the last character ends the effect, so "b" gets no fade, the codes disappear and
    // the fade list is emptied.
    EXPECT_EQ(u"ab", At(*effect, 2.0f, 0.5f));
    EXPECT_EQ(0, effect->fadeList->size);
    EXPECT_EQ(1u, m_Listener->currents.size());
}

TEST_F(TypewriterTest, KeepingTheFullSizeHidesTheRestAndFinishingShowsAll)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"abc", 10);
    effect->keepFullSize = true;
    // The unrevealed rest stays in the text behind an alpha of zero, so the label takes up its
    // full size from the start.
    EXPECT_EQ(u"a[00]bc", At(*effect, 1.0f));
    effect->Finish();
    EXPECT_EQ(u"abc", Units(m_Label->GetText().Get()));
    EXPECT_EQ(1u, m_Listener->currents.size());
    effect->Finish();
    EXPECT_EQ(1u, m_Listener->currents.size()) << "an inactive effect finishes nothing";
}

TEST_F(TypewriterTest, FinishingWhileARestartIsPendingRunsTheCallbacksAndKeepsTheText)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"abc", 10);
    // No update has run yet, so the effect has not taken in the label's text. Finish must
    // therefore leave "xyz" alone instead of writing back a text of its own.
    m_Label->SetText(Str(u"xyz").Get());
    effect->Finish();
    EXPECT_EQ(u"xyz", Units(m_Label->GetText().Get()));
    EXPECT_EQ((std::vector<TypewriterEffect*>{effect.Get()}), m_Listener->currents);
    EXPECT_FALSE(effect->GetIsActive());
}

TEST_F(TypewriterTest, ARestartedPassDoesNotCatchUpOnTheTimeSinceTheLastOne)
{
    Ref<TypewriterEffect> effect = MakeEffect(u"abc", 10);
    EXPECT_EQ(u"a", At(*effect, 1.0f));
    effect->Finish();
    m_Label->SetText(Str(u"abcd").Get());
    // Called by hand to arm the effect again. The next character of the first pass was due at 1.1,
    // so without a fresh start the update at 50 would find the whole text overdue.
    effect->OnEnable();
    EXPECT_EQ(u"a", At(*effect, 50.0f)) << "one character, not the whole text";
}

TEST_F(TypewriterTest, WithoutALabelTheEffectDoesNothing)
{
    // Built without MakeEffect, so the object has no label. The effect stays active and its offset
    // does not move.
    Ref<TypewriterEffect> effect = MakeObject("bare")->AddComponentOfType<TypewriterEffect>();
    UIToolkitUITest::SetTestClock(0.0f, 1.0f, 0.1f);
    effect->Update();
    EXPECT_TRUE(effect->GetIsActive());
    EXPECT_EQ(0, effect->currentOffset);
}

class LocalizeTest : public XeloTextScene
{
protected:
    void SetUp() override
    {
        XeloTextScene::SetUp();
        Localization::Clear();
        // Set takes language, key and text, so the table is filled without a loader. The text of
        // "flag" is the name of an atlas sprite, for the sprite case below.
        Localization::Set(Str(u"English").Get(), Str(u"Title").Get(), Str(u"The title").Get());
        Localization::Set(Str(u"English").Get(), Str(u"flag").Get(), Str(u"smile").Get());
    }
    void TearDown() override
    {
        Localization::Clear();
        XeloTextScene::TearDown();
    }
};

TEST_F(LocalizeTest, AnEmptyKeyIsTakenFromTheLabelOnceAndAnEmptyTextChangesNothing)
{
    Ref<VornaEngine::GameObject> object = MakeObject("title", ScenePanel().GetGameObject().Get());
    Ref<UILabel> label = object->AddComponentOfType<UILabel>();
    label->SetBitmapFont(MakeBitmapFont().Get());
    label->SetText(Str(u"Title").Get());
    Ref<UILocalize> localize = object->AddComponentOfType<UILocalize>();
    // Enabling comes before Start and must not translate yet; afterwards Start does it.
    localize->OnEnable();
    EXPECT_EQ(u"Title", Units(label->GetText().Get())) << "nothing before Start";
    localize->Start();
    EXPECT_EQ(u"The title", Units(label->GetText().Get()));
    // A second pass looks up the stored key "Title", not the label's present text "The title",
    // which is no key.
    localize->OnLanguageChanged();
    EXPECT_EQ(u"Title", Units(localize->key.Get()));
    EXPECT_EQ(u"The title", Units(label->GetText().Get()));
    // An empty value is ignored and does not blank the label.
    localize->SetShownValue(Str(u"").Get());
    EXPECT_EQ(u"The title", Units(label->GetText().Get()));
}

TEST_F(LocalizeTest, UnderAnInputFieldWhoseLabelItIsTheValueIsTheFieldsDefaultText)
{
    Ref<VornaEngine::GameObject> field = MakeObject("field", ScenePanel().GetGameObject().Get());
    Ref<VornaEngine::GameObject> object = MakeObject("label", field.Get());
    Ref<UILabel> label = object->AddComponentOfType<UILabel>();
    label->SetBitmapFont(MakeBitmapFont().Get());
    Ref<UIInput> input = field->AddComponentOfType<UIInput>();
    // This link decides where the value goes: the label alone, though it is a child of the field,
    // would simply take it as its text.
    input->label = label;
    Ref<UILocalize> localize = object->AddComponentOfType<UILocalize>();
    localize->key = Str(u"Title");
    // Called directly, so neither Start nor a table lookup takes part and only the destination is
    // tested.
    localize->SetShownValue(Str(u"The title").Get());
    EXPECT_EQ(u"The title", Units(input->GetDefaultText().Get()));
    // A label that is not the field's own takes the value as its text.
    input->label = nullptr;
    localize->SetShownValue(Str(u"smile").Get());
    EXPECT_EQ(u"smile", Units(label->GetText().Get()));
    EXPECT_EQ(u"The title", Units(input->GetDefaultText().Get()));
}

TEST_F(LocalizeTest, OnASpriteTheValueNamesTheSpriteAndTheButtonsNormalSprite)
{
    Ref<UIFont> font = MakeBitmapFont();
    // The sprite starts as "font" at 20 by 20, so both the new name and the new size can be seen.
    Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "font", 20, 20);
    Ref<UIButton> button = sprite->GetGameObject()->AddComponentOfType<UIButton>();
    // Ties the button to this sprite before Start runs. Its normal sprite has to change as well as
    // the sprite itself, since the button shows it in its normal state.
    button->colorTarget = sprite->GetGameObject();
    Ref<UILocalize> localize = sprite->GetGameObject()->AddComponentOfType<UILocalize>();
    localize->key = Str(u"flag");
    localize->Start();
    EXPECT_EQ(u"smile", Units(sprite->GetSpriteName().Get()));
    EXPECT_EQ(u"smile", Units(button->GetNormalSprite().Get()));
    EXPECT_EQ(16, sprite->width) << "snapped to the sprite's size";
}
}
