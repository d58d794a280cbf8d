/*
 * Builds a whole UI screen from code in Start: root panel, atlas, then the widgets and their
 * behaviours. The atlas comes first because the sprites refer to its regions by name. Place turns
 * an area given by its corners into a size and a centre, and the sprite, hit area and texture
 * widgets are all laid out through it. The scroll view and the form are added last, on the same
 * root and atlas. The title's fade reports back by method name, which ties Start to the class
 * registration at the end.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureButton.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureToggle.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/Interaction/UIPlayTween.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UILocalize.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UITexture.h"
#include "UIToolkit/UI/UIWidget.h"

namespace BmxSamples
{
namespace
{
// Adds a square region on the atlas's top row (y is 0) with the same border on all four sides; the
// width serves as the height too.
void ToolkitFixtureAddSpriteInfo(UIAtlas& atlas, const char* name, int32_t x, int32_t width, int32_t inset)
{
    Managed::Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
    info->name = System::String::New(name);
    info->SetArea(x, 0, width, width);
    info->insetLeft = info->insetRight = info->insetTop = info->insetBottom = inset;
    atlas.spriteInfos->Add(info);
}
}

// The position is the area's midpoint, which suits a widget pivoted at its centre: the area (-130,
// 70, -70, 130) gives 60 by 60 at (-100, 100). Sizes are cut to whole pixels. The position is
// local, so the area must be given in the parent's space.
void ToolkitFixture::Place(UIWidget& widget, const char* objectName, const VornaEngine::Vector4& area)
{
    widget.GetGameObject()->SetName(System::String::New(objectName).Get());
    widget.SetDimensions(int32_t(area.z - area.x), int32_t(area.w - area.y));
    widget.GetTransform()->SetLocalPosition(VornaEngine::Vector3{(area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f, 0.0f});
}

Managed::Ref<UISprite> ToolkitFixture::Sprite(VornaEngine::GameObject* parent, const char* objectName, UIAtlas* atlas, const char* spriteName,
                                              int32_t depth, const VornaEngine::Vector4& area, const VornaEngine::Color& color)
{
    Managed::Ref<UISprite> sprite = XeloTools::AddSpriteChild(parent, atlas, System::String::New(spriteName).Get(), depth);
    Place(*sprite, objectName, area);
    sprite->SetColor(color);
    return sprite;
}

Managed::Ref<UIWidget> ToolkitFixture::HitArea(VornaEngine::GameObject* parent, const char* objectName, const VornaEngine::Vector4& area)
{
    Managed::Ref<UIWidget> widget = XeloTools::AddWidgetChild<UIWidget>(parent, 5);
    Place(*widget, objectName, area);
    // The collider is made after Place, when the widget already has its final size.
    XeloTools::CreateWidgetCollider(widget->GetGameObject().Get(), false);
    return widget;
}

void ToolkitFixture::Start()
{
    Managed::Ref<UIPanel> panel = XeloTools::CreateUIHierarchy(false);
    Managed::Ref<VornaEngine::GameObject> root = panel->GetGameObject();
    Managed::Ref<UIAtlas> atlas = XeloTools::AddChildComponent<UIAtlas>(root.Get());
    atlas->SetDrawMaterial(atlasMaterial.Get());
    // The atlas texture's regions (see the fixture's content): a white square, a panel with
    // 8-pixel borders and a white circle, 16 pixels each, side by side from the top left.
    ToolkitFixtureAddSpriteInfo(*atlas, "White", 0, 16, 0);
    // The regions must not overlap: this one spans x 16 to 40, between the square's 0 to 16 and
    // the circle's 40 to 56. Its 8-pixel borders leave an 8 by 8 middle.
    ToolkitFixtureAddSpriteInfo(*atlas, "Panel", 16, 24, 8);
    ToolkitFixtureAddSpriteInfo(*atlas, "Circle", 40, 16, 0);

    Managed::Ref<UISprite> sprite = Sprite(root.Get(), "Sprite", atlas.Get(), "White", 2, kSpriteArea, kSpriteColor);
    // This area is only a starting one, as the anchors set next decide the frame's final
    // rectangle.
    Managed::Ref<UISprite> frame = Sprite(root.Get(), "Frame", atlas.Get(), "Panel", 0, VornaEngine::Vector4{-150, -150, 150, -100},
                                                        VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    // Each side is a fraction of the panel plus a pixel offset, in the order left, bottom, right,
    // top. The top is measured from the bottom side as well, 10 + 50 = 60 pixels up, so the frame
    // keeps its height of 50 while its width follows the panel.
    frame->AnchorToWithBoth(root.Get(), 0.0f, kFrameInset, 0.0f, kFrameInset, 1.0f, -kFrameInset, 0.0f, kFrameInset + kFrameHeight);

    Managed::Ref<UIPanel> list = XeloTools::AddChildComponent<UIPanel>(root.Get());
    list->GetGameObject()->SetName(System::String::New("List").Get());
    // The panel itself sits at the clip region's centre, which is why the region set below is
    // centred on (0, 0) in the panel's own space.
    list->GetTransform()->SetLocalPosition(VornaEngine::Vector3{kClipRegion.x, kClipRegion.y, 0.0f});
    list->SetDepth(1);
    list->SetClipping(UIPanel::Soft);
    list->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, kClipRegion.z, kClipRegion.w});
    list->SetSoftEdge(VornaEngine::Vector2{kClipSoftness, kClipSoftness});
    // The item's area is moved from root space into the list's: (60, 10, 160, 70) becomes (0, -30,
    // 100, 30). The clip region reaches from -50 to 50 there, so the item's right half is cut off.
    const VornaEngine::Vector4 item{kListItemArea.x - kClipRegion.x, kListItemArea.y - kClipRegion.y, kListItemArea.z - kClipRegion.x,
                                    kListItemArea.w - kClipRegion.y};
    Sprite(list->GetGameObject().Get(), "List Item", atlas.Get(), "White", 0, item, kListItemColor);

    Managed::Ref<UISprite> title =
        Sprite(root.Get(), "Title", atlas.Get(), "Circle", 3, kTitleArea, VornaEngine::Color{1.0f, 1.0f, 0.0f, 1.0f});
    // Begin is given only the duration and the final alpha, so the title has to be transparent
    // before the fade starts.
    title->SetAlpha(0.0f);
    Managed::Ref<TweenAlpha> fade = TweenAlpha::Begin(title->GetGameObject().Get(), kTitleFadeSeconds, 1.0f);
    Managed::Ref<EventDelegate> finished = Managed::New<EventDelegate>();
    // The callback is bound by name, so this string must match the method registered at the end of
    // the file.
    finished->ConstructWithTarget(this, System::String::New("OnTitleFaded").Get());
    fade->AddFinishedCallbackEntry(finished.Get());

    Managed::Ref<VornaEngine::GameObject> labelObject = XeloTools::AddChild(root.Get());
    labelObject->SetName(System::String::New("Label").Get());
    labelObject->GetTransform()->SetLocalPosition(
        VornaEngine::Vector3{(kLabelArea.x + kLabelArea.z) * 0.5f, (kLabelArea.y + kLabelArea.w) * 0.5f, 0.0f});
    Managed::Ref<UILabel> label = labelObject->AddComponentOfType<UILabel>();
    label->SetEffectiveDynamicFont(
        VornaEngine::Resources::GetBuiltinResourceOf<VornaEngine::Font>(System::String::New(kDefaultFontName).Get()).Get());
    label->SetFontSize(kLabelFontSize);
    label->SetDimensions(int32_t(kLabelArea.z - kLabelArea.x), int32_t(kLabelArea.w - kLabelArea.y));
    label->SetDepth(4);
    // The localize component gets no key of its own here; the key is put into the label's text
    // before the component is added.
    label->SetText(System::String::New(kLabelKey).Get());
    labelObject->AddComponentOfType<UILocalize>();

    Managed::Ref<UIWidget> button = HitArea(root.Get(), "Button", kButtonArea);
    button->GetGameObject()->AddComponentOfType<ToolkitFixtureButton>();
    // The tint is aimed at the button's own object, while the tween played by the click below is
    // aimed at the sprite.
    button->GetGameObject()->AddComponentOfType<UIButtonColor>()->colorTarget = button->GetGameObject();
    button->GetGameObject()->AddComponentOfType<UIButtonScale>();
    Managed::Ref<TweenScale> grow = sprite->GetGameObject()->AddComponentOfType<TweenScale>();
    grow->from = VornaEngine::Vector3{1.0f, 1.0f, 1.0f};
    grow->to = VornaEngine::Vector3{kSpriteGrowth, kSpriteGrowth, 1.0f};
    grow->duration = kSpriteGrowSeconds;
    // The tween is left disabled so that it does not run at start but waits for the click. It
    // takes the 60-pixel sprite to 72 pixels.
    grow->SetEnabled(false);
    button->GetGameObject()->AddComponentOfType<UIPlayTween>()->tweenTarget = sprite->GetGameObject();

    Managed::Ref<UIWidget> toggle = HitArea(root.Get(), "Toggle", kToggleArea);
    toggle->GetGameObject()->AddComponentOfType<UIToggle>();
    toggle->GetGameObject()->AddComponentOfType<ToolkitFixtureToggle>();

    // Point filtering keeps each texel's colour exact over its two screen pixels.
    Managed::Ref<System::Array> texels = System::Array::New(Managed::ClassOf<VornaEngine::Color>::Get(), kTextureSize * kTextureSize);
    // Texels are stored row by row: x = 1, y = 2 lands at index 9 with red 1/3, green 2/3 and blue
    // 1, as the sum 3 is odd.
    for (int32_t y = 0; y < kTextureSize; ++y)
        for (int32_t x = 0; x < kTextureSize; ++x)
            texels->At<VornaEngine::Color>(y * kTextureSize + x) = TexelColor(x, y);
    Managed::Ref<VornaEngine::Texture2D> generated = Managed::New<VornaEngine::Texture2D>();
    generated->ConstructWithFormat(kTextureSize, kTextureSize, VornaEngine::Texture2D::kDefaultFormat, false);
    generated->SetPixelsDefault(texels.Get());
    generated->SetFilterMode(0);
    // Applied last, once the pixels and the filter mode are set.
    generated->ApplyDefault();
    Managed::Ref<UITexture> texture = XeloTools::AddWidgetChild<UITexture>(root.Get(), 6);
    texture->SetMainTexture(generated.Get());
    // The area is 40 by 40 virtual pixels, so each of the 4 by 4 texels covers 10 by 10 of them.
    Place(*texture, "Texture", kTextureArea);

    // Both calls receive the atlas with its three regions already added.
    AddScrollView(root.Get(), atlas.Get());
    AddForm(root.Get(), atlas.Get());
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixture, "BmxSamples", "ToolkitFixture", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(atlasMaterial).Public();
    VORNA_FIELD(titleFadeFinishes).Public();
    VORNA_METHOD(Start);
    // Registered so that the fade's callback can find it by name; renaming it means changing the
    // string in Start too.
    VORNA_METHOD(OnTitleFaded);
VORNA_CLASS_END
