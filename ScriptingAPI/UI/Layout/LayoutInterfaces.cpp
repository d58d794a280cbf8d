#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

namespace VornaEngine::UI
{
const ILayoutSizeSource::Calls ILayoutSizeSource::kMetadataCalls = {
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 0, self); },
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 1, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 2, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 3, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 4, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 5, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 6, self); },
    [](System::Object* self) { return CallThroughMetadata<float>(StaticClass(), 7, self); },
    [](System::Object* self) { return CallThroughMetadata<int32_t>(StaticClass(), 8, self); },
};

const ILayoutDriver::Calls ILayoutDriver::kMetadataCalls = {
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 0, self); },
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 1, self); },
};

const ILayoutSelfDriver::Calls ILayoutSelfDriver::kMetadataCalls = {};
const ILayoutChildDriver::Calls ILayoutChildDriver::kMetadataCalls = {};

const ILayoutExclusion::Calls ILayoutExclusion::kMetadataCalls = {
    [](System::Object* self) { return CallThroughMetadata<bool>(StaticClass(), 0, self); }};
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ILayoutSizeSource, "VornaEngine.UI", "ILayoutSizeSource", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void()>("ComputeHorizontalInputs");
    c.AbstractMethod<void()>("ComputeVerticalInputs");
    c.AbstractMethod<float()>("get_minimumWidth");
    c.AbstractMethod<float()>("get_idealWidth");
    c.AbstractMethod<float()>("get_growWidth");
    c.AbstractMethod<float()>("get_minimumHeight");
    c.AbstractMethod<float()>("get_idealHeight");
    c.AbstractMethod<float()>("get_growHeight");
    c.AbstractMethod<int32_t()>("get_sizePriority");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ILayoutDriver, "VornaEngine.UI", "ILayoutDriver", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void()>("ApplyHorizontalLayout");
    c.AbstractMethod<void()>("ApplyVerticalLayout");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ILayoutSelfDriver, "VornaEngine.UI", "ILayoutSelfDriver", GetUIAssembly, kInterfaceClassFlags)
    VORNA_IMPLEMENTS(ILayoutDriver);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ILayoutChildDriver, "VornaEngine.UI", "ILayoutChildDriver", GetUIAssembly, kInterfaceClassFlags)
    VORNA_IMPLEMENTS(ILayoutDriver);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ILayoutExclusion, "VornaEngine.UI", "ILayoutExclusion", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<bool()>("get_excludeFromLayout");
VORNA_CLASS_END
