// Engine side of VornaEngine.CullingGroup's internal calls, one group of the build's internal-call
// list.
#pragma once

void RegisterCullingGroupBindings();
