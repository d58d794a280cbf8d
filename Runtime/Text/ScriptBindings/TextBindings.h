// Engine side of the internal calls of VornaEngine.Font, GUIText, TextMesh and TextGenerator (the
// 31 text calls) and of GUIElement, GUITexture and GUILayer; each function is one group of the build's
// internal-call list.
#pragma once

void RegisterFontBindings();
void RegisterGUIElementBindings();
void RegisterGUILayerBindings();
void RegisterGUITextBindings();
void RegisterGUITextureBindings();
void RegisterTextGeneratorBindings();
void RegisterTextMeshBindings();
