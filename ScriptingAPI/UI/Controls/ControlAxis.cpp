/*
 * Decides, for a control that runs along one axis, whether a key move edits its value or passes to
 * a neighbour, and turns its layout when its direction changes.
 */
#include "ScriptingAPI/UI/Controls/ControlAxis.h"

#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
// sign is written before the axis and neighbour tests, so it can change even when the result is
// false; a direction not listed leaves it untouched. A reversed horizontal control moved left gets
// -(-1) = 1.
bool MoveChangesValue(Selectable& control, NavigationDirection direction, int32_t axis, bool reversed, float& sign)
{
    const float forward = reversed ? -1.0f : 1.0f;
    switch (direction)
    {
        case kNavigateLeft:
            sign = -forward;
            return axis == 0 && control.FindNeighbourLeft() == nullptr;
        case kNavigateRight:
            sign = forward;
            return axis == 0 && control.FindNeighbourRight() == nullptr;
        case kNavigateUp:
            sign = forward;
            return axis == 1 && control.FindNeighbourUp() == nullptr;
        case kNavigateDown:
            sign = -forward;
            return axis == 1 && control.FindNeighbourDown() == nullptr;
        default:
            return false;
    }
}

bool HidesNeighboursAlong(Selectable& control, int32_t axis, int32_t ownAxis)
{
    return control.GetNavigation().m_Mode == NavigationMode::AllDirections && axis == ownAxis;
}

void FlipControlLayout(Selectable& control, int32_t oldAxis, bool oldReversed, int32_t newAxis, bool newReversed)
{
    Managed::Ref<RectTransform> owned = control.GetComponent<RectTransform>();
    RectTransform* rect = owned.Get();
    if (!VornaEngine::Object::OperatorBool(rect))
        return;
    // The swap comes first because the mirror below works along the new axis.
    if (newAxis != oldAxis)
        RectTransformUtility::SwapLayoutAxes(rect, true, true);
    if (newReversed != oldReversed)
        RectTransformUtility::MirrorLayoutAlongAxis(rect, newAxis, true, true);
}
}
