/*
 * Builds the UI for the fixture in one pass of Start, where each step uses what the one before it
 * made. The service components go on first, then the panel tree, then the riding scene under that
 * panel, and last the score label's looks. The scene is reached through its first root, and the
 * label by its path below that root.
 */
#include "Tools/ContentBuilder/SampleScripts/RidingUIFixture.h"

#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

namespace BmxSamples
{
void RidingUIFixture::Start()
{
    Managed::Ref<VornaEngine::GameObject> services = GetGameObject();
    services->AddComponentOfType<GameDataManager>();
    services->AddComponentOfType<AchievementService>();
    Managed::Ref<UIPanel> panel = XeloTools::CreateUIHierarchy(false);
    RidingSceneUI scene = BuildRidingSceneUI();
    scene.roots.front()->GetTransform()->SetParent(panel->GetTransform().Get(), false);
    // Comes after the parenting and reads the layer from the panel's own object, so the two stay
    // equal if the panel's layer changes.
    XeloTools::SetChildLayer(scene.roots.front()->GetTransform().Get(), panel->GetGameObject()->GetLayer());
    // The path starts below the root and must match the names BuildRidingSceneUI gives, since both
    // lookups are dereferenced directly.
    UILabel& score = *scene.roots.front()->GetTransform()->Find(System::String::New("Hud/HudBar/Score").Get())->GetComponent<UILabel>();
    score.SetEffectiveDynamicFont(VornaEngine::Resources::GetBuiltinResourceOf<VornaEngine::Font>(System::String::New(kDefaultFontName).Get()).Get());
    score.SetFontSize(kScoreFontSize);
    // The corners become a size: 120 - (-120) = 240 wide and 40 - (-40) = 80 high.
    score.SetDimensions(int32_t(kScoreArea.z - kScoreArea.x), int32_t(kScoreArea.w - kScoreArea.y));
    score.SetDepth(10);
}
}

VORNA_CLASS_BEGIN(BmxSamples::RidingUIFixture, "BmxSamples", "RidingUIFixture", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
