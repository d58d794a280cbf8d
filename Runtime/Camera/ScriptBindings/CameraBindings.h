// Engine side of VornaEngine.Camera's internal calls, one group of the build's internal-call list.
#pragma once

void RegisterCameraBindings();
