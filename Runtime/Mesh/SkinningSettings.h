// The player setting that lets devices that report GPU skinning skin meshes themselves; the
// player settings set it when they load, off until then.
#pragma once

void SetGpuSkinningEnabled(bool enabled);
bool IsGpuSkinningEnabled();
