#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/UI/UIController.h"
#include "Game/World/CurveAnimator.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace BmxSamples
{
void RidingSceneUIBuilder::Awake()
{
    namespace Scene = GameNames::RidingScene;
    namespace Screen = GameNames::DataFolder;
    // Without the camera's animator there is no scene to build around (the content builder wakes
    // the script before it sets the field).
    if (!VornaEngine::Object::OperatorBool(effectHost.Get()))
        return;
    Managed::Ref<UIPanel> panel = XeloTools::CreateUIHierarchy(false);
    RidingSceneUI scene = BuildRidingSceneUIAround(effectHost.Get());
    Managed::Ref<VornaEngine::Transform> ui = scene.roots.front()->GetTransform();
    ui->SetParent(panel->GetTransform().Get(), false);
    XeloTools::SetChildLayer(ui.Get(), panel->GetGameObject()->GetLayer());
    // The panel's centre is the screen's; y runs up.
    const core::string path = core::string("Controls/") + GameNames::PlayerInput::kMainButton;
    Managed::Ref<VornaEngine::Transform> ride = ui->Find(System::String::New(path).Get());
    ride->SetLocalPosition(VornaEngine::Vector3{float(Scene::kRideButtonCentreX - Screen::kScreenWidth / 2),
                                                float(Screen::kScreenHeight / 2 - Scene::kRideButtonCentreY), 0.0f});
    const float size = float(kRideButtonSize);
    ride->GetGameObject()->GetComponent<VornaEngine::BoxCollider>()->SetSize(VornaEngine::Vector3{size, size, 1.0f});
    Managed::Ref<UISprite> look =
        XeloTools::AddSpriteChild(ride->GetGameObject().Get(), atlas.Get(), System::String::New(GameNames::Atlas::kRound).Get(), 0);
    look->SetDimensions(kRideButtonSize, kRideButtonSize);
    System::Array& reveals = *scene.ui->resultsScreen->revealSounds;
    for (int32_t k = 0; k < reveals.GetLength(); ++k)
        reveals.SetRef(k, revealSound.Get());
}
}

VORNA_CLASS_BEGIN(BmxSamples::RidingSceneUIBuilder, "BmxSamples", "RidingSceneUIBuilder", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(effectHost).Public();
    VORNA_FIELD(atlas).Public();
    VORNA_FIELD(revealSound).Public();
    VORNA_METHOD(Awake);
VORNA_CLASS_END
