#include "Runtime/Misc/NativePluginList.h"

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
} // namespace

void RegisterNativePlugin(const NativePluginRecord& record)
{
    GetNativePluginRecords().push_back(record);
}

void UnregisterNativePlugin(int (*audioEffectQuery)(void*))
{
    dynamic_array<NativePluginRecord>& records = GetNativePluginRecords();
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
    if (index >= records.size() || !records[index].audioEffectQuery)
        return 0;
    return records[index].audioEffectQuery(definitionsOut);
}
