// The moving scenery of areas 1 to 5's courses, on the far side of the run (no collider, so the
// rides are untouched): banners that keep facing the camera drawn last (FlatCameraFacer: the
// game's "current" camera, which in a riding scene is the UI's, standing still) or yaw with
// where they stand on screen (ScreenYawBillboard), way-flags that point at the rider
// (LookAtTransform) or turn after him (SmoothLookAt), a balloon orbiting its tower
// (OrbitAroundTarget), fans and wheels (Rotator, ConstantRotator), pinwheels (RandomSpinner),
// bunting whose line sways to a random offset on its clip's beat (RandomOffsetLine), and a box
// that hops and squats by the start (LoopingTweenSequence). Each area has its own set, spread
// along the course by the level's number, so no two levels stand alike.
#pragma once

class Mesh;
class SceneContent;

// Each mover's root, numbered from 1 along the course.
inline constexpr const char kSceneryMoverName[] = "SceneryMover";
// The camera-facing banner's pivot and a flag's arrow, under their mover's root.
inline constexpr const char kCameraBannerName[] = "CameraBanner";
inline constexpr const char kFlagArrowName[] = "Arrow";

bool AddRidingSceneryMovers(SceneContent& scene, Mesh& cube);
