// Engine side of the immediate-mode GUI's 113 internal calls (VornaEngine.Event, GUI, GUIClip,
// GUILayoutUtility, GUISettings, GUIStyle, GUIStyleState, GUIUtility); each function is one
// group of the build's internal-call list.
#pragma once

void RegisterEventBindings();
void RegisterGUIBindings();
void RegisterGUIClipBindings();
void RegisterGUILayoutUtilityBindings();
void RegisterGUISettingsBindings();
void RegisterGUIStyleBindings();
void RegisterGUIStyleStateBindings();
void RegisterGUIUtilityBindings();
