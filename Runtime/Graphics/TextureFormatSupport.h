// Which texture formats the current device samples: one flag per format id 0-61, formats 0-21 by
// default. The device capability record is to carry this table as its textureFormatSupported
// entry, filled by the device back-ends at creation; until it does, the table and its defaults
// live here and the back-ends set it through SetTextureFormatSupportedByDevice.
#pragma once

#include "Runtime/Graphics/TextureFormat.h"

// False for ids outside 0-61.
bool IsTextureFormatSupportedByDevice(TextureFormat format);
// Ids outside 0-61 are ignored.
void SetTextureFormatSupportedByDevice(TextureFormat format, bool supported);
// Back to the defaults (formats 0-21 supported).
void ResetTextureFormatSupportToDefaults();
