// The riding scenes' UI: the object whose script builds the riding UI when the scene wakes
// (BmxSamples::RidingSceneUIBuilder) with the game's UI atlas under it and the results panel's
// reveal source (the reveal clip, not played on wake) beside it, stored before the chase
// camera so that it wakes before the camera finds the overlay the UI holds; and, once the rider
// is in the scene, the chase camera rig, whose camera's curve animator becomes the builder's
// effect host.
#pragma once

class SceneContent;

bool AddRidingUIBuilder(SceneContent& scene);
// After AddRidingUIBuilder in the same scene: the chase camera for the scene's course, or for a
// course of the given length.
bool AddRidingCameraForUI(SceneContent& scene);
bool AddChaseCameraForUI(SceneContent& scene, float courseLength);
