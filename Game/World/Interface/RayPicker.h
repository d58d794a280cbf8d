// RayPicker: the effect browser with text labels. Its labels name the selected effect and count
// it ("2 / 5"); a left click spawns on the ground, the scroll wheel moves the main camera along
// its view a unit a frame, and a middle click puts the camera back where it started.
#pragma once

#include "Game/World/Interface/EffectBrowser.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GUIText;
}

class RayPicker : public EffectBrowser
{
    VORNA_CLASS(RayPicker, EffectBrowser)
public:
    void Start();
    void Update();
    void Previous() override;
    void Next() override;
    void ShowLabels();

    Managed::Ref<VornaEngine::GUIText> nameLabel;
    Managed::Ref<VornaEngine::GUIText> counterLabel;
    VornaEngine::Vector3 cameraStartPosition;
    VornaEngine::Quaternion cameraStartRotation;
};
