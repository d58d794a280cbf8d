// The start scene's look scripts: "Look" with PropLook, which changes how the sphere prop looks,
// "Sun Curve" with SunCurve, whose stored brightness curve rises from 0 at 0 to 2 at 1 and
// whose stored sprite is the ground sprite, "GUI Panel" with GUIPanel, whose OnGUI draws a box,
// a label and a button, and "GUI Form" with GUIForm, whose OnGUI lays out a label, a text
// field, a slider and a button.
#pragma once

class SceneContent;

bool AddPropLook(SceneContent& scene);
bool AddSunCurve(SceneContent& scene);
bool AddGUIPanel(SceneContent& scene);
bool AddGUIForm(SceneContent& scene);
