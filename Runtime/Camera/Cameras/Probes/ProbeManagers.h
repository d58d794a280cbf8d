// Installs the reflection-probe and proxy-volume managers into the render settings' class
// callbacks. The camera class's initialiser does it: its class ID (20) is below the render
// settings' (104), so it runs first in every class initialisation pass.
#pragma once

void InstallRenderSettingsProbeManagers();
