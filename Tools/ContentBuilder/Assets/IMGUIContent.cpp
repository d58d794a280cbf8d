/*
 * Provides the shader templates for GUI drawing and builds the default skin without image files.
 * The template getters each cache one result of MakeGUIShader. AddDefaultGUISkin draws and places
 * the images first, because the styles refer to them by instance ID, then creates the skin
 * behaviour from its script and lets FillSkin fill its managed object. Two orders must agree:
 * SkinImageIndex with kSkinImages, and the slot numbers in SkinSlotStyle with GUISKIN_SLOTS.
 */
#include "Tools/ContentBuilder/Assets/IMGUIContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ScriptSerialization/GUIStyleData.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace imguicontent
{
const char* const kProperties = "_MainTex (\"Texture\", 2D) = \"white\" { }";

// Alpha blended over everything, both faces; texture times vertex colour. With clip, the
// position in GUI space (before the projection) goes through the clip-texture matrix and the
// clip texture's alpha fades the fragment out beyond the clip rect.
ShaderTemplate MakeGUIShader(const char* name, bool clip, bool alphaOnly)
{
    ShaderTemplate shader{name, kProperties, {}, kTransparentShaderTags};
    ShaderTemplatePass pass;
    // With depth neither tested nor written, the order of the draws alone decides what lies on
    // top.
    pass.state = "Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha";
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    // The _ST vector holds the texture's scale in xy and its offset in zw, as the vertex bodies
    // below apply it.
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
    if (clip)
    {
        // These inputs are declared just for the clipped shaders, and the clipped vertex and
        // fragment bodies depend on them.
        pass.vertexUniforms.push_back({"mat4", "glstate_matrix_modelview0"});
        pass.vertexUniforms.push_back({"mat4", "vorna_GUIClipTextureMatrix"});
        pass.textures.push_back("_GUIClipTexture");
        pass.varyings.push_back({"vec2", "vs_TEXCOORD1"});
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
                          "    vs_TEXCOORD1 = (vorna_GUIClipTextureMatrix * (glstate_matrix_modelview0 * in_POSITION0)).xy;";
    }
    else
    {
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
    }
    // The colour is the vertex colour and the texture contributes its alpha alone, which suits
    // glyph images. This body reads _GUIClipTexture and vs_TEXCOORD1, which are declared under
    // clip, so alphaOnly must be passed together with clip.
    if (alphaOnly)
        pass.fragmentBody = "    vec4 color = vs_COLOR0;\n"
                            "    color.a *= texture(_MainTex, vs_TEXCOORD0).a;\n"
                            "    color.a *= texture(_GUIClipTexture, vs_TEXCOORD1).a;\n"
                            "    SV_Target0 = color;";
    else if (clip)
        pass.fragmentBody = "    vec4 color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;\n"
                            "    color.a *= texture(_GUIClipTexture, vs_TEXCOORD1).a;\n"
                            "    SV_Target0 = color;";
    else
        pass.fragmentBody = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;";
    shader.passes.push_back(pass);
    return shader;
}

// The skin images in their identifier order: name, size, corner radius and fill.
struct SkinImage
{
    const char* name;
    int32_t width;
    int32_t height;
    // At most half the smaller side, or the corner circles' centres would cross in DrawSkinImage.
    // The horizontal scrollbar uses the full half, 7 of 14 pixels, which gives round ends.
    int32_t radius;
    ColorRGBA32 fill;
};

// A value is at once the index into kSkinImages, the index into the array of instance IDs and the
// offset from kFirstGUISkinImagePathID. Moving an entry therefore means moving its table row, and
// changes the path IDs of the images.
enum SkinImageIndex
{
    kBox,
    kButtonActive,
    kButtonHover,
    kButtonOnHover,
    kButtonOn,
    kButton,
    kHorizontalScrollbarThumb,
    kHorizontalScrollbar,
    kHorizontalSlider,
    kSliderThumbActive,
    kSliderThumb,
    kSliderThumbHover,
    kToggleActive,
    kToggleHover,
    kToggleOnHover,
    kToggleOn,
    kToggleOnActive,
    kToggle,
    kVerticalScrollbarThumb,
    kVerticalScrollbar,
    kVerticalSlider,
    kWindowOn,
    kWindow,
    kTextField,
    kTextFieldOn,
    kTextFieldHover,
    // Lies outside the table on purpose; FillStyle must test for it before indexing.
    kNoImage = -1,
};

// Rows stand in the order of SkinImageIndex. Too many rows fail to compile, but a missing one
// leaves a last entry with a null name and zero size.
const SkinImage kSkinImages[kGUISkinImageCount] = {
    {"GameSkin/box.png", 16, 16, 4, ColorRGBA32(40, 40, 44, 204)},
    {"GameSkin/button active.png", 16, 16, 4, ColorRGBA32(48, 48, 52, 255)},
    {"GameSkin/button hover.png", 16, 16, 4, ColorRGBA32(92, 92, 98, 255)},
    {"GameSkin/button on hover.png", 16, 16, 4, ColorRGBA32(76, 100, 136, 255)},
    {"GameSkin/button on.png", 16, 16, 4, ColorRGBA32(60, 84, 120, 255)},
    {"GameSkin/button.png", 16, 16, 4, ColorRGBA32(72, 72, 78, 255)},
    {"GameSkin/horizontal scrollbar thumb.png", 16, 12, 6, ColorRGBA32(112, 112, 118, 255)},
    {"GameSkin/horizontal scrollbar.png", 16, 14, 7, ColorRGBA32(34, 34, 38, 255)},
    {"GameSkin/horizontalslider.png", 16, 8, 4, ColorRGBA32(30, 30, 34, 255)},
    {"GameSkin/slider thumb active.png", 12, 12, 6, ColorRGBA32(196, 196, 200, 255)},
    {"GameSkin/slider thumb.png", 12, 12, 6, ColorRGBA32(152, 152, 158, 255)},
    {"GameSkin/slidert humb hover.png", 12, 12, 6, ColorRGBA32(176, 176, 182, 255)},
    {"GameSkin/toggle active.png", 14, 14, 3, ColorRGBA32(48, 48, 52, 255)},
    {"GameSkin/toggle hover.png", 14, 14, 3, ColorRGBA32(92, 92, 98, 255)},
    {"GameSkin/toggle on hover.png", 14, 14, 3, ColorRGBA32(84, 144, 220, 255)},
    {"GameSkin/toggle on.png", 14, 14, 3, ColorRGBA32(60, 120, 200, 255)},
    {"GameSkin/toggle on active.png", 14, 14, 3, ColorRGBA32(48, 100, 172, 255)},
    {"GameSkin/toggle.png", 14, 14, 3, ColorRGBA32(72, 72, 78, 255)},
    {"GameSkin/vertical scrollbar thumb.png", 12, 16, 6, ColorRGBA32(112, 112, 118, 255)},
    {"GameSkin/vertical scrollbar.png", 14, 16, 7, ColorRGBA32(34, 34, 38, 255)},
    {"GameSkin/verticalslider.png", 8, 16, 4, ColorRGBA32(30, 30, 34, 255)},
    {"GameSkin/window on.png", 32, 32, 6, ColorRGBA32(58, 58, 66, 240)},
    {"GameSkin/window.png", 32, 32, 6, ColorRGBA32(46, 46, 52, 240)},
    {"GameSkin/textfield.png", 16, 16, 3, ColorRGBA32(24, 24, 26, 255)},
    {"GameSkin/textfield on.png", 16, 16, 3, ColorRGBA32(30, 32, 44, 255)},
    {"GameSkin/textfield hover.png", 16, 16, 3, ColorRGBA32(36, 36, 40, 255)},
};

// Opaque inside the rounded rectangle, clear outside; no mip chain (GUI images draw 1:1).
Texture2D* DrawSkinImage(const SkinImage& spec)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(spec.name);
    ImageView level;
    // Both calls have to succeed before the loop, which writes straight through the view into the
    // texture's pixels.
    if (!texture.Allocate(spec.width, spec.height, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
    {
        ErrorString(FormatString("The skin image '%s' cannot be made.", spec.name).c_str());
        return nullptr;
    }
    const ColorRGBA32 clear(0, 0, 0, 0);
    for (int32_t y = 0; y < spec.height; ++y)
        for (int32_t x = 0; x < spec.width; ++x)
        {
            // Distance of the pixel centre from the corner circle's centre, per axis.
            const float dx = std::max(0.0f, std::abs(float(x) + 0.5f - float(spec.width) * 0.5f) - (float(spec.width) * 0.5f - float(spec.radius)));
            const float dy = std::max(0.0f, std::abs(float(y) + 0.5f - float(spec.height) * 0.5f) - (float(spec.height) * 0.5f - float(spec.radius)));
            // Worked on a 16 by 16 image with radius 4: pixel (0, 0) is 7.5 from the middle on
            // both axes, less 4 gives 3.5 each, and 24.5 > 16 leaves it clear. Pixel (2, 0) gives
            // 1.5 and 3.5, and 14.5 <= 16 fills it. Along a straight edge one distance is 0, so
            // the pixel is filled.
            const bool inside = dx * dx + dy * dy <= float(spec.radius * spec.radius);
            // Copies the colour's four bytes as one RGBA32 pixel. The row address is asked for per
            // row, so no assumption is made about padding between rows. A pixel is either the fill
            // or clear; edges are not smoothed.
            std::memcpy(level.GetRowPtr(y) + x * 4, inside ? &spec.fill : &clear, 4);
        }
    return &texture;
}

// One style's stored values: backgrounds per state (image indices), offsets and layout.
struct SkinStyle
{
    // States left at kNoImage get no background, so a style needs to name just the images it has.
    int32_t normal = kNoImage, hover = kNoImage, active = kNoImage, focused = kNoImage;
    int32_t onNormal = kNoImage, onHover = kNoImage, onActive = kNoImage, onFocused = kNoImage;
    RectOffset border, margin, padding, overflow;
    int32_t alignment = 0;
    bool wordWrap = false;
    int32_t clipping = 0;
    int32_t imagePosition = kGUIImageLeft;
    Vector2f contentOffset;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    // Styles widen with their layout unless they say otherwise; the thumbs and the empty slots
    // switch this off.
    bool stretchWidth = true;
    bool stretchHeight = false;
};

// The order is left, right, top, bottom, not clockwise; the calls below rely on it.
constexpr RectOffset Edges(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    return RectOffset{left, right, top, bottom};
}

// Text anchors and clipping as the styles store them.
constexpr int32_t kUpperLeft = 0, kUpperCenter = 1, kMiddleLeft = 3, kMiddleCenter = 4;
constexpr int32_t kClip = 1;

SkinStyle ButtonStyle()
{
    SkinStyle s;
    s.normal = kButton, s.hover = kButtonHover, s.active = kButtonActive;
    // The pressed image is shared by the on and off states, so a held button looks the same in
    // both.
    s.onNormal = kButtonOn, s.onHover = kButtonOnHover, s.onActive = kButtonActive;
    // The border is the part of the image that is not stretched. It is at least 4 on every side,
    // the corner radius of the button images, so the round corners keep their shape at any larger
    // size.
    s.border = Edges(6, 6, 6, 4), s.margin = Edges(4, 4, 4, 4), s.padding = Edges(6, 6, 3, 3), s.overflow = Edges(0, 0, 0, 1);
    s.alignment = kMiddleCenter;
    return s;
}

SkinStyle TextFieldStyle(bool multiLine)
{
    SkinStyle s;
    // Active and focused share one image, so the field does not change its look between the click
    // and the typing.
    s.normal = kTextField, s.hover = kTextFieldHover, s.active = kTextFieldOn, s.focused = kTextFieldOn;
    s.onNormal = kTextFieldOn;
    s.border = Edges(3, 3, 3, 3), s.margin = Edges(4, 4, 4, 4), s.padding = Edges(3, 3, 3, 3);
    // Only the multi-line field wraps; both clip their text, so a long line does not run out of
    // the box.
    s.alignment = kUpperLeft, s.clipping = kClip, s.wordWrap = multiLine;
    return s;
}

// One function serves both directions by swapping the axes: what is left and right for the
// horizontal slider becomes top and bottom for the vertical one.
SkinStyle SliderStyle(bool horizontal)
{
    SkinStyle s;
    s.normal = horizontal ? kHorizontalSlider : kVerticalSlider;
    s.border = horizontal ? Edges(3, 3, 0, 0) : Edges(0, 0, 3, 3);
    s.margin = Edges(4, 4, 4, 4);
    s.padding = horizontal ? Edges(-1, -1, 0, 0) : Edges(0, 0, -1, -1);
    // A negative overflow draws the groove inside the control's box: 12 pixels less 2 on either
    // side leaves 8, the thickness of the slider images, so they are not scaled across.
    s.overflow = horizontal ? Edges(0, 0, -2, -2) : Edges(-2, -2, 0, 0);
    (horizontal ? s.fixedHeight : s.fixedWidth) = 12.0f;
    s.stretchWidth = horizontal, s.stretchHeight = !horizontal;
    return s;
}

SkinStyle SliderThumbStyle(bool horizontal)
{
    SkinStyle s;
    s.normal = kSliderThumb, s.hover = kSliderThumbHover, s.active = kSliderThumbActive;
    s.border = Edges(4, 4, 4, 4);
    s.padding = horizontal ? Edges(7, 7, 0, 0) : Edges(0, 0, 7, 7);
    // Equal to the size of the thumb images, so the disc is drawn unscaled and stays round.
    s.fixedWidth = 12.0f, s.fixedHeight = 12.0f;
    s.stretchWidth = false;
    return s;
}

SkinStyle ScrollbarStyle(bool horizontal)
{
    SkinStyle s;
    s.normal = horizontal ? kHorizontalScrollbar : kVerticalScrollbar;
    // Matches the corner radius of 7; of the image's 16 pixels along the bar, the 2 in the middle
    // stretch.
    s.border = horizontal ? Edges(7, 7, 0, 0) : Edges(0, 0, 7, 7);
    s.margin = horizontal ? Edges(4, 4, 1, 4) : Edges(1, 4, 4, 4);
    // One pixel on either side of the 15-pixel bar leaves 13, the fixed thickness that
    // ScrollbarThumbStyle gives the thumb.
    s.padding = Edges(1, 1, 1, 1);
    (horizontal ? s.fixedHeight : s.fixedWidth) = 15.0f;
    s.stretchWidth = horizontal, s.stretchHeight = !horizontal;
    return s;
}

SkinStyle ScrollbarThumbStyle(bool horizontal)
{
    SkinStyle s;
    s.normal = horizontal ? kHorizontalScrollbarThumb : kVerticalScrollbarThumb;
    // Equal to the thumb's corner radius: both round ends are kept, and the 4 pixels between them
    // along the 16-pixel side stretch with the thumb's length.
    s.border = Edges(6, 6, 6, 6);
    s.padding = horizontal ? Edges(6, 6, 0, 0) : Edges(0, 0, 6, 6);
    (horizontal ? s.fixedHeight : s.fixedWidth) = 13.0f;
    s.stretchWidth = horizontal, s.stretchHeight = !horizontal;
    return s;
}

// The styles in slot order (the bars' arrow buttons and the scroll view draw nothing).
SkinStyle SkinSlotStyle(int32_t slot)
{
    SkinStyle s;
    // FillSkin counts the slots up from 0 while it expands GUISKIN_SLOTS, so these numbers are
    // positions in that list; inserting a slot there shifts the cases after it.
    switch (slot)
    {
        case 0:
            s.normal = kBox, s.border = Edges(6, 6, 6, 6), s.margin = Edges(4, 4, 4, 4), s.padding = Edges(4, 4, 4, 4);
            s.alignment = kUpperCenter;
            return s;
        case 1: return ButtonStyle();
        case 2:
            s.normal = kToggle, s.hover = kToggleHover, s.active = kToggleActive;
            s.onNormal = kToggleOn, s.onHover = kToggleOnHover, s.onActive = kToggleOnActive;
            // The left and top border of 14 covers the whole 14 by 14 image, which thus stays
            // unscaled in the top left corner however wide the toggle is. The overflow moves it 1
            // pixel right and 4 down, so it ends at 1 + 14 = 15, where the left padding lets the
            // text begin.
            s.border = Edges(14, 0, 14, 0), s.margin = Edges(4, 4, 4, 4), s.padding = Edges(15, 0, 3, 0), s.overflow = Edges(-1, 0, -4, 0);
            s.alignment = kMiddleLeft;
            return s;
        case 3:
            // Has text but no background in any state, and wraps at its width.
            s.margin = Edges(4, 4, 4, 4), s.padding = Edges(3, 3, 3, 3), s.wordWrap = true;
            return s;
        case 4: return TextFieldStyle(false);
        case 5: return TextFieldStyle(true);
        case 6:
            s.normal = kWindow, s.onNormal = kWindowOn;
            // The top padding of 20 keeps a band free for the title above the window's content.
            // The background reaches 10 pixels beyond the window's rectangle on each side.
            s.border = Edges(8, 8, 18, 8), s.padding = Edges(8, 8, 20, 8), s.overflow = Edges(10, 10, 10, 10);
            // The offset lifts the title out of the padded area into that band: 20 - 18 puts it 2
            // pixels below the top edge.
            s.alignment = kUpperCenter, s.contentOffset = Vector2f(0.0f, -18.0f), s.stretchHeight = true;
            return s;
        case 7: return SliderStyle(true);
        case 8: return SliderThumbStyle(true);
        case 9: return SliderStyle(false);
        case 10: return SliderThumbStyle(false);
        case 11: return ScrollbarStyle(true);
        case 12: return ScrollbarThumbStyle(true);
        case 15: return ScrollbarStyle(false);
        case 16: return ScrollbarThumbStyle(false);
        default:
            // Slots without a case keep the defaults, with no image, but must not claim extra
            // width in a layout.
            s.stretchWidth = false;
            return s;
    }
}

void FillStyle(GUIStyleData& record, const char* name, const SkinStyle& spec, const int32_t (&images)[kGUISkinImageCount])
{
    const ColorRGBAf text(0.9f, 0.9f, 0.9f, 1.0f);
    // This list and the backgrounds below are paired by position, so a change to the order of one
    // needs the same change in the other.
    GUIStyleState* states[] = {&record.m_Normal, &record.m_Hover, &record.m_Active, &record.m_Focused,
                               &record.m_OnNormal, &record.m_OnHover, &record.m_OnActive, &record.m_OnFocused};
    const int32_t backgrounds[] = {spec.normal, spec.hover, spec.active, spec.focused, spec.onNormal, spec.onHover, spec.onActive, spec.onFocused};
    for (size_t i = 0; i < std::size(states); ++i)
    {
        // The spec holds table indices, while the record wants instance IDs; images translates
        // between them. A state without an image is stored as 0, since indexing with kNoImage
        // would read in front of the array.
        states[i]->background = backgrounds[i] == kNoImage ? 0 : images[backgrounds[i]];
        states[i]->textColor = text;
    }
    record.m_Name = name;
    record.m_Border = spec.border;
    record.m_Margin = spec.margin;
    record.m_Padding = spec.padding;
    record.m_Overflow = spec.overflow;
    record.m_Alignment = spec.alignment;
    record.m_WordWrap = spec.wordWrap ? 1 : 0;
    record.m_TextClipping = spec.clipping;
    record.m_ImagePosition = spec.imagePosition;
    record.m_ContentOffset = spec.contentOffset;
    record.m_FixedWidth = spec.fixedWidth;
    record.m_FixedHeight = spec.fixedHeight;
    record.m_StretchWidth = spec.stretchWidth ? 1 : 0;
    record.m_StretchHeight = spec.stretchHeight ? 1 : 0;
}

void FillSkin(VornaEngine::GUISkin& skin, const int32_t (&images)[kGUISkinImageCount], VornaEngine::Font* font)
{
    skin.SetFont(font);
    int32_t slot = 0;
// Expanded once per skin slot: it makes a managed style, fills the native record behind it and
// hands the style to the skin's setter for that member. The slot number advances as a side effect,
// so the expansions must run in list order.
#define IMGUICONTENT_FILL_SLOT(Member, Name)                                                                     \
    {                                                                                                           \
        Managed::Ref<VornaEngine::GUIStyle> style = Managed::New<VornaEngine::GUIStyle>();                     \
        FillStyle(*static_cast<GUIStyleData*>(style->GetNativePtr()), Name, SkinSlotStyle(slot++), images);    \
        skin.Set##Member(style.Get());                                                                          \
    }
    GUISKIN_SLOTS(IMGUICONTENT_FILL_SLOT)
#undef IMGUICONTENT_FILL_SLOT
}
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const ShaderTemplate& GUITextureShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITexture", false, false);
    return s_Shader;
}

const ShaderTemplate& GUITextureClipShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureClip", true, false);
    return s_Shader;
}

// Has the same passes as the GUITexture template and differs from it by name alone.
const ShaderTemplate& GUITextureBlitShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureBlit", false, false);
    return s_Shader;
}

// Sets both flags, as the alpha-only fragment body needs the clip texture's inputs.
const ShaderTemplate& GUITextureClipTextShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureClipText", true, true);
    return s_Shader;
}

// The font is the native object and must outlive the skin's filling, which goes through its
// managed wrapper. A false return may leave images, or the script, already added to the build.
bool AddDefaultGUISkin(ContentBuild& build, TextRenderingPrivate::Font& font)
{
    int32_t images[kGUISkinImageCount] = {};
    for (int32_t i = 0; i < kGUISkinImageCount; ++i)
    {
        Texture2D* image = imguicontent::DrawSkinImage(imguicontent::kSkinImages[i]);
        // The path ID follows from the table position: kButton, which is 5, lies at the first ID
        // plus 5. The null test comes first because Place takes the image by reference.
        if (image == nullptr || !build.Place(kBuiltinResourcesFile, *image, kFirstGUISkinImagePathID + i))
            return false;
        // Kept for FillStyle, which stores references to images by instance ID, not by path ID.
        images[i] = image->GetInstanceID();
    }
    // The script asset is preloaded with the other scripts, so the skin finds its class
    // whenever it loads.
    GameScript* script = AddContentScript(build, &VornaEngine::GUISkin::StaticClass());
    if (script == nullptr)
        return false;
    GameBehaviour& skin = ProduceContentObject<GameBehaviour>();
    skin.SetName("GameSkin");
    // The script is set before the instance is asked for, since it names the managed class; the
    // cast then confirms that a GUISkin came out.
    skin.SetScriptPPtr(script->GetInstanceID());
    auto* managed = Managed::Cast<VornaEngine::GUISkin>(static_cast<System::Object*>(skin.GetInstance()));
    if (managed == nullptr)
    {
        ErrorString("The default skin has no managed GUISkin.");
        return false;
    }
    auto* managedFont = Managed::Cast<VornaEngine::Font>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(&font)));
    if (managedFont == nullptr)
    {
        ErrorString("The default skin's font has no managed Font.");
        return false;
    }
    imguicontent::FillSkin(*managed, images, managedFont);
    // The skin is placed last under its fixed path ID, so one that failed at an earlier step does
    // not enter the file.
    return build.Place(kBuiltinResourcesFile, skin, kDefaultGUISkinPathID);
}
