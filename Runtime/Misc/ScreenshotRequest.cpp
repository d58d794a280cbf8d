#include "Runtime/Misc/ScreenshotRequest.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace ScreenshotRequest
{
PendingScreenshotRequest s_Pending;
}

PendingScreenshotRequest& GetPendingScreenshotRequest()
{
    return ScreenshotRequest::s_Pending;
}

void RequestScreenshot(const core::string& fileName, int32_t superSize)
{
    if (HasParentPathComponent(fileName))
    {
        ErrorStringMsg("Screenshot file name \"%s\" must not contain \"..\": the screenshot is not taken", fileName.c_str());
        return;
    }
    RequestScreenshotAtPath(JoinPath(GetPersistentDataPath(), fileName), superSize);
}

void RequestScreenshotAtPath(const core::string& path, int32_t superSize)
{
    // Behind a render thread the worker may still be presenting the frame before, and the shell
    // captures at present: it finishes first, so that the request is taken by the present of the
    // frame it was made for (and is never changed while the worker reads it).
    if (HasGfxDevice() && GetGfxThreadingMode() == kGfxThreadingModeThreaded)
        CurrentGfxDevice()->FinishCommands();
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemString, path.size() + 1));
    std::memcpy(copy, path.c_str(), path.size() + 1);
    ClearScreenshotRequest();
    ScreenshotRequest::s_Pending.path = copy;
    ScreenshotRequest::s_Pending.superSize = std::clamp(superSize, 0, 16);
}

bool IsScreenshotRequested()
{
    return ScreenshotRequest::s_Pending.path != nullptr;
}

void ClearScreenshotRequest()
{
    if (ScreenshotRequest::s_Pending.path != nullptr)
        VORNA_FREE(kMemString, ScreenshotRequest::s_Pending.path);
    ScreenshotRequest::s_Pending.path = nullptr;
}
