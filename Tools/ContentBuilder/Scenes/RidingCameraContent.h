// The riding scenes' chase camera rig: the ChaseCamera on the rig's root with its three nested
// transforms (the pan that slides with the rider, the turn the intro yaws, the holder that frames
// the rider vertically and carries the main camera behind the run), the main camera with the
// scene's audio listener and the curve animator the UI manager flags (switched off: the camera
// draws no animated image), and the halt focus the camera turns to when the rider halts. The
// screen overlay it fades is part of the riding UI. A course with a camera stretch also gets the
// trackside camera the view cuts to on it (a rider camera or a camera rig, with its hand-over).
#pragma once

class CurveAnimator;
class SceneContent;

// The halt focus (short of the course's end wall at the length along the run), the rig and the
// course's trackside camera, added to the level after the rider (the rig wakes as it is built and
// finds both); the main camera's curve animator, or null after a logged error.
CurveAnimator* AddRidingCamera(SceneContent& scene, float courseLength);
