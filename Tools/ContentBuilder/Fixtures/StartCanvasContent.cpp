#include "Tools/ContentBuilder/Fixtures/StartCanvasContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"
#include "Tools/ContentBuilder/Fixtures/TapAnswerContent.h"
#include "Tools/ContentBuilder/SampleScripts/CanvasLabel.h"
#include "Tools/ContentBuilder/SampleScripts/SwatchGraphic.h"

namespace startcanvascontent
{
// The built-in font the build placed with the built-in resources.
Font* FindBuiltinFont()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindObjectsOfType(Font::kClassID, fonts, true);
    for (Object* font : fonts)
        if (core::string(font->GetName()) == kDefaultFontName)
            return static_cast<Font*>(font);
    ErrorString("The built-in font is missing: the start canvas's label cannot be made.");
    return nullptr;
}

VornaEngine::Color ColorOf(const ColorRGBA32& c)
{
    return VornaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// A rectangle anchored at the canvas's lower right corner, its centre at the offset.
void PlaceInCorner(GameObject& element, const Vector2f& offset, const Vector2f& size)
{
    auto& rect = static_cast<UI::RectTransform&>(*element.GetTransform());
    rect.SetAnchorMin(Vector2f(1.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 0.0f));
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
}

Vector2f Square(float halfSize)
{
    return Vector2f(2.0f * halfSize, 2.0f * halfSize);
}

bool AddSwatch(SceneContent& scene, GameObject& canvas)
{
    GameObject* element = MakeUIObject(kStartSwatchName, "CanvasRenderer", &canvas);
    auto* swatch = element != nullptr ? AddContentScriptOf<BmxSamples::SwatchGraphic>(scene.GetBuild(), *element) : nullptr;
    if (swatch == nullptr)
        return false;
    PlaceInCorner(*element, kStartSwatchOffset, Square(kStartSwatchHalfSize));
    swatch->m_TintColor = ColorOf(kStartSwatchColor);
    return true;
}

// A square shared texture of the size whose texels the paint gives. Canvas textures are drawn at
// about their pixel size: anisotropic filtering (which a quality level may force) only blurs them.
template<class Paint>
Texture2D* AddSquareTexture(SceneContent& scene, const char* name, int32_t size, Paint paint)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(name);
    texture.GetSettings().m_Aniso = 0;
    ImageView level;
    if (!texture.Allocate(size, size, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const ColorRGBA32 color = paint(x, y);
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

Texture2D* AddStripesTexture(SceneContent& scene)
{
    return AddSquareTexture(scene, kStartTapImageTextureName, kStartTapImageTextureSize, [](int32_t x, int32_t) {
        return (x / kStartTapImageColumn) % 2 == 0 ? kStartTapImageLight : kStartTapImageDark;
    });
}

// A frame: a filled square with a two-texel edge, its corners rounded within the border.
ColorRGBA32 FrameTexel(int32_t x, int32_t y, const ColorRGBA32& edge, const ColorRGBA32& fill)
{
    const float size = float(kStartPanelTextureSize), border = float(kStartPanelBorder);
    const float cx = x + 0.5f, cy = y + 0.5f;
    // The distance inwards from the frame's outline.
    const float nearX = std::min(cx, size - cx), nearY = std::min(cy, size - cy);
    float inside = std::min(nearX, nearY);
    if (nearX < border && nearY < border)
        inside = border - std::hypot(border - nearX, border - nearY);
    if (inside <= 0.0f)
        return ColorRGBA32(edge.r, edge.g, edge.b, 0);
    return inside < 2.0f ? edge : fill;
}

// The frame's shared nine-sliced sprite: its border keeps the rounded corners and the edge.
Sprite* AddFrameSprite(SceneContent& scene, const char* name, const ColorRGBA32& edge, const ColorRGBA32& fill)
{
    Texture2D* texture = AddSquareTexture(scene, name, kStartPanelTextureSize, [&](int32_t x, int32_t y) { return FrameTexel(x, y, edge, fill); });
    if (texture == nullptr)
        return nullptr;
    const float size = float(kStartPanelTextureSize), border = float(kStartPanelBorder);
    Sprite& sprite = ProduceRectSprite(name, *texture, Rectf(0.0f, 0.0f, size, size), 100.0f);
    sprite.m_Border = Vector4f(border, border, border, border);
    return scene.AddSharedAsset(sprite) ? &sprite : nullptr;
}

// A nine-sliced image of the sprite, placed in the corner.
VornaEngine::UI::Image* AddFrameImage(SceneContent& scene, GameObject& element, Sprite& sprite, const Vector2f& offset, const Vector2f& size)
{
    auto* image = AddContentScriptOf<VornaEngine::UI::Image>(scene.GetBuild(), element);
    if (image == nullptr)
        return nullptr;
    PlaceInCorner(element, offset, size);
    image->m_SourceSprite = ScriptingWrapperOf<VornaEngine::Sprite>(sprite);
    image->m_ImageKind = VornaEngine::UI::ImageKind::NineSlice;
    return image;
}

// A label filling its parent, centred, in the built-in font: its object, null when it cannot be made.
GameObject* AddLabel(SceneContent& scene, GameObject& parent, const char* name, const char* shown, Font& font)
{
    GameObject* label = MakeUIObject(name, "CanvasRenderer", &parent);
    auto* text = label != nullptr ? AddContentScriptOf<VornaEngine::UI::Text>(scene.GetBuild(), *label) : nullptr;
    if (text == nullptr)
        return nullptr;
    auto& rect = static_cast<UI::RectTransform&>(*label->GetTransform());
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    VornaEngine::UI::FontSettings& settings = *text->m_FontSettings;
    settings.m_FontAsset = ScriptingWrapperOf<VornaEngine::Font>(font);
    settings.m_TextSize = kStartLabelSize;
    settings.m_Anchor = 4;
    text->m_ShownText = System::String::New(shown);
    text->m_TintColor = ColorOf(kStartLabelColor);
    return label;
}

// The label panel and its label: the text in the built-in font the build made.
bool AddLabelPanel(SceneContent& scene, GameObject& canvas, Font& font)
{
    Sprite* sprite = AddFrameSprite(scene, kStartPanelSpriteName, kStartPanelEdge, kStartPanelFill);
    GameObject* panel = sprite != nullptr ? MakeUIObject(kStartPanelName, "CanvasRenderer", &canvas) : nullptr;
    if (panel == nullptr || AddFrameImage(scene, *panel, *sprite, kStartPanelOffset, Vector2f(kStartPanelWidth, kStartPanelHeight)) == nullptr)
        return false;
    GameObject* label = AddLabel(scene, *panel, kStartLabelName, kStartLabelText, font);
    return label != nullptr && AddContentScriptOf<BmxSamples::CanvasLabel>(scene.GetBuild(), *label) != nullptr;
}

// The button: a white frame tinted by its looks, its label, and its stored click call.
bool AddTapButton(SceneContent& scene, GameObject& canvas, Font& font)
{
    Sprite* sprite = AddFrameSprite(scene, kStartButtonSpriteName, kStartPanelEdge, kStartButtonFill);
    GameObject* element = sprite != nullptr ? MakeUIObject(kStartButtonName, "CanvasRenderer", &canvas) : nullptr;
    VornaEngine::UI::Image* image =
        element != nullptr ? AddFrameImage(scene, *element, *sprite, kStartButtonOffset, Vector2f(kStartButtonWidth, kStartButtonHeight)) : nullptr;
    auto* button = image != nullptr ? AddContentScriptOf<VornaEngine::UI::Button>(scene.GetBuild(), *element) : nullptr;
    Managed::Ref<VornaEngine::Events::StoredCall> call = button != nullptr ? AddAnswerCall(scene, *element, kStartButtonAnswer) : nullptr;
    if (call == nullptr || AddLabel(scene, *element, kStartButtonLabelName, kStartButtonLabelText, font) == nullptr)
        return false;
    button->m_GraphicTarget = image;
    button->GetOnClick()->GetStoredCallGroup()->m_StoredCalls->Add(call);
    return true;
}

// The tap image: its click entry calls the answer on its own object.
bool AddTapImage(SceneContent& scene, GameObject& canvas)
{
    Texture2D* texture = AddStripesTexture(scene);
    GameObject* element = texture != nullptr ? MakeUIObject(kStartTapImageName, "CanvasRenderer", &canvas) : nullptr;
    auto* image = element != nullptr ? AddContentScriptOf<VornaEngine::UI::RawImage>(scene.GetBuild(), *element) : nullptr;
    if (image == nullptr || !AddTapAnswer(scene, *element, "tapped"))
        return false;
    PlaceInCorner(*element, kStartTapImageOffset, Square(kStartSwatchHalfSize));
    image->m_SourceTexture = ScriptingWrapperOf<VornaEngine::Texture>(*texture);
    return true;
}
}

bool AddStartCanvas(SceneContent& scene)
{
    using namespace startcanvascontent;
    Font* font = FindBuiltinFont();
    GameObject* canvas = font != nullptr ? MakeCanvas(kStartSwatchCanvasName, kCanvasRenderOverlay, 0) : nullptr;
    if (canvas == nullptr || AddContentScriptOf<VornaEngine::UI::GraphicRaycaster>(scene.GetBuild(), *canvas) == nullptr ||
        !AddSwatch(scene, *canvas) || !AddTapImage(scene, *canvas) || !AddLabelPanel(scene, *canvas, *font) ||
        !AddTapButton(scene, *canvas, *font))
    {
        ErrorString("The start scene's canvas could not be made.");
        return false;
    }
    return scene.AddHierarchy(*canvas);
}

bool AddStartEventSystem(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(kStartEventSystemName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptOf<VornaEngine::UI::EventSystem>(scene.GetBuild(), object) == nullptr ||
        AddContentScriptOf<VornaEngine::UI::StandaloneInputModule>(scene.GetBuild(), object) == nullptr)
    {
        ErrorString("The start scene's event system could not be made.");
        return false;
    }
    return scene.AddHierarchy(object);
}
