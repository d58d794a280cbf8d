// Engine side of VornaEngine.Texture's internal calls, a group of the build's internal-call list.
#pragma once

void RegisterTextureBindings();
