// UIScrollBar: a slider whose thumb has a variable length. The fill widget is drawn as a thumb
// of relative size barSize placed by the value along the bar; a vertical bar fills from the top
// unless inverted. Scroll views write the value and size from the content's overshoot and read
// the value back when the user drags the bar.
#pragma once

#include "UIToolkit/Interaction/UISlider.h"

class UIScrollBar : public UISlider
{
    VORNA_CLASS(UIScrollBar, UISlider)
public:
    void Construct();

    float GetBarSize() const { return barSize; }
    // Clamped to 0..1; a change redraws and, unless another bar's callbacks are running, fires this bar's.
    void SetBarSize(float size);
    float GetLegacyScrollValue() const { return GetValue(); }
    void SetLegacyScrollValue(float value) { SetValue(value); }

    void UpgradeSettings() override;
    // A fill widget on its own object with a collider keeps its collider sized to it.
    void OnStarting() override;
    float ValueAtLocalPoint(const VornaEngine::Vector2& localPoint) override;
    void RefreshVisuals() override;

    float barSize = 1.0f;
    float legacyScroll = 0.0f;
    int32_t legacyScrollDirection = kLegacyConverted;
};
