// Engine side of VornaEngine.Light's, VornaEngine.LightmapSettings's and VornaEngine.SortingLayer's
// internal calls, each a group of the build's internal-call list.
#pragma once

void RegisterLightBindings();
void RegisterLightmapSettingsBindings();
void RegisterSortingLayerBindings();
