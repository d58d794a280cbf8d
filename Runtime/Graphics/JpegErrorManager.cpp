/*
 * Connects libjpeg's error hooks to the engine: a fatal error is formatted, reported and ended by
 * a jump to the caller's setjmp, while other messages become log warnings.
 */
#include "Runtime/Graphics/JpegErrorManager.h"

#include "Runtime/Utilities/Logging.h"

namespace jpegerrormanager
{
void OnErrorExit(j_common_ptr info)
{
    JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    if (manager->report != nullptr)
        manager->report(manager->context, message);
    else
        ErrorString(FormatString("JPEG coding failed: %s", message).c_str());
    // libjpeg does not expect error_exit to return. The function that filled the jump buffer must
    // still be running.
    longjmp(manager->jump, 1);
}

void OnOutputMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    WarningString(FormatString("libjpeg: %s", message).c_str());
}
} // namespace jpegerrormanager

void InitJpegErrorManager(JpegErrorManager& manager, void (*report)(void*, const char*), void* context)
{
    jpeg_std_error(&manager.library);
    manager.library.error_exit = &jpegerrormanager::OnErrorExit;
    manager.library.output_message = &jpegerrormanager::OnOutputMessage;
    manager.report = report;
    manager.context = context;
}
