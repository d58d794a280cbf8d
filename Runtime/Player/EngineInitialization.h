// The sequences that bring the engine up and down around the player.
#pragma once

// The shell's list of class registrations, run by InitializeEngine before RegisterAllClasses.
using ClassRegistrationList = void (*)();
void SetClassRegistrationList(ClassRegistrationList list);

// The engine without graphics; answers true.
bool InitializeEngine();
// The graphics side; answers true, and a second call does nothing.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Does something only after InitializeEngineGraphics; answers true.
bool CleanupEngineGraphics();
// Leaves no engine object alive: game objects first, game managers last.
void CleanupEngineObjects();
void CleanupEngine();
