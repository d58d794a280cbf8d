// Engine side of VornaEngine.QualitySettings's internal calls, over the quality settings manager.
// Without one (no global managers) the names are empty, the level reads 0 and steps do nothing.
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace QualitySettingsBindings
{
ScriptingArrayPtr get_names()
{
    const QualitySettings* settings = GetQualitySettingsUnchecked();
    const std::vector<core::string> names = settings != nullptr ? settings->GetNames() : std::vector<core::string>();
    ScriptingArrayPtr array = ScriptingArrayNew(&System::String::StaticClass(), sizeof(ScriptingObjectPtr), int64_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), ScriptingStringNewWithLength(names[i].data(), names[i].size()));
    return array;
}

int32_t GetQualityLevel()
{
    const QualitySettings* settings = GetQualitySettingsUnchecked();
    return settings != nullptr ? settings->GetQualityLevel() : 0;
}

// At the last level the level stays, and is still stored and applied again.
void IncreaseLevel(bool applyExpensiveChanges)
{
    if (QualitySettings* settings = GetQualitySettingsUnchecked())
        settings->IncreaseLevel(applyExpensiveChanges);
}

void DecreaseLevel(bool applyExpensiveChanges)
{
    if (QualitySettings* settings = GetQualitySettingsUnchecked())
        settings->DecreaseLevel(applyExpensiveChanges);
}

// Linear colour needs sRGB reads and writes; without them the answer is gamma whatever the
// player settings ask.
int32_t get_activeColorSpace()
{
    if (!GetDeviceCapabilities().hasSRGBReadWrite)
        return 0;
    const int32_t colorSpace = GetActiveColorSpace();
    return colorSpace < 0 ? 0 : colorSpace;
}
}

void RegisterQualitySettingsBindings()
{
    using namespace QualitySettingsBindings;
    RegisterInternalCall("VornaEngine.QualitySettings::get_names", reinterpret_cast<const void*>(&get_names));
    RegisterInternalCall("VornaEngine.QualitySettings::GetQualityLevel", reinterpret_cast<const void*>(&GetQualityLevel));
    RegisterInternalCall("VornaEngine.QualitySettings::IncreaseLevel", reinterpret_cast<const void*>(&IncreaseLevel));
    RegisterInternalCall("VornaEngine.QualitySettings::DecreaseLevel", reinterpret_cast<const void*>(&DecreaseLevel));
    RegisterInternalCall("VornaEngine.QualitySettings::get_activeColorSpace", reinterpret_cast<const void*>(&get_activeColorSpace));
}
