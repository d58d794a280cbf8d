// Engine side of VornaEngine.Sprite's and VornaEngine.Sprites.DataUtility's internal calls, each a
// group of the build's internal-call list.
#pragma once

void RegisterSpriteBindings();
void RegisterDataUtilityBindings();
