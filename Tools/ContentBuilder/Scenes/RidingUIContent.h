// The riding scenes' UI: the object whose script builds the riding UI when the scene wakes
// (BmxSamples::RidingSceneUIBuilder) with the game's UI atlas under it and the results panel's
// reveal source (the reveal clip, not played on wake) beside it, stored before the chase
// camera so that it wakes before the camera finds the overlay the UI holds; and, once the rider
// is in the scene, the chase camera rig, whose camera's curve animator becomes the builder's
// effect host.
#pragma once

class SceneContent;

bool AddRidingUIBuilder(SceneContent& scene);
// The scene's screen recorder on an object of its own (the plug-in answers to that object's
// name), whose operations the run's buttons call by name. Each riding scene holds one, so it is
// not kept across scene loads, where every ride would add another.
bool AddScreenRecorderObject(SceneContent& scene);
// After AddRidingUIBuilder in the same scene, in a training scene: the lesson's guided sequence
// on the object the mode scripts find (the sequence, the mode panel and the run button they
// share), the zone on the course whose entry ends it, and the lesson's texts for the UI builder.
// Nothing in the other scenes.
bool AddTrainingGuide(SceneContent& scene);
// After AddRidingUIBuilder in the same scene: the chase camera for the scene's course, or for a
// course of the given length.
bool AddRidingCameraForUI(SceneContent& scene);
bool AddChaseCameraForUI(SceneContent& scene, float courseLength);
