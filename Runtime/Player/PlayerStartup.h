// The engine's side of the application's life, in the order the shell calls it: main thread and
// arguments, engine without graphics, graphics, the first scene, frames with pause, resume and
// focus changes, and clean-up.
#pragma once

class PreloadManagerOperation;

enum PlayerRunState : int
{
    kPlayerRunning = 0,
    kPlayerRunStateRequested = 1,
    kPlayerPaused = 2,
};

// The process's first engine call, before the application loop: the main thread and the engine's
// static set-up, the command line, then the graphics threading switches.
void PlayerSetupRuntime(int argc, const char* const* argv);
// At most once each per initialisation; the arguments are not read.
void InitializeMainThreadAndArguments(int argc, const char* const* argv);
void CleanupMainThreadAndArguments();

// Failures are printed to the console and answer false.
bool PlayerInitEngineNoGraphics(const char* dataFolder);
// The built-in resources are the data folder's "vorna default resources" (also a folder named
// on the command line).
void MapBuiltinResourceFiles(const char* dataFolder);
// Mounts the data folder's "data.vorna3d" over the folder, in front of the disk: names the
// archive holds are read from it, all others from the disk. Without the archive nothing changes.
void MountPlayerDataArchive(const char* dataFolder);
bool PlayerInitEngineGraphics();
PreloadManagerOperation* PlayerLoadApplication();
PreloadManagerOperation* PlayerLoadFirstScene(bool async);

int GetPlayerRunState();
void SetPlayerRunState(int state, bool notify);
void SendApplicationFocusMessage(bool focused);
// True when the quit goes ahead; without force a script may cancel it.
bool NotifyApplicationQuit(bool force);
// True when the player was shut down; false (and running again) when the quit was cancelled.
bool PlayerCleanup(bool force);
