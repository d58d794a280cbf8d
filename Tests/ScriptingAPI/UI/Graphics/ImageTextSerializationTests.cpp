// Images, texts and effects as scene data and tools see them: their menus, obsolete members and
// former field names, and a stored text and image read back with their after-load repairs (the
// font settings' size clamps in the text's nested record, the image's fill start and fraction).
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Graphics/FontSettings.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/Outline.h"
#include "ScriptingAPI/UI/Graphics/PositionAsUV1.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tests/ScriptingAPI/UI/AttributeTextForTests.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::UI::FillShape;
using VornaEngine::UI::FontSettings;
using VornaEngine::UI::Text;
using UIImage = VornaEngine::UI::Image;

namespace
{
// The fallback text matches none of the texts expected below, so getting it back fails the
// comparison.
std::string TextOf(const std::vector<Managed::AttributeData>& attributes, const Managed::Class& type)
{
    return AttributeTextOf(attributes, type, "(no text)");
}

// A field that is not found is reported as a failure and then gives an empty string, which is also
// the result for a field without a former name. The check on the pointer is what tells the two
// apart when an empty string is expected.
std::string FormerName(const Managed::Class& klass, const char* field)
{
    const Managed::Field* found = klass.GetFieldByName(field);
    EXPECT_NE(found, nullptr) << field;
    return found != nullptr ? TextOf(found->GetAttributes(), VornaEngine::Serialization::FormerlySerializedAsAttribute::StaticClass()) : "";
}

class ImageTextSerializationTest : public UIFrameworkScene
{
};
}

TEST_F(ImageTextSerializationTest, MenusObsoleteTextsAndFormerNamesAreInTheMetadata)
{
    const Managed::Class& menu = VornaEngine::ComponentMenuAttribute::StaticClass();
    EXPECT_EQ(TextOf(UIImage::StaticClass().GetAttributes(), menu), "UI/Image");
    EXPECT_EQ(TextOf(Text::StaticClass().GetAttributes(), menu), "UI/Text");
    EXPECT_EQ(TextOf(VornaEngine::UI::Shadow::StaticClass().GetAttributes(), menu), "UI/Effects/Shadow");
    EXPECT_EQ(TextOf(VornaEngine::UI::Outline::StaticClass().GetAttributes(), menu), "UI/Effects/Outline");
    EXPECT_EQ(TextOf(VornaEngine::UI::PositionAsUV1::StaticClass().GetAttributes(), menu), "UI/Effects/Position As UV1");
    const Managed::Class& obsolete = System::ObsoleteAttribute::StaticClass();
    // The attribute sits on the property's setter, so it is looked up on the method
    // set_eventAlphaThreshold and not on a field. The whole text is compared, including the
    // upgrade hint after the arrow.
    EXPECT_EQ(TextOf(UIImage::StaticClass().FindMethod("set_eventAlphaThreshold")->GetAttributes(), obsolete),
              "eventAlphaThreshold has been deprecated. Use eventMinimumAlphaThreshold instead (VornaUpgradable) -> alphaHitTestMinimumThreshold");
    // The lookup goes by name alone, and the text compared below shows that it finds the
    // deprecated form, the one that sends callers to the VertexHelper form.
    const Managed::Method* meshForm = VornaEngine::UI::IMeshModifier::StaticClass().FindMethod("ModifyMesh");
    ASSERT_NE(meshForm, nullptr);
    EXPECT_EQ(TextOf(meshForm->GetAttributes(), obsolete), "use IMeshModifier.ModifyMesh (VertexHelper verts) instead");

    // Data saved under an old field name finds its renamed field only through these attributes, so
    // a changed or dropped name would make stored values fall back to defaults without an error.
    EXPECT_EQ(FormerName(UIImage::StaticClass(), "m_SourceSprite"), "m_Frame");
    const Managed::Class& settings = FontSettings::StaticClass();
    EXPECT_EQ(FormerName(settings, "m_FontAsset"), "font");
    EXPECT_EQ(FormerName(settings, "m_TextSize"), "fontSize");
    EXPECT_EQ(FormerName(settings, "m_TextStyle"), "fontStyle");
    EXPECT_EQ(FormerName(settings, "m_Anchor"), "alignment");
    EXPECT_EQ(FormerName(settings, "m_MarkupEnabled"), "richText");
    // This field carries no former name, which shows that the helper does not report one for every
    // field of the record.
    EXPECT_EQ(FormerName(settings, "m_AutoSize"), "");
}

TEST_F(ImageTextSerializationTest, AStoredTextAndImageReadBackRepaired)
{
    using UIFrameworkTests::NewFieldsOf;
    Managed::Ref<Text> text = NewFieldsOf<Text>();
    // The values go straight into the fields, past the setters, so the stored data is really out
    // of range and only the load can repair it. The size of 400 and the minimum of 500 both come
    // down to 300; the maximum of 20 lies below that minimum and is lifted to 300.
    text->m_FontSettings->m_TextSize = 400;
    text->m_FontSettings->m_AutoSizeMin = 500;
    text->m_FontSettings->m_AutoSizeMax = 20;
    // An anchor of 7 needs no repair and has to come back unchanged, as does the text.
    text->m_FontSettings->m_Anchor = 7;
    text->m_ShownText = System::String::New("stored");
    // Reading into a second, fresh object means that the values checked come from the stored data
    // and its repair, not from what was set on the first.
    Managed::Ref<Text> readText = NewFieldsOf<Text>();
    UIFrameworkTests::RoundTrip(*text, *readText);
    EXPECT_EQ(readText->GetTextSize(), 300);
    EXPECT_EQ(readText->GetAutoSizeMin(), 300);
    EXPECT_EQ(readText->GetAutoSizeMax(), 300);
    EXPECT_EQ(readText->GetAnchor(), 7);
    EXPECT_STREQ(readText->GetShownText()->ToUTF8().c_str(), "stored");

    Managed::Ref<UIImage> image = NewFieldsOf<UIImage>();
    image->m_FillShape = FillShape::AcrossX;
    // A start of 3 does not exist for AcrossX, and it goes back to 0 instead of to the nearest
    // valid start. The fraction is treated differently: 3 is clamped to 1.
    image->m_FillStart = 3;
    image->m_FillFraction = 3.0f;
    image->m_DrawCenter = false;
    Managed::Ref<UIImage> readImage = NewFieldsOf<UIImage>();
    UIFrameworkTests::RoundTrip(*image, *readImage);
    EXPECT_EQ(readImage->GetFillShape(), FillShape::AcrossX);
    EXPECT_EQ(readImage->GetFillStart(), 0);
    EXPECT_EQ(readImage->GetFillFraction(), 1.0f);
    EXPECT_FALSE(readImage->GetDrawCenter());
}
