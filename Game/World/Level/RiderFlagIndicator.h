// RiderFlagIndicator: a debugging aid on the rider object. Its material turns red while the
// drive is applied and blue when it stops, and a toolkit label (on an object found by name)
// shows a text for each of five rider flags that is set, in a fixed order.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Material;
}
class RiderController;
class UILabel;

class RiderFlagIndicator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderFlagIndicator, VornaEngine::GameBehaviour)
public:
    // Takes the rider from the own object and the label from the display object.
    void Start();
    void Refresh();
    void Update() { Refresh(); }

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Material> indicatorMaterial;
    bool shown;
    Managed::Ref<UILabel> display;
};
