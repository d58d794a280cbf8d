// Engine side of VornaEngine.Camera's internal calls, one group of the build's internal-call list.
#pragma once

void RegisterCameraBindings();
// Points the camera services' managed frame stages at the managed Camera class's Fire methods and
// lets script components with an image method join their camera's image effects.
void InstallManagedCameraCallbacks();
