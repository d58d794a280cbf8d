#include "Runtime/Utilities/RuntimeStatic.h"

#include <cstring>

#include "Runtime/Utilities/InitCleanup.h"

namespace
{
void CopyName(char (&destination)[32], const char* source)
{
    if (source == nullptr)
        source = "";
    std::strncpy(destination, source, sizeof(destination) - 1);
    destination[sizeof(destination) - 1] = '\0';
}

void CreateUnlessPresent(void* userData)
{
    RuntimeStaticRecord& record = *static_cast<RuntimeStaticRecord*>(userData);
    if (record.object == nullptr)
        record.create(record);
}

void DestroyIfPresent(void* userData)
{
    RuntimeStaticRecord& record = *static_cast<RuntimeStaticRecord*>(userData);
    if (record.object != nullptr)
        record.destroy(record);
}
}

void RegisterRuntimeStatic(RuntimeStaticRecord& record, const char* areaName, const char* objectName,
                           RuntimeStaticMode mode, int32_t order, InitCleanupRegistry* registry)
{
    CopyName(record.areaName, areaName);
    CopyName(record.objectName, objectName);
    if (mode == kRuntimeStaticCreateNow)
        record.create(record);
    if (registry == nullptr)
        registry = &GetInitCleanupRegistry();
    registry->Add(mode == kRuntimeStaticCreateAtInit ? &CreateUnlessPresent : nullptr, &DestroyIfPresent, order, &record);
}
