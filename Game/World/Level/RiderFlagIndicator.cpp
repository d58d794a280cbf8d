/*
 * Polls the rider in every update and mirrors its state in a material colour and one label. The
 * colour is written only on a change, while the label is written whenever a flag is set.
 */
#include "Game/World/Level/RiderFlagIndicator.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "UIToolkit/UI/UILabel.h"

void RiderFlagIndicator::Start()
{
    rider = GetComponent<RiderController>();
    display = VornaEngine::GameObject::Find(System::String::New(GameNames::World::kFlagIndicatorDisplay).Get())->GetComponent<UILabel>();
}

void RiderFlagIndicator::Refresh()
{
    const bool driving = rider->get_DriveApplied();
    // Until the drive state first differs from shown, the material keeps the colour it came with.
    if (driving != shown)
    {
        indicatorMaterial->SetMainColor(driving ? VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f} : VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
        shown = driving;
    }
    // The order must match kFlagIndicatorTexts, which is read with the same index.
    const bool flags[] = {rider->get_BodyStateX(), rider->get_BodyStateY(), rider->get_HeldTrickA(), rider->get_HeldTrickB(),
                          rider->get_StateFlag44()};
    for (size_t i = 0; i < std::size(flags); ++i)
    {
        // Each text replaces the one before: with flags 0 and 3 set, text 3 stays. With none set,
        // the label keeps its last text.
        if (flags[i])
            display->SetText(System::String::New(GameNames::World::kFlagIndicatorTexts[i]).Get());
    }
}

VORNA_CLASS_BEGIN(RiderFlagIndicator, "", "RiderFlagIndicator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(indicatorMaterial).Public();
    VORNA_FIELD(shown);
    VORNA_FIELD(display);
    VORNA_METHOD(Start);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(Update);
VORNA_CLASS_END
