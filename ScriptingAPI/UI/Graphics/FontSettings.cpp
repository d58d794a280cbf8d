/*
 * Builds a text element's font settings with usable starting values, pulls the three sizes back
 * into order after a load, and registers the class and its two overflow enums with the managed
 * runtime. CreateDefault is the source of the starting values, since the header's own initialisers
 * leave sizes and line height at zero. Setters store what they are given, so the size order is
 * restored only when OnAfterDeserialize runs. The registration at the end decides which fields are
 * saved, under which earlier names they still load, and which accessors managed code can call.
 */
#include "ScriptingAPI/UI/Graphics/FontSettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
// Writes each field, because a bare object has size 0, line height 0 and markup off. The sizes
// chosen here already satisfy the order that OnAfterDeserialize enforces: 10 ≤ 14 ≤ 40 ≤ 300.
Managed::Ref<FontSettings> FontSettings::CreateDefault()
{
    Managed::Ref<FontSettings> settings = Managed::New<FontSettings>();
    settings->m_FontAsset = nullptr;
    settings->m_TextSize = 14;
    settings->m_TextStyle = 0;
    settings->m_AutoSize = false;
    settings->m_AutoSizeMin = 10;
    settings->m_AutoSizeMax = 40;
    settings->m_Anchor = 0;
    settings->m_AlignToGlyphBounds = false;
    settings->m_MarkupEnabled = true;
    settings->m_WidthOverflow = WidthOverflowMode::WrapLines;
    settings->m_HeightOverflow = HeightOverflowMode::ClipLines;
    // A factor of one leaves the line height unscaled; the field's own initial value of zero would
    // collapse the lines onto each other.
    settings->m_LineHeightScale = 1.0f;
    return settings;
}

// The text size must be clamped first, because it then serves as the upper bound of the minimum
// and the lower bound of the maximum. Loaded values of size 400, minimum 350 and maximum 20 become
// 300, then 300, then 300. With a size of 20, a minimum of 30 drops to 20 and a maximum of 15
// rises to 20, so the range always contains the size itself.
void FontSettings::OnAfterDeserialize()
{
    m_TextSize = Mathf::ClampInt(m_TextSize, 0, kLargestTextSize);
    m_AutoSizeMin = Mathf::ClampInt(m_AutoSizeMin, 0, m_TextSize);
    m_AutoSizeMax = Mathf::ClampInt(m_AutoSizeMax, m_TextSize, kLargestTextSize);
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(WidthOverflowMode, "VornaEngine.UI", "WidthOverflowMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(HeightOverflowMode, "VornaEngine.UI", "HeightOverflowMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(FontSettings, "VornaEngine.UI", "FontSettings", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    // The former name lets data saved under "font" still load into this field. Renaming a
    // serialized field without adding such a name loses the values already saved.
    VORNA_FIELD(m_FontAsset).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("font");
    VORNA_FIELD(m_TextSize).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("fontSize");
    VORNA_FIELD(m_TextStyle).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("fontStyle");
    VORNA_FIELD(m_AutoSize).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_AutoSizeMin).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_AutoSizeMax).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_Anchor).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("alignment");
    VORNA_FIELD(m_AlignToGlyphBounds).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_MarkupEnabled).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("richText");
    VORNA_FIELD(m_WidthOverflow).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_HeightOverflow).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_LineHeightScale).Attribute<VornaEngine::SerializeField>();
    VORNA_METHOD(CreateDefault);
    // Accessors are registered under the get_ and set_ names that .NET gives to property methods,
    // so these strings are what managed callers bind to, not the C++ names.
    VORNA_NAMED_METHOD("get_fontAsset", GetFontAsset);
    VORNA_NAMED_METHOD("set_fontAsset", SetFontAsset);
    VORNA_NAMED_METHOD("get_textSize", GetTextSize);
    VORNA_NAMED_METHOD("set_textSize", SetTextSize);
    VORNA_NAMED_METHOD("get_textStyle", GetTextStyle);
    VORNA_NAMED_METHOD("set_textStyle", SetTextStyle);
    VORNA_NAMED_METHOD("get_autoSize", GetAutoSize);
    VORNA_NAMED_METHOD("set_autoSize", SetAutoSize);
    VORNA_NAMED_METHOD("get_autoSizeMin", GetAutoSizeMin);
    VORNA_NAMED_METHOD("set_autoSizeMin", SetAutoSizeMin);
    VORNA_NAMED_METHOD("get_autoSizeMax", GetAutoSizeMax);
    VORNA_NAMED_METHOD("set_autoSizeMax", SetAutoSizeMax);
    VORNA_NAMED_METHOD("get_anchor", GetAnchor);
    VORNA_NAMED_METHOD("set_anchor", SetAnchor);
    VORNA_NAMED_METHOD("get_alignToGlyphBounds", GetAlignToGlyphBounds);
    VORNA_NAMED_METHOD("set_alignToGlyphBounds", SetAlignToGlyphBounds);
    VORNA_NAMED_METHOD("get_markupEnabled", GetMarkupEnabled);
    VORNA_NAMED_METHOD("set_markupEnabled", SetMarkupEnabled);
    VORNA_NAMED_METHOD("get_widthOverflow", GetWidthOverflow);
    VORNA_NAMED_METHOD("set_widthOverflow", SetWidthOverflow);
    VORNA_NAMED_METHOD("get_heightOverflow", GetHeightOverflow);
    VORNA_NAMED_METHOD("set_heightOverflow", SetHeightOverflow);
    VORNA_NAMED_METHOD("get_lineHeightScale", GetLineHeightScale);
    VORNA_NAMED_METHOD("set_lineHeightScale", SetLineHeightScale);
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
VORNA_CLASS_END
