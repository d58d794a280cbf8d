// UIButtonKeys: the older key-navigation component, kept for scenes that still carry it. On
// enable its per-direction links to other such components become the navigation links of its
// base (where those are unset), then the base's enable runs.
#pragma once

#include "UIToolkit/Interaction/UIKeyNavigation.h"

class UIButtonKeys : public UIKeyNavigation
{
    VORNA_CLASS(UIButtonKeys, UIKeyNavigation)
public:
    void OnEnable();
    // Pairs in the order click, left, right, up, down: an unset new link takes the old one's
    // object and the old link is cleared.
    void Upgrade();

    Managed::Ref<UIButtonKeys> legacyClick;
    Managed::Ref<UIButtonKeys> legacyUp;
    Managed::Ref<UIButtonKeys> legacyDown;
    Managed::Ref<UIButtonKeys> legacyLeft;
    Managed::Ref<UIButtonKeys> legacyRight;
};
