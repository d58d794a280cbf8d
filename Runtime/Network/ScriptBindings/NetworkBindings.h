// The engine side of the multiplayer classes' internal calls, one registration function per
// managed class, as groups of the build's internal-call list.
#pragma once

void RegisterBitStreamBindings();
void RegisterNetworkMessageInfoBindings();
void RegisterNetworkPlayerBindings();
void RegisterNetworkViewBindings();
void RegisterNetworkViewIDBindings();
