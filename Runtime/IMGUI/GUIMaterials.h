// What the immediate-mode GUI loads once: the clip texture the GUI shaders fade out with, the
// clip, blit and clip-text materials, and the default skin. Each is made on first use and kept
// by instance ID, so a destroyed one is made again.
#pragma once

class Material;
class Object;
class Texture2D;

// 16 x 16, one byte per pixel: 255 inside, the one-pixel border 0; point filtered, clamped;
// bound as the global "_GUIClipTexture". Null without a graphics device.
Texture2D* GetGUIClipTexture();
Material* GetGUIClipMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUIClipTextMaterial();
// The built-in "GameSkin/GameSkin.guiskin" (a script object); null when the resources lack it.
Object* GetDefaultGUISkin();
