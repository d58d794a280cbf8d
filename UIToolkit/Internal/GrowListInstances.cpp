// The class descriptions of the lists of the common element types (GrowList.h), compiled once.
#include "UIToolkit/Internal/GrowList.h"

#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIKeyBinding.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIAnchoredRect.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UIWidget.h"

#define VORNA_GROW_LIST_INSTANTIATED_DESCRIPTIONS(T) VORNA_GROW_LIST_DESCRIPTIONS(, T)
VORNA_GROW_LIST_COMMON_ELEMENTS(VORNA_GROW_LIST_INSTANTIATED_DESCRIPTIONS)
