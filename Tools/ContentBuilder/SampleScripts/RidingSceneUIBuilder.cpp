/*
 * When the script wakes in a scene with a camera animator, it builds a complete UI tree under a
 * new toolkit panel and then styles it. The order matters: the tree is made first, then parented
 * and given the panel's layer, then dressed, because the dressing reads the layer from the tree's
 * parent. The guide step and the reveal sounds come last, since both fill in objects that the
 * build has already made.
 */
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/UIController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUILooks.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"

namespace BmxSamples
{
void RidingSceneUIBuilder::Awake()
{
    namespace Screen = GameNames::DataFolder;
    // Without the camera's animator there is no scene to build around (the content builder wakes
    // the script before it sets the field).
    if (!VornaEngine::Object::OperatorBool(effectHost.Get()))
        return;
    Managed::Ref<UIPanel> panel = XeloTools::CreateUIHierarchy(false);
    // Laid out in the game screen's pixels and fitted to any screen's height.
    Managed::Ref<UIRoot> root = panel->GetComponent<UIRoot>();
    root->scalingMode = UIRoot::DesignSize;
    root->designWidth = Screen::kScreenWidth;
    root->designHeight = Screen::kScreenHeight;
    // Far below the course, so that nothing of the ride meets the controls' touch areas.
    panel->GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, kUIDepth, 0.0f});
    // The UI object is activated inside this call, so the UI manager's Awake has run before any
    // look or place is set below.
    RidingSceneUI scene = BuildRidingSceneUIAround(effectHost.Get());
    Managed::Ref<VornaEngine::Transform> ui = scene.roots.front()->GetTransform();
    // With false the local placement is kept, so the tree moves down with the panel instead of
    // staying at its old world height.
    ui->SetParent(panel->GetTransform().Get(), false);
    XeloTools::SetChildLayer(ui.Get(), panel->GetGameObject()->GetLayer());
    // The atlas must be set, as it is dereferenced here unchecked; a null font is accepted and
    // leaves the labels' font untouched.
    DressRidingSceneUI(scene, *atlas, font.Get());
    if (VornaEngine::Object::OperatorBool(guide.Get()))
    {
        // The order counts: text k goes to the k-th guide slot, so guideText1 lands on the first.
        System::String* texts[] = {guideText1.Get(), guideText2.Get(), guideText3.Get(), guideText4.Get()};
        // This adds new buttons and panels, so it sets the layer and the trigger colliders over
        // the whole tree again.
        DressRidingSceneGuide(scene, *atlas, font.Get(), *guide, guideTitle.Get(), texts);
    }
    System::Array& reveals = *scene.ui->resultsScreen->revealSounds;
    // Every slot shares the one source; the array's own length sets the count.
    for (int32_t k = 0; k < reveals.GetLength(); ++k)
        reveals.SetRef(k, revealSound.Get());
}
}

VORNA_CLASS_BEGIN(BmxSamples::RidingSceneUIBuilder, "BmxSamples", "RidingSceneUIBuilder", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(effectHost).Public();
    VORNA_FIELD(atlas).Public();
    VORNA_FIELD(font).Public();
    VORNA_FIELD(revealSound).Public();
    VORNA_FIELD(guide).Public();
    VORNA_FIELD(guideTitle).Public();
    VORNA_FIELD(guideText1).Public();
    VORNA_FIELD(guideText2).Public();
    VORNA_FIELD(guideText3).Public();
    VORNA_FIELD(guideText4).Public();
    VORNA_METHOD(Awake);
VORNA_CLASS_END
