// The shell's file-backed preferences as the store behind VornaEngine.PlayerPrefs.
#pragma once

// Installs the store; the start-up calls it before any script runs.
void InstallShellPreferenceStore();
