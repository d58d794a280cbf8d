// The web-request module: its entry in the engine's module arrays, which starts the request system at
// engine initialisation (the job queue follows at the end of graphics initialisation) and stops it at
// clean-up, aborting the transfers in flight first.
#pragma once

void RegisterWebRequestModule();
void InitializeWebRequestModule();
void ShutdownWebRequestModule();
// The module's frame-start hook: every download handler consumes its data on the transfer's thread,
// so there is nothing left for the frame.
void WebRequestFrameUpdate();
