// Engine side of the internal calls of VornaEngine.Renderer, VornaEngine.RenderSettings,
// VornaEngine.LineRenderer, VornaEngine.SpriteRenderer and VornaEngine.TrailRenderer, each a group of the build's list.
#pragma once

void RegisterLineRendererBindings();
void RegisterRendererBindings();
void RegisterRenderSettingsBindings();
void RegisterSpriteRendererBindings();
void RegisterTrailRendererBindings();
