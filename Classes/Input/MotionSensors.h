// Motion sensors: the accelerometer stand-in's samples, taken on a sensor thread, rotated into
// the main view's content orientation and recorded under the acceleration mutex; the per-frame
// gyroscope and device-motion state; and the location and heading store with its callbacks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct AccelerationEvent
{
    float x;
    float y;
    float z;
    float deltaTime;
};

// A platform vector in the frame of content orientation o (1-4; any other leaves it).
Vector3f RotateByContentOrientation(Vector3f vector, int32_t orientation);
// The attitude q rotated by orientation o's quaternion (q ⊗ r); unchanged for other codes.
Quaternionf RotateAttitudeByContentOrientation(Quaternionf attitude, int32_t orientation);
// A heading in degrees corrected for orientation o, in [0, 360).
float CorrectHeadingForContentOrientation(float heading, int32_t orientation);

// Graphics start: the sensor thread runs when the accelerometer frequency is at least 1.
void StartMotionSensors(int32_t accelerometerFrequency);
void StopMotionSensors();
bool IsAccelerometerRunning();
// The seconds between two accelerometer updates (0 when it is off).
float GetAccelerometerUpdateInterval();
// What the accelerometer stand-in reports: the sensor thread takes it up, rotates it by the
// content orientation and records it. Dropped when the accelerometer is off.
void PostAccelerometerSample(float x, float y, float z, double timestamp);
// The content orientation the sensor thread rotates by: the main view's, taken each frame.
void SetMotionContentOrientation(int32_t orientation);
int32_t GetMotionContentOrientation();

// The accelerometer handler's recording; any thread.
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
Vector3f GetAcceleration();
size_t GetAccelerationEventCount();
// False when index is not below the count.
bool GetAccelerationEvent(size_t index, AccelerationEvent& event);

// Per frame before the player loop unless paused: the gyroscope and device-motion state (zero
// and identity, as gyroscope and device motion stay off).
void SampleMotionSensors();
struct MotionSensorState
{
    Vector3f rawRotationRate;
    Vector3f gravity;
    Vector3f correctedRotationRate;
    Vector3f userAcceleration;
    Quaternionf attitude;
};
const MotionSensorState& GetMotionSensorState();
bool IsGyroAvailable();

// Location: nothing starts updates; the callbacks store what they are given.
struct LocationState
{
    int32_t locationStatus = 0;
    int32_t headingStatus = 0;
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
    double locationTimestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    float rawHeadingX = 0.0f;
    float rawHeadingY = 0.0f;
    float rawHeadingZ = 0.0f;
    double headingTimestamp = 0.0;
};
const LocationState& GetLocationState();
void OnLocationUpdated(double timestamp, double latitude, double longitude, double altitude, double horizontalAccuracy,
                       double verticalAccuracy);
// Raw x, y turned and both headings corrected by the content orientation.
void OnHeadingUpdated(double magneticHeading, double trueHeading, double rawX, double rawY, double rawZ, double timestamp);
void OnLocationFailed();
bool ShouldDisplayHeadingCalibration();
void ResetLocationState();
