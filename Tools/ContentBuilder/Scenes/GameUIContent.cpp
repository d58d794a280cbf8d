/*
 * Turns each request for a menu part into a game object on the UI layer carrying managed toolkit
 * scripts, whose fields are filled in here so that they are stored with the scene. Begin comes
 * first, because it sets the scene, root, atlas and font that the other methods read; Place comes
 * last and hands the finished tree over. In between, Object makes the node, Script attaches a
 * component through the build, and the widget methods combine the two. A null or false result
 * means a part failed, and callers pass it up to abandon the menu.
 */
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"

#include <cmath>

#include "Game/GameNames.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UITexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace gameuicontent
{
namespace Folder = GameNames::DataFolder;
constexpr const char kCameraName[] = "UICamera";

VornaEngine::Color Managed(const ColorRGBAf& colour)
{
    return VornaEngine::Color{colour.r, colour.g, colour.b, colour.a};
}

// The area's x and y are not applied here: position belongs to the game object, which the caller
// has already placed.
void Fit(UIWidget& widget, const UIArea& area, int32_t depth, const ColorRGBAf& colour)
{
    widget.width = area.width;
    widget.height = area.height;
    widget.depth = depth;
    widget.color = Managed(colour);
}

bool HasBorders(UIAtlas& atlas, const char* spriteName)
{
    // An atlas without a sprite list counts as having no borders, and so does a name that
    // FindSprite does not find, so both end up as simple sprites.
    if (atlas.spriteInfos == nullptr)
        return false;
    Managed::Ref<UISpriteInfo> info = atlas.FindSprite(System::String::New(spriteName).Get());
    return info != nullptr && info->GetHasInsets();
}

// The UI camera: orthographic over the root's virtual pixels, drawing the UI layer alone above
// the scene's cameras, with the event camera that sends the toolkit's messages.
bool AddUICamera(GameUI& ui)
{
    GameObject& object = ui.Object(kCameraName, ui.root, 0.0f, 0.0f);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    UICamera* events = ui.Add<UICamera>(object);
    if (camera == nullptr || events == nullptr)
        return false;
    camera->SetOrthographic(true);
    // Half the visible height in world units, so the camera sees two units from top to bottom.
    // Begin's root scale of 2 / activeHeight depends on this value; change them together.
    camera->SetOrthographicSize(1.0f);
    // The camera sits in the same plane as the widgets (z = 0), so the near plane has to lie
    // behind it for them to fall inside the clip range.
    camera->SetNearClipPlane(-10.0f);
    camera->SetFarClipPlane(10.0f);
    camera->SetClearFlags(Camera::kClearDepthOnly);
    // The layer number becomes a single bit: layer 5 would give 32. The event mask below uses the
    // same bit, so what is drawn and what can be hit stay the same layer.
    camera->SetCullingMask(1u << Folder::kUILayer);
    camera->SetDepth(1.0f);
    events->eventLayerMask = 1 << Folder::kUILayer;
    return true;
}
}

bool GameUI::Begin(SceneContent& content, const char* rootName)
{
    // Both pointers must be set before the first Add or Object call below, since those reach the
    // build through the scene and use the root as the default parent.
    scene = &content;
    root = &content.CreateGameObject(rootName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    root->SetLayer(GameNames::DataFolder::kUILayer);
    UIRoot* toolkitRoot = Add<UIRoot>(*root);
    if (toolkitRoot == nullptr || Add<UIPanel>(*root) == nullptr || !gameuicontent::AddUICamera(*this))
    {
        ErrorString(FormatString("The UI root '%s' could not be made.", rootName).c_str());
        return false;
    }
    toolkitRoot->scalingMode = UIRoot::DesignSize;
    toolkitRoot->designWidth = GameNames::TitleScene::kUIDesignWidth;
    toolkitRoot->designHeight = GameNames::TitleScene::kUIDesignHeight;
    // With the width alone fitted, the visible height in virtual pixels follows from the screen's
    // shape, which is what activeHeight works out below.
    toolkitRoot->fitWidth = true;
    toolkitRoot->fitHeight = false;
    // The scale the root gives itself on the game's screen, so that scripts starting before it
    // already see their sizes.
    const float activeHeight = std::round(float(GameNames::TitleScene::kUIDesignWidth) * float(GameNames::DataFolder::kScreenHeight) /
                                          float(GameNames::DataFolder::kScreenWidth));
    // Maps activeHeight virtual pixels onto the camera's two world units. For example, a design
    // width of 1920 on a 1280 by 720 screen gives 1920 * 720 / 1280 = 1080, and so a scale of 2 /
    // 1080.
    root->QueryComponent<Transform>()->SetLocalScale(Vector3f(2.0f / activeHeight, 2.0f / activeHeight, 2.0f / activeHeight));
    atlas = AddGameAtlasObject(content, root);
    if (atlas == nullptr)
        return false;
    // A missing font does not fail Begin; Label then leaves the label's font unset.
    font = GetGameFont(content.GetBuild(), false);
    return true;
}

bool GameUI::Place()
{
    return scene->AddHierarchy(*root);
}

GameObject& GameUI::Object(const char* name, GameObject* parent, float x, float y)
{
    GameObject& object = scene->CreateGameObject(name, parent != nullptr ? parent : root, Vector3f(x, y, 0.0f));
    // The UI camera's culling and event masks both select this layer, so an object moved off it
    // would be neither drawn nor clickable.
    object.SetLayer(GameNames::DataFolder::kUILayer);
    return object;
}

System::Object* GameUI::Script(GameObject& object, ScriptingClassPtr klass, bool enabled)
{
    GameBehaviour* behaviour = AddContentScriptComponent(scene->GetBuild(), object, klass);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString(FormatString("The UI object '%s' could not take its script.", object.GetName()).c_str());
        return nullptr;
    }
    behaviour->SetEnabled(enabled);
    // Add casts this result to T without a check, which holds because it passes the class of that
    // same T.
    return static_cast<System::Object*>(behaviour->GetInstance());
}

GameObject* GameUI::Panel(const char* name, GameObject* parent, float x, float y, int32_t depth)
{
    GameObject& object = Object(name, parent, x, y);
    UIPanel* panel = Add<UIPanel>(object);
    if (panel == nullptr)
        return nullptr;
    panel->depth = depth;
    return &object;
}

// Of the area, just the size is used, so the object must already stand at its place.
UISprite* GameUI::SpriteOn(GameObject& object, const char* spriteName, const UIArea& area, int32_t depth, const ColorRGBAf& colour,
                           bool enabled)
{
    UISprite* sprite = Add<UISprite>(object, enabled);
    if (sprite == nullptr)
        return nullptr;
    gameuicontent::Fit(*sprite, area, depth, colour);
    sprite->atlas = atlas;
    sprite->spriteName = System::String::New(spriteName);
    // Reads the atlas, so Begin must have succeeded before a sprite is made.
    sprite->spriteType = gameuicontent::HasBorders(*atlas, spriteName) ? UISpriteBase::Sliced : UISpriteBase::Simple;
    return sprite;
}

UISprite* GameUI::Sprite(const char* name, GameObject* parent, const char* spriteName, const UIArea& area, int32_t depth,
                         const ColorRGBAf& colour)
{
    return SpriteOn(Object(name, parent, area.x, area.y), spriteName, area, depth, colour);
}

UILabel* GameUI::Label(const char* name, GameObject* parent, const char* text, const char* term, const UIArea& area, int32_t depth,
                       int32_t fontSize, const ColorRGBAf& colour, LocalizedTerm** localized)
{
    GameObject& object = Object(name, parent, area.x, area.y);
    UILabel* label = Add<UILabel>(object);
    if (label == nullptr)
        return nullptr;
    gameuicontent::Fit(*label, area, depth, colour);
    label->fontSize = fontSize;
    // A null text is stored as an empty string, as with the back button's label, which passes a
    // term alone.
    label->text = System::String::New(text != nullptr ? text : "");
    if (font != nullptr)
        label->dynamicFont = Managed::Cast<VornaEngine::Font>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(font)));
    if (term == nullptr)
        return label;
    LocalizedTerm* shown = Add<LocalizedTerm>(object);
    if (shown == nullptr)
        return nullptr;
    shown->term = System::String::New(term);
    // Written on this path alone: without a term the caller's pointer keeps its old value, so
    // initialise it before the call.
    if (localized != nullptr)
        *localized = shown;
    return label;
}

UITexture* GameUI::Picture(const char* name, GameObject* parent, Texture2D& texture, const UIArea& area, int32_t depth)
{
    return PictureOn(Object(name, parent, area.x, area.y), texture, area, depth);
}

UITexture* GameUI::PictureOn(GameObject& object, Texture2D& texture, const UIArea& area, int32_t depth)
{
    UITexture* picture = Add<UITexture>(object);
    if (picture == nullptr)
        return nullptr;
    gameuicontent::Fit(*picture, area, depth, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    picture->texture = Managed::Cast<VornaEngine::Texture>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(&texture)));
    return picture;
}

GameObject* GameUI::Button(const char* name, GameObject* parent, const char* spriteName, const UIArea& area, int32_t depth,
                           const ColorRGBAf& colour, UISprite** sprite)
{
    GameObject& object = Object(name, parent, area.x, area.y);
    UISprite* face = spriteName != nullptr ? SpriteOn(object, spriteName, area, depth, colour) : nullptr;
    // A null face is normal for a button without a sprite, so it counts as a failure just when a
    // sprite was asked for.
    if (spriteName != nullptr && face == nullptr)
        return nullptr;
    if (sprite != nullptr)
        *sprite = face;
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID));
    UIButton* button = Add<UIButton>(object);
    if (box == nullptr || button == nullptr)
    {
        ErrorString(FormatString("The button '%s' could not be made.", name).c_str());
        return nullptr;
    }
    box->SetIsTrigger(true);
    // The size is in virtual pixels, because the box lies under the scaled root and shrinks with
    // it like the widgets do.
    box->SetSize(Vector3f(float(area.width), float(area.height), 0.0f));
    if (spriteName != nullptr)
        button->colorTarget = ManagedObject(object);
    return &object;
}

bool GameUI::CallOnClick(GameObject& button, VornaEngine::GameBehaviour& target, const char* method)
{
    // Scripts are all GameBehaviour components natively, so the button is recognised by its
    // managed instance. On an object from Button, the BoxCollider fails the first cast and the
    // sprite's script the second; the first UIButton found takes the call and ends the search.
    for (size_t i = 0; i < button.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<GameBehaviour*>(&button.GetComponentAtIndex(i));
        UIButton* clicked = behaviour != nullptr ? Managed::As<UIButton>(static_cast<System::Object*>(behaviour->GetInstance())) : nullptr;
        if (clicked == nullptr)
            continue;
        Managed::Ref<EventDelegate> call = Managed::New<EventDelegate>();
        // The method is bound by name, so renaming it on the target means changing the name passed
        // here too.
        call->ConstructWithTarget(&target, System::String::New(method).Get());
        clicked->clickCallbacks->Add(call);
        return true;
    }
    ErrorString(FormatString("The object '%s' has no button to call '%s' on click.", button.GetName(), method).c_str());
    return false;
}

UIScrollView* GameUI::ScrollView(const char* name, GameObject* parent, const UIArea& area, int32_t depth, int32_t movement)
{
    GameObject& object = Object(name, parent, area.x, area.y);
    UIPanel* panel = Add<UIPanel>(object);
    UIScrollView* view = Add<UIScrollView>(object);
    if (panel == nullptr || view == nullptr)
        return nullptr;
    panel->depth = depth;
    panel->clipping = UIPanel::Soft;
    // Centre first, then size, relative to the panel's own object. An 800 by 488 area at (100,
    // -50) puts the object there and clips (0, 0, 800, 488). Children are likewise placed from the
    // area's centre, which is why the level list subtracts the area's x from its entries'
    // positions.
    panel->baseClipRegion = VornaEngine::Vector4{0.0f, 0.0f, float(area.width), float(area.height)};
    view->movement = movement;
    return view;
}

VornaEngine::GameObject* ManagedObject(GameObject& object)
{
    return static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&object));
}

VornaEngine::Transform* ManagedTransform(GameObject& object)
{
    // This wraps the Transform component rather than the object, so the object must already carry
    // one.
    return static_cast<VornaEngine::Transform*>(GetOrCreateScriptingWrapper(object.QueryComponent<Transform>()));
}
