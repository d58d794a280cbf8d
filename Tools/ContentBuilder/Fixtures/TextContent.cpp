/*
 * Creates the world sign and the screen title as two separate root objects, sets their texts once
 * all the needed parts exist, and hands both to the scene.
 */
#include "Tools/ContentBuilder/Fixtures/TextContent.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/SignText.h"

bool AddTextObjects(SceneContent& scene)
{
    GameObject& sign = scene.CreateGameObject(kSignName, nullptr, kSignPosition);
    AddComponentByClassID(sign, MeshRenderer::kClassID);
    auto* mesh = static_cast<TextMesh*>(AddComponentByClassID(sign, TextMesh::kClassID));
    GameObject& title = scene.CreateGameObject(kTitleName, nullptr, kTitlePosition);
    auto* label = static_cast<GUIText*>(AddComponentByClassID(title, GUIText::kClassID));
    // Both pointers are tested before the script is added, and nothing below runs unless all three
    // succeeded, so the later writes need no checks.
    if (mesh == nullptr || label == nullptr ||
        AddContentScriptComponent(scene.GetBuild(), sign, &BmxSamples::SignText::StaticClass()) == nullptr)
    {
        ErrorString("The scene's texts could not be added.");
        return false;
    }
    mesh->m_Anchor = 4;
    mesh->m_CharacterSize = 0.5f;
    mesh->SetText(kSignText);
    label->m_Anchor = 4;
    label->m_Text = kTitleText;
    // Neither object has a parent, so each needs its own call; the title is not added if the sign
    // fails.
    return scene.AddHierarchy(sign) && scene.AddHierarchy(title);
}
