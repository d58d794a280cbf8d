/*
 * Puts the UI atlas script on an object of its own; the asset step adds nothing and reports
 * success, and there is no game font, so callers of GetGameFont get null.
 */
#include "Tools/ContentBuilder/GameAssetsContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SceneContent.h"
#include "UIToolkit/UI/UIAtlas.h"

bool AddGameAssets(ContentBuild&)
{
    return true;
}

UIAtlas* AddGameAtlasObject(SceneContent& scene, GameObject* parent)
{
    GameObject& object = scene.CreateGameObject("UIAtlas", parent, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), object, &UIAtlas::StaticClass());
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString("The game's UI atlas could not be added.");
        return nullptr;
    }
    // Only a root is added here; under a parent, the object is left to whoever adds the parent's
    // tree.
    if (parent == nullptr && !scene.AddHierarchy(object))
        return nullptr;
    return static_cast<UIAtlas*>(behaviour->GetInstance());
}

TextRenderingPrivate::Font* GetGameFont(ContentBuild&, bool)
{
    return nullptr;
}
