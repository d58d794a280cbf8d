// The colour chooser: the field's colours at the eight telling points, the texture it paints at
// start (RGB, trilinear, clamped, sampled at the shifted texel coordinates), choosing by point,
// by colour (first of equal texels) and under the pointer, the marker placed over the choice,
// pans stopped at the edges, presses ignored under the controller scheme and the texture
// destroyed with the chooser.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UIColorChooser.h"
#include "UIToolkit/UI/UITexture.h"

using VornaEngine::Color;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace UIColorChooserTests
{
VORNA_DECLARE_ASSEMBLY(UIColorChooserTestAssembly)
VORNA_ASSEMBLY(UIColorChooserTestAssembly, "UIColorChooserTests.dll")

inline std::vector<Color>& Changes()
{
    static std::vector<Color> s_Changes;
    return s_Changes;
}

// Notes the value of the chooser named current in each change callback.
class ChangeListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChangeListener, VornaEngine::GameBehaviour)
public:
    void Changed() { Changes().push_back(UIColorChooser::current->value); }
};
}

VORNA_CLASS_BEGIN(UIColorChooserTests::ChangeListener, "UIColorChooserTests", "ChangeListener",
                  UIColorChooserTests::UIColorChooserTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Changed);
VORNA_CLASS_END

namespace
{
class UIColorChooserTest : public InteractionScene
{
protected:
    void SetUp() override
    {
        InteractionScene::SetUp();
        UIColorChooserTests::Changes().clear();
    }
    // A chooser over a centred texture widget of that size at the origin, with a marker and a
    // change listener, started under the scene's event camera.
    Managed::Ref<UIColorChooser> MakeChooser(int32_t w, int32_t h)
    {
        MakeEventCamera("camera");
        Managed::Ref<VornaEngine::GameObject> root = MakeObject("root");
        AddPanel(root.Get());
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("chooser", root.Get());
        m_Widget = object->AddComponentOfType<UITexture>();
        m_Widget->SetDimensions(w, h);
        m_Marker = MakeWidget("marker", 4, 4, root.Get());
        Managed::Ref<UIColorChooser> chooser = object->AddComponentOfType<UIColorChooser>();
        chooser->selectionWidget = m_Marker;
        Managed::Ref<UIColorChooserTests::ChangeListener> listener = object->AddComponentOfType<UIColorChooserTests::ChangeListener>();
        Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(listener.Get(), System::String::New("Changed").Get());
        EventDelegate::AddEntry(chooser->onChange.Get(), entry.Get());
        chooser->Start();
        UIColorChooserTests::Changes().clear();
        return chooser;
    }
    static void ExpectColor(const Color& expected, const Color& c, float tolerance, const std::string& what)
    {
        EXPECT_NEAR(expected.r, c.r, tolerance) << what;
        EXPECT_NEAR(expected.g, c.g, tolerance) << what;
        EXPECT_NEAR(expected.b, c.b, tolerance) << what;
        EXPECT_EQ(1.0f, c.a) << what;
    }
    Vector3 MarkerAt() { return m_Marker->GetTransform()->GetPosition(); }

    Managed::Ref<UITexture> m_Widget;
    Managed::Ref<UIWidget> m_Marker;
};
}

TEST_F(UIColorChooserTest, TheFieldRunsThroughTheHuesFromBlackAtTheBottomToWhiteAtTheTop)
{
    struct Case
    {
        float x, y;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, {1, 1, 1, 1}},          {0.3f, 0.0f, {0, 0, 0, 1}},         {0.9f, 0.0f, {0, 0, 0, 1}},
        {0.0f, 0.5f, {1, 0, 0, 1}},          {2.0f / 7, 0.5f, {0, 1, 0, 1}},      {4.0f / 7, 0.5f, {0, 0, 1, 1}},
        {1.0f, 0.5f, {0.5f, 0.5f, 0.5f, 1}}, {1.0f / 7, 0.25f, {0.5f, 0.5f, 0, 1}}, {1.0f / 7, 0.75f, {1, 1, 0.5f, 1}},
        // Outside 0..1 the curves hold their end keys.
        {-0.5f, 0.5f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases)
        ExpectColor(c.expected, UIColorChooser::SampleAt(c.x, c.y), 1e-5f, std::to_string(c.x) + ", " + std::to_string(c.y));
}

TEST_F(UIColorChooserTest, StartPaintsTheFieldIntoAnRGBTextureOfTheWidgetsSizeAtShiftedCoordinates)
{
    Managed::Ref<UIColorChooser> chooser = MakeChooser(16, 8);
    ASSERT_TRUE(chooser->fieldTexture);
    EXPECT_EQ(chooser->fieldTexture.Get(), m_Widget->GetMainTexture().Get());
    auto& native = *static_cast<::Texture2D*>(chooser->fieldTexture->GetCachedPtr());
    EXPECT_EQ(16, native.GetDataWidth());
    EXPECT_EQ(8, native.GetDataHeight());
    EXPECT_EQ(UIColorChooser::kFieldFormat, int32_t(native.GetTextureFormat()));
    EXPECT_EQ(UIColorChooser::kFieldFilterMode, native.GetSettings().m_FilterMode);
    EXPECT_EQ(UIColorChooser::kFieldWrapMode, native.GetSettings().m_WrapMode);
    // Texel row 0 samples below the field, where the colour turns negative and the texture holds 0.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{5, 5}, std::pair{15, 7}})
    {
        Color expected = UIColorChooser::SampleAt(float(x - 1) / 16.0f, float(y - 1) / 8.0f);
        expected = Color{std::max(expected.r, 0.0f), std::max(expected.g, 0.0f), std::max(expected.b, 0.0f), 1.0f};
        ExpectColor(expected, chooser->fieldTexture->GetPixel(x, y), 1.0f / 255.0f, "texel " + std::to_string(x) + ", " + std::to_string(y));
    }
}

TEST_F(UIColorChooserTest, ChoosingByColourKeepsTheFirstOfEqualTexelsAndTheRequestedColour)
{
    Managed::Ref<UIColorChooser> chooser = MakeChooser(8, 4);
    // Texels 0 and 1 of row 3 both sample pure red (the curve holds its first key left of 0).
    const Vector2 p = chooser->SelectColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(-1.0f / 8.0f, p.x);
    EXPECT_FLOAT_EQ(0.5f, p.y);
    EXPECT_FLOAT_EQ(p.x, chooser->position.x);

    const Color wanted{0.9f, 0.1f, 0.05f, 0.5f};
    chooser->SelectColor(wanted);
    EXPECT_EQ(wanted.r, chooser->value.r);
    EXPECT_EQ(0.5f, chooser->value.a) << "the value is the colour asked for, not the texel's";
    ASSERT_EQ(2u, UIColorChooserTests::Changes().size());
    EXPECT_EQ(wanted.g, UIColorChooserTests::Changes()[1].g) << "callbacks read the value through current";
    EXPECT_FALSE(UIColorChooser::current);

    // Without a texture widget only the value changes.
    Managed::Ref<UIColorChooser> bare = MakeObject("bare")->AddComponentOfType<UIColorChooser>();
    bare->position = Vector2{0.25f, 0.75f};
    const Vector2 kept = bare->SelectColor(wanted);
    EXPECT_EQ(0.25f, kept.x);
    EXPECT_EQ(wanted.b, bare->value.b);
    EXPECT_EQ(2u, UIColorChooserTests::Changes().size());
}

TEST_F(UIColorChooserTest, ChoosingAPointClampsItSamplesThereAndPutsTheMarkerOverIt)
{
    Managed::Ref<UIColorChooser> chooser = MakeChooser(80, 40);
    chooser->SelectPoint(Vector2{1.5f, -0.2f});
    EXPECT_EQ(1.0f, chooser->position.x);
    EXPECT_EQ(0.0f, chooser->position.y);
    ExpectColor(Color{0, 0, 0, 1}, chooser->value, 1e-6f, "bottom right");
    // The widget spans -40 .. 40 by -20 .. 20 around the origin.
    EXPECT_NEAR(40.0f, MarkerAt().x, 1e-3f);
    EXPECT_NEAR(-20.0f, MarkerAt().y, 1e-3f);
    chooser->SelectPoint(Vector2{0.25f, 0.5f});
    EXPECT_NEAR(-20.0f, MarkerAt().x, 1e-3f);
    EXPECT_NEAR(0.0f, MarkerAt().y, 1e-3f);
    ExpectColor(UIColorChooser::SampleAt(0.25f, 0.5f), chooser->value, 1e-6f, "quarter");
    EXPECT_EQ(2u, UIColorChooserTests::Changes().size());
}

TEST_F(UIColorChooserTest, PressesAndDragsSampleUnderThePointerAndPansStopAtTheEdges)
{
    Managed::Ref<UIColorChooser> chooser = MakeChooser(80, 40);
    // Screen (420, 310) is world (20, 10): three quarters across and up.
    UICamera::SetLastEventPosition(Vector2{420.0f, 310.0f});
    chooser->OnPress(true);
    EXPECT_FLOAT_EQ(0.75f, chooser->position.x);
    EXPECT_FLOAT_EQ(0.75f, chooser->position.y);
    ExpectColor(UIColorChooser::SampleAt(0.75f, 0.75f), chooser->value, 1e-6f, "pressed");
    EXPECT_NEAR(20.0f, MarkerAt().x, 1e-3f);
    EXPECT_NEAR(10.0f, MarkerAt().y, 1e-3f);
    // Releases do nothing; a pointer outside the field clamps to its edge.
    chooser->OnPress(false);
    EXPECT_EQ(1u, UIColorChooserTests::Changes().size());
    UICamera::SetLastEventPosition(Vector2{0.0f, 600.0f});
    chooser->OnDrag(Vector2{1.0f, 1.0f});
    EXPECT_EQ(0.0f, chooser->position.x);
    EXPECT_EQ(1.0f, chooser->position.y);

    chooser->position = Vector2{0.9f, 0.5f};
    chooser->OnPan(Vector2{0.3f, -0.7f});
    EXPECT_EQ(1.0f, chooser->position.x);
    EXPECT_EQ(0.0f, chooser->position.y);

    // Under the controller scheme presses are ignored; drags and pans are not.
    UICamera::SetCurrentScheme(UICamera::Controller);
    ASSERT_EQ(UICamera::Controller, UICamera::GetCurrentScheme());
    UICamera::SetLastEventPosition(Vector2{420.0f, 310.0f});
    chooser->OnPress(true);
    EXPECT_EQ(1.0f, chooser->position.x);
    chooser->OnDrag(Vector2{});
    EXPECT_FLOAT_EQ(0.75f, chooser->position.x);
    UICamera::SetCurrentScheme(UICamera::Mouse);

    // A disabled chooser answers nothing.
    chooser->SetEnabled(false);
    const size_t changes = UIColorChooserTests::Changes().size();
    chooser->OnDrag(Vector2{});
    chooser->OnPan(Vector2{0.1f, 0.1f});
    EXPECT_EQ(changes, UIColorChooserTests::Changes().size());
}

TEST_F(UIColorChooserTest, DestroyingTheChooserDestroysItsTexture)
{
    Managed::Ref<UIColorChooser> chooser = MakeChooser(8, 4);
    Managed::Ref<VornaEngine::Texture2D> texture = chooser->fieldTexture;
    chooser->OnDestroy();
    EXPECT_FALSE(chooser->fieldTexture);
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(texture.Get()));
}
