#include "UIToolkit/UIToolkitClasses.h"

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloDebug.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/UI/UIGeometryBuffer.h"
#include "UIToolkit/UI/UIWidgetPivot.h"

void EnsureUIToolkitClasses()
{
    using Managed::ClassOf;
    // Internal
    GrowListDetail::ListDefinition();
    GrowListDetail::IteratorDefinition();
    // The list's element types that the toolkit itself uses.
    GrowList<int32_t>::StaticClass();
    GrowList<float>::StaticClass();
    GrowList<Managed::Ref<System::Object>>::StaticClass();
    GrowList<VornaEngine::Color>::StaticClass();
    GrowList<VornaEngine::Color32>::StaticClass();
    GrowList<VornaEngine::Vector2>::StaticClass();
    GrowList<VornaEngine::Vector3>::StaticClass();
    GrowList<VornaEngine::Vector4>::StaticClass();
    XeloMath::StaticClass();
    ClassOf<XeloDebug>::Get();
    ClassOf<UnscaledClock>::Get();
    // UI
    ClassOf<UIWidgetPivot>::Get();
    ClassOf<UIGeometryBuffer>::Get();
}
