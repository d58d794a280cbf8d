// Engine side of VornaEngine.Renderer's and VornaEngine.RenderSettings's internal calls, each a
// group of the build's internal-call list.
#pragma once

void RegisterRendererBindings();
void RegisterRenderSettingsBindings();
