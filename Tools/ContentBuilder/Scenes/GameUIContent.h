// The game's menus as scene content: a UI root with its event camera on the UI layer, and the
// toolkit's widgets under it (panels, atlas sprites, labels, buttons, scroll views), stored in the
// scene with their settings so that the menus' scripts find them by name when the scene starts.
// Every object is made under the root before GameUI::Place puts the root's hierarchy in the
// level (objects made after that are not placed).
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GameObject;
class LocalizedTerm;
class SceneContent;
class UIAtlas;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITexture;
class UIWidget;
class Texture2D;
namespace System
{
class Object;
}
namespace TextRenderingPrivate
{
class Font;
}
namespace VornaEngine
{
class GameBehaviour;
class GameObject;
class Transform;
}

// The menus' text colours: dark ink on the light buttons, panels and bands, light text on the
// dark backdrops and tiles.
inline const ColorRGBAf kMenuInk(0.07f, 0.09f, 0.14f, 1.0f);
inline const ColorRGBAf kMenuLightText(1.0f, 1.0f, 1.0f, 1.0f);

// A widget's place: its centre in its parent's virtual pixels (x right, y up) and its size.
struct UIArea
{
    float x;
    float y;
    int32_t width;
    int32_t height;
};

// One scene's menu UI while it is built. The root fits the menus' design width
// (GameNames::TitleScene::kUIDesignWidth virtual pixels) to the screen's width, (0, 0) at the
// screen's centre; it starts with the scale the game's screen gives it.
struct GameUI
{
    SceneContent* scene = nullptr;
    GameObject* root = nullptr;
    UIAtlas* atlas = nullptr;
    // The game's regular font; null while the build has none (labels then have no font).
    TextRenderingPrivate::Font* font = nullptr;

    // The root object of the name (the toolkit's root and its panel), its UI camera child (the
    // event camera over the UI layer, drawn above the scene's cameras and clearing depth only),
    // the game's atlas and font. False after a logged error.
    bool Begin(SceneContent& content, const char* rootName);
    // Puts the root's hierarchy in the level.
    bool Place();

    // An object on the UI layer under the parent (the root when null) at its local position.
    GameObject& Object(const char* name, GameObject* parent, float x, float y);
    // A script component of the class on the object, enabled or not; its managed instance, null
    // (logged) on failure.
    System::Object* Script(GameObject& object, ScriptingClassPtr klass, bool enabled = true);
    template<class T>
    T* Add(GameObject& object, bool enabled = true)
    {
        return static_cast<T*>(Script(object, &T::StaticClass(), enabled));
    }

    // An object with a panel of the depth (panels draw in depth order); null after a logged error.
    GameObject* Panel(const char* name, GameObject* parent, float x, float y, int32_t depth);
    // A sprite of the atlas (sliced when the atlas gives it borders), tinted; on an object of its
    // own or on one made before (a button, a fade target).
    UISprite* Sprite(const char* name, GameObject* parent, const char* spriteName, const UIArea& area, int32_t depth,
                     const ColorRGBAf& colour = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    UISprite* SpriteOn(GameObject& object, const char* spriteName, const UIArea& area, int32_t depth, const ColorRGBAf& colour,
                       bool enabled = true);
    // A label in the game's font showing the text, or, given a term, the current language's text of
    // the term (the localization kit's text component beside it, handed out when asked); text may
    // be null with a term.
    UILabel* Label(const char* name, GameObject* parent, const char* text, const char* term, const UIArea& area, int32_t depth,
                   int32_t fontSize, const ColorRGBAf& colour = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), LocalizedTerm** localized = nullptr);
    // A widget showing the texture over the area (the texture a shared asset of the scene
    // already); null after a logged error.
    UITexture* Picture(const char* name, GameObject* parent, Texture2D& texture, const UIArea& area, int32_t depth);
    UITexture* PictureOn(GameObject& object, Texture2D& texture, const UIArea& area, int32_t depth);
    // A button's object: the atlas sprite (none when spriteName is null), a trigger box over the
    // area that the event camera hits, and the toolkit's button tinting its own sprite (from the
    // colour given).
    GameObject* Button(const char* name, GameObject* parent, const char* spriteName, const UIArea& area, int32_t depth,
                       const ColorRGBAf& colour = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), UISprite** sprite = nullptr);
    // Adds a call of the target's method (by name, as the scene stores it) to the click
    // callbacks of the button made by Button; false after a logged error.
    bool CallOnClick(GameObject& button, VornaEngine::GameBehaviour& target, const char* method);
    // A clipped panel (soft edges) over the area with a scroll view moving its content along one
    // axis (UIScrollView::Horizontal or Vertical).
    UIScrollView* ScrollView(const char* name, GameObject* parent, const UIArea& area, int32_t depth, int32_t movement);
};

// The managed wrappers scene scripts hold for the engine's objects.
VornaEngine::GameObject* ManagedObject(GameObject& object);
VornaEngine::Transform* ManagedTransform(GameObject& object);
