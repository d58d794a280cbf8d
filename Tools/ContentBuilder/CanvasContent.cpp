/*
 * Makes a small tree of five UI objects and gives its root to the scene. Parents are made before
 * their children, because MakeUIObject attaches each object as it is made. Component settings wait
 * until all five objects are known to exist.
 */
#include "Tools/ContentBuilder/CanvasContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace canvascontent
{
// A UI game object: a rect transform and the named component, under parent.
GameObject* MakeUIObject(const char* name, const char* component, GameObject* parent)
{
    // The list carries no count; the null entry marks its end.
    const char* const components[] = {"RectTransform", component, nullptr};
    GameObject* gameObject = CreateGameObjectWithComponents(name, components);
    if (gameObject != nullptr && parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
    return gameObject;
}
}

bool AddCanvasFixture(SceneContent& scene)
{
    using namespace canvascontent;
    GameObject* root = MakeUIObject(kCanvasFixtureRootName, "Canvas", nullptr);
    GameObject* group = MakeUIObject(kCanvasFixtureGroupName, "CanvasGroup", root);
    GameObject* first = MakeUIObject(kCanvasFixtureFirstElementName, "CanvasRenderer", group);
    GameObject* nested = MakeUIObject(kCanvasFixtureNestedName, "Canvas", root);
    GameObject* second = MakeUIObject(kCanvasFixtureSecondElementName, "CanvasRenderer", nested);
    // A parent that failed only leaves its children unattached, so one check can cover all five,
    // as long as it stays ahead of the uses below.
    if (root == nullptr || group == nullptr || first == nullptr || nested == nullptr || second == nullptr)
    {
        ErrorString("The canvas fixture could not be made.");
        return false;
    }
    root->QueryComponent<UI::Canvas>()->SetRenderMode(kCanvasRenderOverlay);
    group->QueryComponent<UI::CanvasGroup>()->SetAlpha(kCanvasFixtureGroupAlpha);
    return scene.AddHierarchy(*root);
}
