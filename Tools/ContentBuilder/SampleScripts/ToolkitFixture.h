// The toolkit fixture's one script: at start it builds the UI the fixture shows, the way a game
// screen does, over the atlas material the scene stores. XeloTools.CreateUIHierarchy makes the
// root (virtual pixels), the orthographic UI camera with its event camera and the panel; on it
// lie a sprite, a sliced frame anchored to the panel's sides, a soft-clipped list panel whose
// content runs half past its clip edge, a title that fades in with TweenAlpha.Begin and
// counts its finish, and a label on the built-in dynamic font whose text is a key of the string
// table, shown in the current language by its localize component. An undrawn button-sized widget
// with a box collider carries the button behaviour that reports its first click, a colour tint,
// a scale feedback and a click-played tween that grows the sprite; beside it an undrawn toggle
// prints every value it announces; and a texture widget shows a 4 × 4 texture the script
// generates, two screen pixels per texel.
// Right of that area (outside a 320-pixel-high screen's view, so they change nothing drawn there)
// lie the scrolling and form controls, each group on a panel of its own: a soft-clipped vertical
// scroll view whose grid holds 20 items that forward their drags to it, with a vertical scroll bar
// beside it and a behaviour that prints the bar's value whenever the view stops
// (ToolkitFixtureScroll); a popup list of three tracks whose caption shows its value and whose
// choice a saved option keeps, and an input field that keeps its text under a preference key,
// both printed once at start by ToolkitFixtureForm.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Vector4.h"

class UIAtlas;
class UISprite;
class UIWidget;

namespace BmxSamples
{
class ToolkitFixture : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixture, VornaEngine::GameBehaviour)
public:
    // Where the widgets are, in virtual pixels around the root panel's centre (x0, y0, x1, y1).
    static constexpr VornaEngine::Vector4 kSpriteArea{-130.0f, 70.0f, -70.0f, 130.0f};
    static constexpr VornaEngine::Color kSpriteColor{1.0f, 0.5f, 0.0f, 1.0f};
    // The list panel's clip region (centre and size) in the root panel, its soft edge, and its
    // content sprite's area, which runs 50 pixels past the region's right edge.
    static constexpr VornaEngine::Vector4 kClipRegion{60.0f, 40.0f, 100.0f, 100.0f};
    static constexpr float kClipSoftness = 20.0f;
    static constexpr VornaEngine::Vector4 kListItemArea{60.0f, 10.0f, 160.0f, 70.0f};
    static constexpr VornaEngine::Color kListItemColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr VornaEngine::Vector4 kTitleArea{-50.0f, -70.0f, 50.0f, -50.0f};
    static constexpr float kTitleFadeSeconds = 2.0f;
    // The frame's insets from the panel's left, bottom and right sides, and its height.
    static constexpr int32_t kFrameInset = 10;
    static constexpr int32_t kFrameHeight = 50;
    // The localized label: its area, its font size and the key its text starts as.
    static constexpr VornaEngine::Vector4 kLabelArea{-40.0f, 100.0f, 160.0f, 150.0f};
    static constexpr int32_t kLabelFontSize = 40;
    static constexpr const char* kLabelKey = "Start";
    // The button's area, clear of the drawn widgets.
    static constexpr VornaEngine::Vector4 kButtonArea{-100.0f, -20.0f, -20.0f, 20.0f};
    static constexpr VornaEngine::Vector4 kToggleArea{20.0f, -20.0f, 100.0f, 20.0f};
    // The sprite's growth when the button is clicked, and its seconds.
    static constexpr float kSpriteGrowth = 1.2f;
    static constexpr float kSpriteGrowSeconds = 0.3f;
    // The texture widget's area, on whole screen pixels, and its texels' colour.
    static constexpr VornaEngine::Vector4 kTextureArea{60.0f, -55.0f, 100.0f, -15.0f};
    static constexpr int32_t kTextureSize = 4;
    static VornaEngine::Color TexelColor(int32_t x, int32_t y)
    {
        return VornaEngine::Color{float(x) / 3.0f, float(y) / 3.0f, float((x + y) % 2), 1.0f};
    }

    // The scroll view's clip region (centre and size), its grid's items and cells, and its bar.
    static constexpr VornaEngine::Vector4 kScrollClipRegion{300.0f, 150.0f, 160.0f, 100.0f};
    static constexpr int32_t kScrollItems = 20;
    static constexpr int32_t kScrollItemsPerLine = 4;
    static constexpr float kScrollCell = 40.0f;
    static constexpr int32_t kScrollItemSize = 36;
    static constexpr VornaEngine::Vector4 kScrollBarArea{390.0f, 100.0f, 400.0f, 200.0f};
    // The popup list's control, whose list opens below it, and its items; the input field, its
    // text's preference key and the label text it shows while empty.
    static constexpr VornaEngine::Vector4 kPopupArea{200.0f, 320.0f, 320.0f, 350.0f};
    static constexpr const char* kPopupItems[] = {"Street", "Park", "Dirt"};
    static constexpr int32_t kFormFontSize = 16;
    static constexpr VornaEngine::Vector4 kInputArea{200.0f, -60.0f, 380.0f, -30.0f};
    static constexpr const char* kInputSavedAs = "Toolkit Fixture Rider";
    static constexpr const char* kInputDefaultText = "Your name";

    void Start();
    void OnTitleFaded() { ++titleFadeFinishes; }

    // Names the widget's object and places the widget over the area (x0, y0, x1, y1).
    static void Place(UIWidget& widget, const char* objectName, const VornaEngine::Vector4& area);
    // A sprite of the atlas on a new object under the parent, placed over the area.
    static Managed::Ref<UISprite> Sprite(VornaEngine::GameObject* parent, const char* objectName, UIAtlas* atlas, const char* spriteName,
                                         int32_t depth, const VornaEngine::Vector4& area, const VornaEngine::Color& color);
    // An undrawn widget over the area with a box collider of its size: something to tap.
    static Managed::Ref<UIWidget> HitArea(VornaEngine::GameObject* parent, const char* objectName, const VornaEngine::Vector4& area);
    // The scroll view with its grid and bar, and the popup list and input field (ToolkitFixtureControls.cpp).
    void AddScrollView(VornaEngine::GameObject* root, UIAtlas* atlas);
    void AddForm(VornaEngine::GameObject* root, UIAtlas* atlas);

    Managed::Ref<VornaEngine::Material> atlasMaterial;
    int32_t titleFadeFinishes = 0;
};
}
