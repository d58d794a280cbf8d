// The text scripting classes over the engine: fonts' glyph requests and records and their
// rebuilt notice, the generator's result cache (one generation for equal calls, the cleaned
// settings of a static font), its list filling and disposal, settings equality, glyph-record
// accessors, and the text mesh, GUI text and GUI layer members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Text/Scripting/TextScriptingTestClasses.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

namespace
{
using Managed::Ref;

// Drives the managed wrappers and checks them against the native objects beneath. Rebuild
// handlers, the text mesh generator cache and the recorder's list are static and outlive a test,
// so SetUp and TearDown reset them between them.
class TextScriptingTest : public ScreenFontTest
{
protected:
    void SetUp() override
    {
        ScreenFontTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the next line could use a font that was never made.
        if (HasFatalFailure())
            return;
        m_Font->m_FontNames = {"First", "Second"};
        TextMeshGeneratorCache::Flush();
        TextScriptingTests::Calls().clear();
    }
    void TearDown() override
    {
        // The handler list is static: a handler left here would still be called, with this test's
        // recorder, when a later test rebuilds a font.
        VornaEngine::Font::s_TextureRebuiltHandlers = nullptr;
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        TextMeshGeneratorCache::Flush();
        ScreenFontTest::TearDown();
    }
    template<class T>
    static Ref<T> Wrapper(Object* native)
    {
        // The cast is unchecked, so T must be the managed class that belongs to the native object.
        // Repeated calls for one object give the same wrapper, which lets the tests compare
        // wrappers by pointer.
        return Ref<T>(static_cast<T*>(GetOrCreateScriptingWrapper(native)));
    }
    GameObject& MakeGameObject(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        // TearDown destroys what is listed here, so a test may destroy a component of the object
        // but not the object itself.
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }
    VornaEngine::TextGenerationSettings Settings(Font* font)
    {
        // The braces zero every field not set below. Font size 0, normal style and no best fit
        // mean that no override is asked for until a test sets one.
        VornaEngine::TextGenerationSettings settings{};
        settings.font = Wrapper<VornaEngine::Font>(font);
        settings.color = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.horizontalOverflowMode = 1;
        settings.verticalOverflowMode = 1;
        settings.extents = VornaEngine::Vector2{200.0f, 100.0f};
        return settings;
    }
    static Ref<System::String> Text(const char* utf8) { return System::String::New(utf8); }

    std::vector<GameObject*> m_GameObjects;
};

// Glyph records are kept per size: characters requested at 20 are found at 20 and not at 31,
// although the font's own size is 16.
TEST_F(TextScriptingTest, RequestedCharactersHaveRecordsAtTheirSizeAndNoneAtAnother)
{
    Ref<VornaEngine::Font> font = Wrapper<VornaEngine::Font>(m_Font);
    font->RequestCharactersInTexture(Text("Vorna").Get(), 20, 0);
    for (char16_t c : std::u16string(u"Vorna"))
    {
        VornaEngine::CharacterInfo info{};
        ASSERT_TRUE(font->GetCharacterInfo(c, info, 20, 0)) << char(c);
        EXPECT_EQ(int32_t(c), info.index);
        EXPECT_EQ(20, info.size);
        EXPECT_EQ(9.0f, info.advance);
    }
    VornaEngine::CharacterInfo untouched{};
    // A marker value: it is still 77 after the failed lookup, so the record passed in was not
    // written to.
    untouched.index = 77;
    EXPECT_FALSE(font->GetCharacterInfo(u'V', untouched, 31, 0));
    EXPECT_EQ(77, untouched.index);
    EXPECT_TRUE(font->GetDynamic());
    EXPECT_EQ(16, font->GetFontSize());
    Ref<System::Array> names = font->GetFontNames();
    ASSERT_EQ(2, names->GetLength());
    // The second of the two names given in SetUp, which shows that their order is kept.
    EXPECT_STREQ("Second", static_cast<System::String*>(names->GetRef(1))->ToUTF8().c_str());
    EXPECT_EQ(nullptr, font->GetMaterial().Get());
}

// The numbers tell who ran and with what: 11 is tag 1 with a font (1 x 10 + 1), 21 is tag 2 with a
// font, and 100 is tag 1 through the font's own callback (1 x 100).
TEST_F(TextScriptingTest, ARebuiltNoticeRunsTheStaticHandlersInOrderThenTheFontsOwnCallback)
{
    Ref<TextScriptingTests::Recorder> first = Managed::New<TextScriptingTests::Recorder>();
    first->m_Tag = 1;
    Ref<TextScriptingTests::Recorder> second = Managed::New<TextScriptingTests::Recorder>();
    second->m_Tag = 2;
    // Binds a recorder's method to a delegate. The lookup result is dereferenced at once, so the
    // name must be one registered with the class.
    auto handler = [](TextScriptingTests::Recorder* target) {
        return System::MulticastDelegate::Create(VornaEngine::Font::FontTextureRebuiltCallback::StaticClass(), target,
                                                 *target->GetClass().FindMethod("OnFontRebuilt"));
    };
    const Ref<System::MulticastDelegate> firstHandler = handler(first.Get());
    const Ref<System::MulticastDelegate> secondHandler = handler(second.Get());
    VornaEngine::Font::AddStaticRebuildHandler(Managed::Cast<VornaEngine::Font::FontTextureRebuiltCallback>(firstHandler.Get()));
    VornaEngine::Font::AddStaticRebuildHandler(Managed::Cast<VornaEngine::Font::FontTextureRebuiltCallback>(secondHandler.Get()));
    Ref<VornaEngine::Font> font = Wrapper<VornaEngine::Font>(m_Font);
    const Ref<System::MulticastDelegate> own = System::MulticastDelegate::Create(
        VornaEngine::Font::RebuildCallback::StaticClass(), first.Get(), *first->GetClass().FindMethod("OnOwnRebuild"));
    // Set on the wrapper, while the rebuild below starts from the native font; the notice has to
    // find its way back to this same wrapper.
    font->m_RebuildCallback = Managed::Cast<VornaEngine::Font::RebuildCallback>(own.Get());
    m_Font->InvokeTextureRebuilt();
    EXPECT_EQ((std::vector<int32_t>{11, 21, 100}), TextScriptingTests::Calls());

    TextScriptingTests::Calls().clear();
    // With a null font the static handlers still run first and are handed null, hence 10 and 20.
    // The exception comes only after them, and no font's own callback follows.
    EXPECT_NE("nothing raised",
              MessageRaisedBy<System::NullReferenceException>([] { VornaEngine::Font::InvokeTextureRebuilt_Internal(nullptr); }));
    EXPECT_EQ((std::vector<int32_t>{10, 20}), TextScriptingTests::Calls());
}

// Cleaning an override of a static font logs a warning, so the number of messages tells how many
// generations took place.
TEST_F(TextScriptingTest, EqualPopulateCallsGenerateOnceAndAStaticFontsOverridesAreCleanedWithOneWarning)
{
    Font* staticFont = NewObject<Font>();
    staticFont->SetName("Pixel");
    Ref<VornaEngine::TextGenerator> generator = Managed::New<VornaEngine::TextGenerator>();
    VornaEngine::TextGenerationSettings settings = Settings(staticFont);
    settings.fontSize = 20;
    LogCapture log;
    Ref<System::String> text = Text("abc");
    generator->PopulateIfChanged(text.Get(), settings);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("'Pixel'"));
    // The settings are remembered as the caller gave them, not as cleaned. If the cleaned size 0
    // were kept, the next call with 20 would never compare equal and would generate again.
    EXPECT_EQ(20, generator->m_LastSettings.fontSize);
    // Equal text in another string, alpha nearly equal: no generation.
    settings.color.a -= 1e-7f;
    // Strings are compared by content, so a new string object with the same text still counts as
    // unchanged.
    generator->PopulateIfChanged(Text("abc").Get(), settings);
    EXPECT_EQ(1u, log.Messages().size());
    // Forgets the last result, so even an equal call generates again and logs the second message.
    generator->Invalidate();
    generator->PopulateIfChanged(text.Get(), settings);
    EXPECT_EQ(2u, log.Messages().size());
    // Now both the size and best fit are overrides, and each has its own warning: 2 + 2 = 4.
    settings.bestFit = true;
    generator->PopulateIfChanged(text.Get(), settings);
    EXPECT_EQ(4u, log.Messages().size());
    const VornaEngine::TextGenerationSettings clean = VornaEngine::TextGenerator::GetValidatedSettings(settings);
    EXPECT_EQ(0, clean.fontSize);
    EXPECT_FALSE(clean.bestFit);
}

TEST_F(TextScriptingTest, SettingsEqualityIgnoresKeepOverflowAndComparesFloatsNearly)
{
    const VornaEngine::TextGenerationSettings base = Settings(m_Font);
    VornaEngine::TextGenerationSettings other = base;
    other.generateOutsideExtents = !base.generateOutsideExtents;
    other.color.r -= 1e-7f;
    // Floats near 200 are about 0.000015 apart, so adding 0.00001 rounds up to the next value. The
    // two extents really differ and are equal only by the tolerance.
    other.extents.x += 1e-5f;
    EXPECT_TRUE(base.EqualsSettings(other));
    // Whole-number fields get no tolerance.
    other.fontStyle = 1;
    EXPECT_FALSE(base.EqualsSettings(other));
    // Starts again from the base, since the changed style would otherwise make the settings differ
    // whatever the font did.
    other = base;
    other.font = nullptr;
    EXPECT_FALSE(base.EqualsSettings(other));
}

TEST_F(TextScriptingTest, ListsStartAtTheirCapacitiesAndReuseALargeEnoughBackingArray)
{
    Ref<VornaEngine::TextGenerator> generator = Managed::New<VornaEngine::TextGenerator>();
    // The starting capacities fit 50 characters and a closing entry: 51 characters and 51 x 4 =
    // 204 vertices.
    EXPECT_EQ(204, generator->m_Verts->GetCapacity());
    EXPECT_EQ(51, generator->m_Characters->GetCapacity());
    EXPECT_EQ(20, generator->m_Lines->GetCapacity());
    ASSERT_TRUE(generator->PopulateIfChanged(Text("abcdefghij").Get(), Settings(m_Font)));
    // Ten characters and the closing quad: (10 + 1) x 4.
    EXPECT_EQ(44, generator->GetVertexCount());
    Ref<VornaEngine::TextGenerator::ListOf<VornaEngine::UIVertex>> vertices = generator->GetVertexList();
    EXPECT_EQ(44, vertices->GetCount());
    // 44 vertices fit into the 204 already reserved, so the backing array stays as it was.
    EXPECT_EQ(204, vertices->GetCapacity());
    EXPECT_EQ(10, generator->GetVisibleCharacterCount());
    // Set directly, without generating. The visible count is the smaller of the string's length
    // and the ten characters generated: 5 for this string, and still 10 for the one of twenty
    // below.
    generator->m_LastString = Text("abcde");
    EXPECT_EQ(5, generator->GetVisibleCharacterCount());
    generator->m_LastString = Text("abcdefghijklmnopqrst");
    EXPECT_EQ(10, generator->GetVisibleCharacterCount());

    Ref<VornaEngine::TextGenerator::ListOf<VornaEngine::UILineInfo>> small = Managed::New<VornaEngine::TextGenerator::ListOf<VornaEngine::UILineInfo>>();
    generator->GetLines(small.Get());
    EXPECT_EQ(1, small->GetCount());
    // A list that is too small is given exactly the room it needs, with no spare for growth.
    EXPECT_EQ(1, small->GetCapacity());
    EXPECT_EQ("The results list cannot be null",
              MessageRaisedBy<System::ArgumentException>([&] { generator->GetCharacters(nullptr); }));
}

// Dispose clears the native pointer, so a second call finds nothing left to free. Any later use
// that needs the native generator, whether it reads or generates, raises an exception instead of
// following a null pointer.
TEST_F(TextScriptingTest, ADisposedGeneratorDisposesAgainHarmlesslyAndThenRaisesGetRef)
{
    Ref<VornaEngine::TextGenerator> generator = Managed::New<VornaEngine::TextGenerator>();
    ASSERT_NE(nullptr, generator->m_Ptr);
    generator->Dispose();
    EXPECT_EQ(nullptr, generator->m_Ptr);
    generator->Dispose();
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { generator->GetVertexCount(); }));
    EXPECT_EQ("GetRef",
              MessageRaisedBy<System::NullReferenceException>([&] { generator->PopulateAlways(Text("a").Get(), Settings(m_Font)); }));
}

// Rounding down would turn -7.9 into -8; truncation gives -7. Unflipped, the bottom right corner
// is (0.25 + 0.125, 0.5). Flipped, it moves to (0.25, 0.5 + 0.25) and the top left takes its old
// place. All these fractions are exact in a float, so plain equality is enough.
TEST_F(TextScriptingTest, GlyphRecordsTruncateTowardZeroAndAFlippedGlyphSwapsTwoCorners)
{
    VornaEngine::CharacterInfo info{};
    info.advance = 7.9f;
    EXPECT_EQ(7, info.GetAdvanceInt());
    info.advance = -7.9f;
    EXPECT_EQ(-7, info.GetAdvanceInt());
    info.uv = VornaEngine::Rect{0.25f, 0.5f, 0.125f, 0.25f};
    EXPECT_EQ(0.375f, info.GetUVBottomRight().x);
    EXPECT_EQ(0.5f, info.GetUVBottomRight().y);
    info.flipped = true;
    EXPECT_EQ(0.25f, info.GetUVBottomRight().x);
    EXPECT_EQ(0.75f, info.GetUVBottomRight().y);
    EXPECT_EQ(0.375f, info.GetUVTopLeft().x);
    EXPECT_EQ(0.5f, info.GetUVTopLeft().y);
}

TEST_F(TextScriptingTest, TheTextMeshRebuildsOnlyOnChangeAndADestroyedOneRaisesWithAnEmptyText)
{
    GameObject& gameObject = MakeGameObject("Label");
    AddComponentByClassID(gameObject, MeshRenderer::kClassID);
    TextMesh& native = *static_cast<TextMesh*>(AddComponentByClassID(gameObject, TextMesh::kClassID));
    Ref<VornaEngine::TextMesh> text = Wrapper<VornaEngine::TextMesh>(&native);
    text->SetFont(Wrapper<VornaEngine::Font>(m_Font).Get());
    text->SetText(Text("ab").Get());
    // Setting the font and the first text may apply more than once, so only the difference from
    // this count is checked.
    const int32_t applied = native.GetApplyCount();
    // Another string object with the same text, which must not cause a rebuild.
    text->SetText(Text("ab").Get());
    EXPECT_EQ(applied, native.GetApplyCount());
    EXPECT_STREQ("ab", text->GetText()->ToUTF8().c_str());
    text->SetAlignment(2);
    EXPECT_EQ(2, text->GetAlignment());
    EXPECT_EQ(applied + 1, native.GetApplyCount());
    EXPECT_EQ(Wrapper<VornaEngine::Font>(m_Font).Get(), text->GetFont().Get());
    // The managed wrapper outlives its native component. From here on the native reference must
    // not be used, and the wrapper's getter has to notice the loss itself.
    DestroyObjectHighLevel(&native);
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { text->GetText(); }));
}

TEST_F(TextScriptingTest, AGUITextsMaterialIsItsOwnCopyMadeOnce)
{
    Material* fontMaterial = NewObject<Material>();
    fontMaterial->SetName("Font Material");
    m_Font->m_DefaultMaterial = fontMaterial;
    GameObject& gameObject = MakeGameObject("Label");
    GUIText& native = *static_cast<GUIText*>(AddComponentByClassID(gameObject, GUIText::kClassID));
    Ref<VornaEngine::GUIText> text = Wrapper<VornaEngine::GUIText>(&native);
    text->SetFont(Wrapper<VornaEngine::Font>(m_Font).Get());
    // The first read makes a copy of the font's material and stores it in the component, so
    // changes made through it do not touch the material shared by the font's other texts.
    Ref<VornaEngine::Object> copy = text->GetMaterial();
    ASSERT_NE(nullptr, copy.Get());
    Material* instance = static_cast<Material*>(static_cast<Object*>(copy->GetCachedPtr()));
    EXPECT_STREQ("Font Material (Instance)", instance->GetName());
    EXPECT_EQ(instance->GetInstanceID(), native.m_Material.GetInstanceID());
    // The second read returns the same wrapper, so no second copy was made.
    EXPECT_EQ(copy.Get(), text->GetMaterial().Get());
    // TearDown destroys only the listed game objects, so the test destroys the copy itself.
    DestroyObjectHighLevel(instance);

    text->SetText(Text("hi").Get());
    text->SetAlignment(1);
    text->SetColor(VornaEngine::Color{1.0f, 0.5f, 2.0f, -1.0f});
    EXPECT_EQ("hi", native.m_Text);
    EXPECT_EQ(1, native.m_Alignment);
    // Each channel is limited to 0..1 and then scaled by 255: 0.5 gives 127.5, rounded to 128,
    // while 2 becomes 255 and -1 becomes 0.
    EXPECT_EQ(ColorRGBA32(255, 128, 255, 0), native.m_Color);
}

TEST_F(TextScriptingTest, TheLayersHitTestAndTheElementsScreenRectangleReachScripts)
{
    m_Font->m_DefaultMaterial = NewObject<Material>();
    GameObject& cameraObject = MakeGameObject("Camera");
    AddComponentByClassID(cameraObject, Camera::kClassID);
    GUILayer& layer = *static_cast<GUILayer*>(AddComponentByClassID(cameraObject, GUILayer::kClassID));
    GameObject& labelObject = MakeGameObject("Label");
    // The position is a fraction of the screen, and anchor 4 centres the text on it, so the label
    // covers the middle and leaves the corners free.
    labelObject.GetTransform<Transform>()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    GUIText& label = *static_cast<GUIText*>(AddComponentByClassID(labelObject, GUIText::kClassID));
    label.m_Text = "abcd";
    label.m_Anchor = 4;
    label.SetFont(m_Font->GetInstanceID());
    layer.Render();
    Ref<VornaEngine::GUILayer> managedLayer = Wrapper<VornaEngine::GUILayer>(&layer);
    // The z of 7 differs from the label's 0 and does not prevent the hit.
    EXPECT_EQ(Wrapper<VornaEngine::GUIElement>(&label).Get(), managedLayer->HitTest(VornaEngine::Vector3{100.0f, 50.0f, 7.0f}).Get());
    EXPECT_EQ(nullptr, managedLayer->HitTest(VornaEngine::Vector3{2.0f, 2.0f, 0.0f}).Get());
    const VornaEngine::Rect rect = Wrapper<VornaEngine::GUIElement>(&label)->GetScreenRectDefault();
    // An empty rectangle on the native side matches the scripts' call without a camera.
    const Rectf native = label.GetScreenRect(Rectf());
    EXPECT_EQ(native.x, rect.x);
    EXPECT_EQ(native.width, rect.width);
    // Without this, two empty rectangles would also pass the comparisons above.
    EXPECT_GT(rect.width, 0.0f);
}
}
