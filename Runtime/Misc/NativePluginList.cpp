/*
 * Keeps the plug-in records in one array, created on first access, and fans graphics events out to
 * them. The init callback installs two forwarding functions in the graphics layer, so events
 * raised there end in the two Send functions below; the clean-up callback stores null in both
 * hooks again.
 */
#include "Runtime/Misc/NativePluginList.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
RuntimeStatic<dynamic_array<NativePluginRecord>> s_NativePluginRecords(kMemDynamicArray, "Misc", "NativePluginList",
    kRuntimeStaticCreateOnAccess);

dynamic_array<NativePluginRecord>& GetNativePluginRecords()
{
    return s_NativePluginRecords.Get();
}

void ForwardPluginRenderEvent(int32_t eventId)
{
    SendNativePluginRenderEvent(eventId);
}

void ForwardPluginDeviceEvent(int32_t renderer, int32_t eventType)
{
    SendNativePluginDeviceEvent(renderer, eventType);
}

void InstallPluginDeviceHooks(void*)
{
    SetGfxPluginEventHook(&ForwardPluginRenderEvent);
    SetNativePluginDeviceEventHook(&ForwardPluginDeviceEvent);
}

void RemovePluginDeviceHooks(void*)
{
    SetGfxPluginEventHook(nullptr);
    SetNativePluginDeviceEventHook(nullptr);
}

const InitCleanupPairRegistrar s_PluginDeviceHooks(&InstallPluginDeviceHooks, &RemovePluginDeviceHooks, 0);
} // namespace

void RegisterNativePlugin(const NativePluginRecord& record)
{
    GetNativePluginRecords().push_back(record);
}

void UnregisterNativePlugin(int (*audioEffectQuery)(void*))
{
    dynamic_array<NativePluginRecord>& records = GetNativePluginRecords();
    // Stops at the first match, so a record added twice needs two calls. An unknown query changes
    // nothing.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].audioEffectQuery == audioEffectQuery)
        {
            records.erase(records.begin() + i);
            return;
        }
}

size_t GetNativePluginCount()
{
    return GetNativePluginRecords().size();
}

int QueryNativePluginAudioEffects(size_t index, void* definitionsOut)
{
    dynamic_array<NativePluginRecord>& records = GetNativePluginRecords();
    // With two records, index 2 already answers 0; the range test must come first because the
    // second test reads the record.
    if (index >= records.size() || !records[index].audioEffectQuery)
        return 0;
    return records[index].audioEffectQuery(definitionsOut);
}

void SendNativePluginRenderEvent(int eventId)
{
    if (!HasGfxDevice())
        return;
    GfxDevice* device = BackendGfxDevice();
    if (device == nullptr)
        device = CurrentGfxDevice();
    // Indexed: a plug-in may register another one from its callback.
    dynamic_array<NativePluginRecord>& records = GetNativePluginRecords();
    // The size is read again on each pass, so a record appended by a callback still gets this same
    // event.
    for (size_t i = 0; i < records.size(); ++i)
    {
        // Copied out before the call, since an append during it may move the array's storage.
        void (*renderEvent)(int) = records[i].renderEvent;
        if (renderEvent == nullptr)
            continue;
        device->BeforePluginEvent();
        renderEvent(eventId);
        device->AfterPluginEvent();
    }
}

void SendNativePluginDeviceEvent(int renderer, int eventType)
{
    // No device check here, unlike render events: plug-ins are told even when no device exists.
    dynamic_array<NativePluginRecord>& records = GetNativePluginRecords();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].deviceEvent != nullptr)
            records[i].deviceEvent(renderer, eventType);
}
