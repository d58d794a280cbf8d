// The sequences that bring the engine up and down around the player.
#pragma once

// The shell's list of class registrations, run by InitializeEngine before RegisterAllClasses.
using ClassRegistrationList = void (*)();
void SetClassRegistrationList(ClassRegistrationList list);
// The shell's list of engine modules: each entry adds its before-initialise, create-interface
// and clean-up callbacks to the engine callback registry's module arrays.
using ModuleRegistrationList = void (*)();
void SetModuleRegistrationList(ModuleRegistrationList list);
// Runs the module list once, then the modules' before-initialise callbacks; later calls do
// nothing.
void EnsureModulesRegistered();

// The engine without graphics; answers true.
bool InitializeEngine();
// The graphics side; answers true, and a second call does nothing.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Does something only after InitializeEngineGraphics; answers true.
bool CleanupEngineGraphics();
// Leaves no engine object alive: game objects first, game managers last.
void CleanupEngineObjects();
// Finishes or cancels the asynchronous loads first (the preload manager goes), then the rest.
void CleanupEngine();
// The work after a single-mode or first-scene load has been activated; InitializeEngine hooks
// it to the scene load, CleanupEngine removes it.
void ResetAfterSceneLoad();
