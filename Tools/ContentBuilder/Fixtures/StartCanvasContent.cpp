/*
 * Assembles the start scene's overlay canvas in code, along with a separate event system object.
 * Small helpers make a texture, sprite, image or label and return null on failure. The larger
 * builders chain them so that a null passes through to a single check, and set up most of the
 * links between components only after it. AddStartCanvas finds the font first, fills the canvas
 * one element at a time, and hands the whole tree to the scene at the end. Clicks and edits reach
 * the answer script through stored calls added to each control's event.
 */
#include "Tools/ContentBuilder/Fixtures/StartCanvasContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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
#include "ScriptingAPI/UI/Controls/Dropdown.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/RectTransform.h"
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
    // Maps bytes from 0 to 255 onto 0 to 1, so 255 becomes exactly 1 and 51 becomes 0.2.
    return VornaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// A rectangle anchored at the canvas's lower right corner (or its upper right one, top 1), its
// centre at the offset.
void PlaceInCorner(GameObject& element, const Vector2f& offset, const Vector2f& size, float top = 0.0f)
{
    // The cast is unchecked: the element must have a rect transform, as the objects from
    // MakeUIObject do here.
    auto& rect = static_cast<UI::RectTransform&>(*element.GetTransform());
    // Both anchors are the same point, so the size delta below is the full size and does not
    // depend on the canvas. With x at the right edge, a negative x offset moves the element into
    // the canvas.
    rect.SetAnchorMin(Vector2f(1.0f, top));
    rect.SetAnchorMax(Vector2f(1.0f, top));
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
}

Vector2f Square(float halfSize)
{
    // The size is twice the half size each way: a half size of 10 gives 20 by 20.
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
    // Nothing is registered with the scene until the texels are written; a failed allocation or
    // view returns null before that.
    if (!texture.Allocate(size, size, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            // The paint is called once for each texel, row by row from y 0, and gets whole texel
            // coordinates.
            const ColorRGBA32 color = paint(x, y);
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

Texture2D* AddStripesTexture(SceneContent& scene)
{
    return AddSquareTexture(scene, kStartTapImageTextureName, kStartTapImageTextureSize, [](int32_t x, int32_t) {
        // Integer division numbers the columns and their parity picks the colour, so column 0 is
        // light, column 1 dark, and y plays no part.
        return (x / kStartTapImageColumn) % 2 == 0 ? kStartTapImageLight : kStartTapImageDark;
    });
}

// A frame: a filled square with a two-texel edge, its corners rounded within the border.
ColorRGBA32 FrameTexel(int32_t x, int32_t y, const ColorRGBA32& edge, const ColorRGBA32& fill)
{
    const float size = float(kStartPanelTextureSize), border = float(kStartPanelBorder);
    // Measured at texel centres, which makes the frame symmetric: the first and last texels are
    // both half a texel from their edges.
    const float cx = x + 0.5f, cy = y + 0.5f;
    // The distance inwards from the frame's outline.
    const float nearX = std::min(cx, size - cx), nearY = std::min(cy, size - cy);
    float inside = std::min(nearX, nearY);
    // Within a corner square, the distance is taken from the arc instead of the straight edges. As
    // an example, with a size of 32 and a border of 8, texel (0, 0) has nearX and nearY of 0.5, so
    // inside is 8 - hypot(7.5, 7.5), about -2.6, and the texel falls outside the frame.
    if (nearX < border && nearY < border)
        inside = border - std::hypot(border - nearX, border - nearY);
    // Texels outside keep the edge's colour with zero alpha, so filtering across the rounded rim
    // blends towards the same colour and not towards black.
    if (inside <= 0.0f)
        return ColorRGBA32(edge.r, edge.g, edge.b, 0);
    // Along a straight side, the centres lie 0.5, 1.5 and 2.5 texels in, so the first two are edge
    // and the third is fill.
    return inside < 2.0f ? edge : fill;
}

// The frame's shared nine-sliced sprite: its border keeps the rounded corners and the edge.
Sprite* AddFrameSprite(SceneContent& scene, const char* name, const ColorRGBA32& edge, const ColorRGBA32& fill)
{
    // Capturing by reference is fine because AddSquareTexture calls the paint before it returns
    // and does not keep it.
    Texture2D* texture = AddSquareTexture(scene, name, kStartPanelTextureSize, [&](int32_t x, int32_t y) { return FrameTexel(x, y, edge, fill); });
    if (texture == nullptr)
        return nullptr;
    const float size = float(kStartPanelTextureSize), border = float(kStartPanelBorder);
    Sprite& sprite = ProduceRectSprite(name, *texture, Rectf(0.0f, 0.0f, size, size), 100.0f);
    // The same border that FrameTexel rounds the corners within. If the two differed, slicing
    // would cut through the arcs and stretch them.
    sprite.m_Border = Vector4f(border, border, border, border);
    return scene.AddSharedAsset(sprite) ? &sprite : nullptr;
}

// A nine-sliced image of the sprite, placed in the corner.
VornaEngine::UI::Image* AddFrameImage(SceneContent& scene, GameObject& element, Sprite& sprite, const Vector2f& offset, const Vector2f& size,
                                      float top = 0.0f)
{
    auto* image = AddContentScriptOf<VornaEngine::UI::Image>(scene.GetBuild(), element);
    if (image == nullptr)
        return nullptr;
    PlaceInCorner(element, offset, size, top);
    // The script field holds a scripting object, so the native sprite is passed through its
    // wrapper.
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
    // Anchors at opposite corners of the parent with a zero size delta make the label exactly as
    // large as the parent, whatever size that is.
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    VornaEngine::UI::FontSettings& settings = *text->m_FontSettings;
    settings.m_FontAsset = ScriptingWrapperOf<VornaEngine::Font>(font);
    settings.m_TextSize = kStartLabelSize;
    // The value 4 gives the centred text here, while AddInsetText uses 3 for left-aligned text.
    settings.m_Anchor = 4;
    text->m_ShownText = System::String::New(shown);
    text->m_TintColor = ColorOf(kStartLabelColor);
    return label;
}

// The label panel and its label: the text in the built-in font the build made.
bool AddLabelPanel(SceneContent& scene, GameObject& canvas, Font& font)
{
    // The sprite comes first: without it no panel object is made, and the check below needs only
    // the panel to cover both.
    Sprite* sprite = AddFrameSprite(scene, kStartPanelSpriteName, kStartPanelEdge, kStartPanelFill);
    GameObject* panel = sprite != nullptr ? MakeUIObject(kStartPanelName, "CanvasRenderer", &canvas) : nullptr;
    if (panel == nullptr || AddFrameImage(scene, *panel, *sprite, kStartPanelOffset, Vector2f(kStartPanelWidth, kStartPanelHeight)) == nullptr)
        return false;
    GameObject* label = AddLabel(scene, *panel, kStartLabelName, kStartLabelText, font);
    // CanvasLabel goes on the object that already carries the Text, not on the panel.
    return label != nullptr && AddContentScriptOf<BmxSamples::CanvasLabel>(scene.GetBuild(), *label) != nullptr;
}

// The button: a white frame tinted by its looks, its label, and its stored click call.
bool AddTapButton(SceneContent& scene, GameObject& canvas, Font& font)
{
    // The white fill matters because the button tints this image by multiplying colours; a darker
    // fill would dull each of its looks.
    Sprite* sprite = AddFrameSprite(scene, kStartButtonSpriteName, kStartPanelEdge, kStartButtonFill);
    GameObject* element = sprite != nullptr ? MakeUIObject(kStartButtonName, "CanvasRenderer", &canvas) : nullptr;
    VornaEngine::UI::Image* image =
        element != nullptr ? AddFrameImage(scene, *element, *sprite, kStartButtonOffset, Vector2f(kStartButtonWidth, kStartButtonHeight)) : nullptr;
    auto* button = image != nullptr ? AddContentScriptOf<VornaEngine::UI::Button>(scene.GetBuild(), *element) : nullptr;
    Managed::Ref<VornaEngine::Events::StoredCall> call = button != nullptr ? AddAnswerCall(scene, *element, kStartButtonAnswer) : nullptr;
    // Each step above yields null when the one before it did, so a null call stands for any
    // earlier failure, and image and button are valid past this check.
    if (call == nullptr || AddLabel(scene, *element, kStartButtonLabelName, kStartButtonLabelText, font) == nullptr)
        return false;
    button->m_GraphicTarget = image;
    // The event is reached only after the label exists too, so a button that failed part way has
    // no stored call added.
    button->GetOnClick()->GetStoredCallGroup()->m_StoredCalls->Add(call);
    return true;
}

// A rect under its parent: the anchors, then the pivot, anchored position and size delta.
UI::RectTransform& Place(GameObject& element, const Vector2f& anchorMin, const Vector2f& anchorMax, const Vector2f& pivot,
                         const Vector2f& position, const Vector2f& sizeDelta)
{
    // The size delta is added to the span between the anchors, and the position moves the pivot
    // relative to them. Equal anchors therefore make the delta the size itself, and stretched ones
    // make it a difference from the parent.
    auto& rect = static_cast<UI::RectTransform&>(*element.GetTransform());
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(sizeDelta);
    return rect;
}

// A left-aligned text filling its parent but for the inset, in the built-in font.
VornaEngine::UI::Text* AddInsetText(SceneContent& scene, GameObject& parent, const char* name, const char* shown, Font& font,
                                    const ColorRGBA32& color, float left, float right)
{
    GameObject* label = MakeUIObject(name, "CanvasRenderer", &parent);
    auto* text = label != nullptr ? AddContentScriptOf<VornaEngine::UI::Text>(scene.GetBuild(), *label) : nullptr;
    if (text == nullptr)
        return nullptr;
    // The rect is shrunk by both insets and shifted by half their difference. With 28 on the left
    // and 6 on the right, the width is the parent's less 34 and the centre moves 11 to the right,
    // which leaves exactly 28 and 6 free.
    Place(*label, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f), Vector2f((left - right) / 2.0f, 0.0f),
          Vector2f(-(left + right), 0.0f));
    VornaEngine::UI::FontSettings& settings = *text->m_FontSettings;
    settings.m_FontAsset = ScriptingWrapperOf<VornaEngine::Font>(font);
    settings.m_TextSize = kStartLabelSize;
    settings.m_Anchor = 3;
    // Markup is off so that typed text containing tag characters is shown as it was entered.
    settings.m_MarkupEnabled = false;
    text->m_ShownText = System::String::New(shown);
    text->m_TintColor = ColorOf(color);
    return text;
}

// The name field: a white frame tinted by its looks, the value's text, the placeholder, and the
// stored call that prints the finished text.
bool AddNameField(SceneContent& scene, GameObject& canvas, Sprite& frame, Font& font)
{
    GameObject* element = MakeUIObject(kStartFieldName, "CanvasRenderer", &canvas);
    VornaEngine::UI::Image* image =
        element != nullptr ? AddFrameImage(scene, *element, frame, kStartFieldOffset, Vector2f(kStartFieldWidth, kStartFieldHeight), 1.0f) : nullptr;
    auto* field = image != nullptr ? AddContentScriptOf<VornaEngine::UI::InputField>(scene.GetBuild(), *element) : nullptr;
    VornaEngine::UI::Text* text =
        field != nullptr ? AddInsetText(scene, *element, kStartFieldTextName, "", font, kStartLabelColor, kStartFieldInset, kStartFieldInset) : nullptr;
    VornaEngine::UI::Text* placeholder =
        text != nullptr ? AddInsetText(scene, *element, kStartFieldPlaceholderName, kStartFieldPlaceholderText, font, kStartPlaceholderColor,
                                       kStartFieldInset, kStartFieldInset)
                        : nullptr;
    // Made last in the chain, so a null call covers the image, the field and both texts.
    Managed::Ref<VornaEngine::Events::StoredCall> call = placeholder != nullptr ? AddAnswerCall(scene, *element, "") : nullptr;
    if (call == nullptr)
        return false;
    placeholder->m_FontSettings->m_TextStyle = 2;
    field->m_GraphicTarget = image;
    // Two overlapping texts with the same insets: this one shows the value and the other the
    // prompt, so the prompt sits exactly where typing begins.
    field->m_TargetText = text;
    field->m_PlaceholderGraphic = placeholder;
    field->m_ContentKind = VornaEngine::UI::InputContentKind::PersonName;
    // The kind and the filter are separate fields written directly, so both are set here and have
    // to be kept matching.
    field->m_CharacterFilter = VornaEngine::UI::CharacterFilterKind::PersonName;
    field->m_MaxLength = kStartFieldMaxLength;
    // The finished text is the answer.
    call->m_CallMode = VornaEngine::Events::kStoredCallEventSignature;
    field->GetOnEditFinished()->GetStoredCallGroup()->m_StoredCalls->Add(call);
    return true;
}

// The drop-down's entry template: a toggle over a white strip with a tick and a label.
Managed::Ref<VornaEngine::UI::Text> AddDropdownEntry(SceneContent& scene, GameObject& content, Font& font)
{
    GameObject* entry = MakeUIObject(kStartDropdownEntryName, "CanvasRenderer", &content);
    auto* strip = entry != nullptr ? AddContentScriptOf<VornaEngine::UI::Image>(scene.GetBuild(), *entry) : nullptr;
    auto* toggle = strip != nullptr ? AddContentScriptOf<VornaEngine::UI::Toggle>(scene.GetBuild(), *entry) : nullptr;
    GameObject* tick = toggle != nullptr ? MakeUIObject(kStartDropdownTickName, "CanvasRenderer", entry) : nullptr;
    auto* mark = tick != nullptr ? AddContentScriptOf<VornaEngine::UI::Image>(scene.GetBuild(), *tick) : nullptr;
    // The left inset of 28 keeps the text clear of the tick, which spans 10 to 18 from the entry's
    // left edge.
    VornaEngine::UI::Text* label = mark != nullptr ? AddInsetText(scene, *entry, kStartDropdownLabelName, "", font, kStartLabelColor, 28.0f, 6.0f) : nullptr;
    if (label == nullptr)
        return nullptr;
    // Stretched across the content at a fixed height; the -8 leaves 4 free on each side.
    Place(*entry, Vector2f(0.0f, 0.5f), Vector2f(1.0f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(-8.0f, kStartDropdownEntryHeight));
    // Anchored to the middle of the left edge, 8 by 8 with its centre 14 in.
    Place(*tick, Vector2f(0.0f, 0.5f), Vector2f(0.0f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(14.0f, 0.0f), Vector2f(8.0f, 8.0f));
    mark->m_TintColor = ColorOf(kStartDropdownTickColor);
    // The toggle's looks tint the strip, while its on state is shown by the separate tick graphic.
    toggle->m_GraphicTarget = strip;
    toggle->tickGraphic = mark;
    return label;
}

// The drop-down: its frame and caption, and its list template (inactive until it opens) below it.
bool AddChoiceDropdown(SceneContent& scene, GameObject& canvas, Sprite& frame, Sprite& listFrame, Font& font)
{
    GameObject* element = MakeUIObject(kStartDropdownName, "CanvasRenderer", &canvas);
    VornaEngine::UI::Image* image =
        element != nullptr ? AddFrameImage(scene, *element, frame, kStartDropdownOffset, Vector2f(kStartFieldWidth, kStartFieldHeight), 1.0f) : nullptr;
    auto* dropdown = image != nullptr ? AddContentScriptOf<VornaEngine::UI::Dropdown>(scene.GetBuild(), *element) : nullptr;
    VornaEngine::UI::Text* caption = dropdown != nullptr ? AddInsetText(scene, *element, kStartDropdownCaptionName, kStartDropdownChoices[0], font,
                                                                       kStartLabelColor, kStartFieldInset, kStartFieldInset)
                                                         : nullptr;
    GameObject* listObject = caption != nullptr ? MakeUIObject(kStartDropdownTemplateName, "CanvasRenderer", element) : nullptr;
    auto* list = listObject != nullptr ? AddContentScriptOf<VornaEngine::UI::Image>(scene.GetBuild(), *listObject) : nullptr;
    GameObject* content = list != nullptr ? MakeUIObject(kStartDropdownContentName, nullptr, listObject) : nullptr;
    // The entry is built under the content object, and its label is what the drop-down is later
    // told to fill.
    Managed::Ref<VornaEngine::UI::Text> label = content != nullptr ? AddDropdownEntry(scene, *content, font) : nullptr;
    Managed::Ref<VornaEngine::Events::StoredCall> call = label != nullptr ? AddAnswerCall(scene, *element, "") : nullptr;
    if (call == nullptr)
        return false;
    // Tall enough for one entry per choice, so the height follows the array when choices are added
    // or removed.
    const float listHeight = kStartDropdownEntryHeight * float(std::size(kStartDropdownChoices));
    // Anchored along the bottom edge of the drop-down with the pivot at the list's own top, so the
    // list matches the frame's width and hangs below it by the gap.
    UI::RectTransform& listRect = Place(*listObject, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.5f, 1.0f),
                                        Vector2f(0.0f, -kStartDropdownListGap), Vector2f(0.0f, listHeight));
    // The content is one entry tall and hangs from the top of the list; its width follows the
    // list.
    Place(*content, Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 1.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, kStartDropdownEntryHeight));
    list->m_SourceSprite = ScriptingWrapperOf<VornaEngine::Sprite>(listFrame);
    list->m_ImageKind = VornaEngine::UI::ImageKind::NineSlice;
    // Only the list object is switched off. Its children are made already, and they are hidden
    // with it.
    listObject->SetActive(false);
    dropdown->m_GraphicTarget = image;
    dropdown->m_CaptionLabel = caption;
    dropdown->m_ListTemplate = ScriptingWrapperOf<VornaEngine::RectTransform>(listRect);
    // This has to be the label inside the template's entry, not the caption, which shows the
    // current choice on the closed control.
    dropdown->m_EntryLabel = label;
    // The caption was created with the first choice's text, so it agrees with entry 0 before
    // anything is picked.
    for (const char* choice : kStartDropdownChoices)
        dropdown->GetChoices()->Add(VornaEngine::UI::Choice::Make(System::String::New(choice).Get(), nullptr));
    // The selection event hands over an index, not a text, so the call is pointed at a method that
    // takes one; the name field keeps the method that AddAnswerCall set.
    call->m_CallMethodName = System::String::New("AnswerIndex");
    call->m_CallMode = VornaEngine::Events::kStoredCallEventSignature;
    dropdown->GetOnSelectionChanged()->GetStoredCallGroup()->m_StoredCalls->Add(call);
    return true;
}

// The form near the top: the name field and the drop-down below it, in white frames.
bool AddForm(SceneContent& scene, GameObject& canvas, Font& font)
{
    // One white frame serves both the field and the closed drop-down. The opened list gets a
    // sprite of its own with the panel's fill.
    Sprite* frame = AddFrameSprite(scene, kStartFieldSpriteName, kStartPanelEdge, kStartButtonFill);
    Sprite* listFrame = frame != nullptr ? AddFrameSprite(scene, kStartDropdownListSpriteName, kStartPanelEdge, kStartPanelFill) : nullptr;
    return listFrame != nullptr && AddNameField(scene, canvas, *frame, font) && AddChoiceDropdown(scene, canvas, *frame, *listFrame, font);
}

// The tap image: its click entry calls the answer on its own object.
bool AddTapImage(SceneContent& scene, GameObject& canvas)
{
    Texture2D* texture = AddStripesTexture(scene);
    GameObject* element = texture != nullptr ? MakeUIObject(kStartTapImageName, "CanvasRenderer", &canvas) : nullptr;
    auto* image = element != nullptr ? AddContentScriptOf<VornaEngine::UI::RawImage>(scene.GetBuild(), *element) : nullptr;
    // The answer goes on the same object as the image, so the object that is hit is also the one
    // that responds.
    if (image == nullptr || !AddTapAnswer(scene, *element, "tapped"))
        return false;
    // Uses the swatch's half size, so changing that constant resizes both squares.
    PlaceInCorner(*element, kStartTapImageOffset, Square(kStartSwatchHalfSize));
    image->m_SourceTexture = ScriptingWrapperOf<VornaEngine::Texture>(*texture);
    return true;
}
}

bool AddStartCanvas(SceneContent& scene)
{
    using namespace startcanvascontent;
    // Found before anything is created: without the font no canvas object is made, and the
    // function fails with both messages logged.
    Font* font = FindBuiltinFont();
    GameObject* canvas = font != nullptr ? MakeCanvas(kStartSwatchCanvasName, kCanvasRenderOverlay, 0) : nullptr;
    // The raycaster comes first because the button, the form and the tap image need it on their
    // canvas to receive pointer events. The elements then become children in the order written,
    // and the first failure skips the rest.
    if (canvas == nullptr || AddContentScriptOf<VornaEngine::UI::GraphicRaycaster>(scene.GetBuild(), *canvas) == nullptr ||
        !AddSwatch(scene, *canvas) || !AddTapImage(scene, *canvas) || !AddLabelPanel(scene, *canvas, *font) ||
        !AddTapButton(scene, *canvas, *font) || !AddForm(scene, *canvas, *font))
    {
        ErrorString("The start scene's canvas could not be made.");
        return false;
    }
    // The scene receives the canvas only once it is complete, and the children go with their root.
    return scene.AddHierarchy(*canvas);
}

bool AddStartEventSystem(SceneContent& scene)
{
    // A root object of its own, apart from the canvas, carrying both the event system and the
    // input module that feeds it.
    GameObject& object = scene.CreateGameObject(kStartEventSystemName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptOf<VornaEngine::UI::EventSystem>(scene.GetBuild(), object) == nullptr ||
        AddContentScriptOf<VornaEngine::UI::StandaloneInputModule>(scene.GetBuild(), object) == nullptr)
    {
        ErrorString("The start scene's event system could not be made.");
        return false;
    }
    return scene.AddHierarchy(object);
}
