/*
 * Accelerometer samples pass from PostAccelerometerSample through a locked ring to a sensor
 * thread, which turns them into the content orientation and appends them to a locked per-frame
 * record that the getters read. StartMotionSensors and Stop bound that thread's life, and samples
 * posted outside it are dropped. SampleMotionSensors refreshes the orientation from the main view
 * once per frame and passes it to the thread through an atomic. The motion state and the location
 * state are plain statics without a lock, so their writers and readers have to share a thread.
 */
#include "Classes/Input/MotionSensors.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Input/TouchTable.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Once this many events are held in one frame, AddAccelerationSample stores no more of them but
// still updates the last value and time.
constexpr size_t kMotionMaxAccelerationEvents = 120;

struct AccelerationRecord
{
    Mutex mutex;
    Vector3f last;
    AccelerationEvent events[kMotionMaxAccelerationEvents];
    size_t eventCount = 0;
    // Negative means no sample has come yet, which makes the first event's delta 0.
    double previousSampleTime = -1.0;
    // The touch table's frame counter at the last sample; a different counter tells
    // AddAccelerationSample that a new frame has begun.
    uint32_t frameStamp = 0;
};
AccelerationRecord& GetAccelerationRecord()
{
    static AccelerationRecord s_Record;
    return s_Record;
}

// The samples handed to the sensor thread, in a fixed ring.
struct MotionSampleQueue
{
    struct Sample
    {
        float x, y, z;
        double timestamp;
    };
    static constexpr size_t kCapacity = 256;
    Mutex mutex;
    Semaphore signal;
    Sample samples[kCapacity];
    // The oldest sample sits at head and the next free slot at (head + count) % kCapacity, so an
    // empty ring may have its head anywhere.
    size_t head = 0;
    size_t count = 0;
    Thread thread;
    std::atomic<bool> running {false};
    float interval = 0.0f;

    // A process that ends through exit without stopping the sensors (Xlib's exit on a broken
    // display, say) must not wait in the thread's destructor for a thread asleep on the signal.
    ~MotionSampleQueue() { Stop(); }
    // Ends the thread and empties the ring; a second call returns at once. Clearing running first
    // makes new posts drop. The quit flag must be set before the signal, or the woken thread could
    // see no quit and go back to sleep. The reset waits until the thread has exited, as an earlier
    // one could swallow that wake-up.
    void Stop()
    {
        if (!running.load())
            return;
        running.store(false);
        thread.SignalQuit();
        signal.Signal();
        thread.WaitForExit(false);
        signal.Reset();
        Mutex::AutoLock lock(mutex);
        // Discards a sample that slipped in after the thread's last look at the ring; head needs
        // no reset.
        count = 0;
        interval = 0.0f;
    }
};
MotionSampleQueue& GetMotionSampleQueue()
{
    static MotionSampleQueue s_Queue;
    return s_Queue;
}

// Written by the frame and read by the sensor thread, hence atomic. The starting 0 is no
// orientation code, so vectors stay unrotated until one is set.
std::atomic<int32_t> s_MotionOrientation {0};
MotionSensorState s_MotionState;
// The orientation s_MotionState was last sampled in (none yet).
int32_t s_SampledOrientation = INT32_MIN;
LocationState s_LocationState;

// The accelerometer handler, on the sensor thread.
void* MotionSensorThreadMain(void*)
{
    MotionSampleQueue& queue = GetMotionSampleQueue();
    for (;;)
    {
        queue.signal.WaitForSignal();
        for (;;)
        {
            // The sample is copied out so that the ring's lock is released before rotating and
            // recording, and a poster never waits for that work.
            MotionSampleQueue::Sample sample;
            {
                Mutex::AutoLock lock(queue.mutex);
                if (queue.count == 0)
                    break;
                sample = queue.samples[queue.head];
                queue.head = (queue.head + 1) % MotionSampleQueue::kCapacity;
                --queue.count;
            }
            const Vector3f rotated = RotateByContentOrientation(Vector3f(sample.x, sample.y, sample.z), s_MotionOrientation.load());
            AddAccelerationSample(rotated.x, rotated.y, rotated.z, sample.timestamp);
        }
        if (queue.thread.IsQuitSignaled())
            return nullptr;
    }
}
}

// Quarter and half turns about z, done by swapping and negating x and y. For example (1, 0, 0)
// becomes (-1, 0, 0) in orientation 2, (0, 1, 0) in 3 and (0, -1, 0) in 4.
Vector3f RotateByContentOrientation(Vector3f v, int32_t orientation)
{
    switch (orientation)
    {
        case 2: return Vector3f(-v.x, -v.y, v.z);
        case 3: return Vector3f(-v.y, v.x, v.z);
        case 4: return Vector3f(v.y, -v.x, v.z);
        default: return v;
    }
}

Quaternionf RotateAttitudeByContentOrientation(Quaternionf q, int32_t orientation)
{
    Quaternionf r;
    switch (orientation)
    {
        case 2: r = Quaternionf(0.0f, 0.0f, 1.0f, 0.0f); break;
        // 0.70710677 is the sine and cosine of 45 degrees, half of the quarter turn, as
        // quaternions hold half angles. Orientations 3 and 4 differ in the sign of z and so turn
        // opposite ways.
        case 3: r = Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f); break;
        case 4: r = Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f); break;
        default: return q;
    }
    // The Hamilton product with q on the left; swapping the operands would give another rotation.
    // An identity q yields r itself.
    return Quaternionf(q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y + q.y * r.w + q.z * r.x - q.x * r.z,
                       q.w * r.z + q.z * r.w + q.x * r.y - q.y * r.x, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z);
}

float CorrectHeadingForContentOrientation(float heading, int32_t orientation)
{
    float offset = 0.0f;
    if (orientation == 2)
        offset = -180.0f;
    else if (orientation == 3)
        offset = -270.0f;
    else if (orientation == 4)
        offset = -90.0f;
    // fmod keeps the sign of its first argument, so 360 is added first to keep headings from 0 up
    // non-negative. Heading 10 in orientation 4 gives 10 + 360 - 90 = 280; heading 350 in
    // orientation 2 gives 530, which wraps to 170.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

// Does nothing when already running or when the frequency is below 1. The orientation is fetched
// before the thread starts, so that the first samples are already turned by the current one.
void StartMotionSensors(int32_t frequency)
{
    MotionSampleQueue& queue = GetMotionSampleQueue();
    if (queue.running.load() || frequency < 1)
        return;
    if (const ShellMainView* view = GetShellMainView())
        SetMotionContentOrientation(view->GetContentOrientation());
    // A frequency of 50 gives 0.02 seconds; Stop puts it back to 0.
    queue.interval = 1.0f / float(frequency);
    queue.thread.SetName("Vorna Accelerometer");
    queue.thread.Run(&MotionSensorThreadMain, nullptr);
    // Set last: until then PostAccelerometerSample drops what it is given.
    queue.running.store(true);
}

void StopMotionSensors()
{
    GetMotionSampleQueue().Stop();
}

bool IsAccelerometerRunning()
{
    return GetMotionSampleQueue().running.load();
}

float GetAccelerometerUpdateInterval()
{
    return GetMotionSampleQueue().interval;
}

void PostAccelerometerSample(float x, float y, float z, double timestamp)
{
    MotionSampleQueue& queue = GetMotionSampleQueue();
    if (!queue.running.load())
        return;
    {
        Mutex::AutoLock lock(queue.mutex);
        // A full ring drops the sample, as a sensor does when nobody reads it.
        if (queue.count == MotionSampleQueue::kCapacity)
            return;
        // Wraps past the end of the array: with head 250 and count 10 the sample goes to slot 260
        // % 256 = 4.
        queue.samples[(queue.head + queue.count) % MotionSampleQueue::kCapacity] = {x, y, z, timestamp};
        ++queue.count;
    }
    // Signalled after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    queue.signal.Signal();
}

void SetMotionContentOrientation(int32_t orientation)
{
    s_MotionOrientation.store(orientation);
}

int32_t GetMotionContentOrientation()
{
    return s_MotionOrientation.load();
}

// ClearAccelerationEvents takes the same mutex again while it is held here, so this relies on
// Mutex letting its owner lock it twice. Old events go only when a sample arrives in a new frame;
// until then readers still get those of the last sample's frame.
void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    AccelerationRecord& record = GetAccelerationRecord();
    Mutex::AutoLock lock(record.mutex);
    const uint32_t frame = GetTouchTable().GetFrameCounter();
    // The list holds the current touch frame's samples only.
    if (record.frameStamp != frame)
        ClearAccelerationEvents();
    // Clearing the events leaves previousSampleTime alone, so deltas run on across frames: samples
    // at 10.00 and 10.02 seconds give 0 and then 0.02, even with a frame change between them.
    const float delta = record.previousSampleTime > 0.0 ? float(timestamp - record.previousSampleTime) : 0.0f;
    if (record.eventCount < kMotionMaxAccelerationEvents)
        record.events[record.eventCount++] = AccelerationEvent {x, y, z, delta};
    record.last = Vector3f(x, y, z);
    record.previousSampleTime = timestamp;
    record.frameStamp = frame;
}

void ClearAccelerationEvents()
{
    AccelerationRecord& record = GetAccelerationRecord();
    Mutex::AutoLock lock(record.mutex);
    record.eventCount = 0;
    record.last = Vector3f();
}

Vector3f GetAcceleration()
{
    AccelerationRecord& record = GetAccelerationRecord();
    Mutex::AutoLock lock(record.mutex);
    return record.last;
}

size_t GetAccelerationEventCount()
{
    AccelerationRecord& record = GetAccelerationRecord();
    Mutex::AutoLock lock(record.mutex);
    return record.eventCount;
}

// Count and event are checked under one lock, but a new frame may empty the list between two
// calls, so a loop over the events must heed a false result. The event is left untouched then.
bool GetAccelerationEvent(size_t index, AccelerationEvent& event)
{
    AccelerationRecord& record = GetAccelerationRecord();
    Mutex::AutoLock lock(record.mutex);
    if (index >= record.eventCount)
        return false;
    event = record.events[index];
    return true;
}

void SampleMotionSensors()
{
    // Without a main view the last stored orientation stands. Relaxed order is enough, as no other
    // data is published along with the value.
    int32_t orientation = s_MotionOrientation.load(std::memory_order_relaxed);
    if (const ShellMainView* view = GetShellMainView())
    {
        orientation = view->GetContentOrientation();
        if (orientation != s_MotionOrientation.load(std::memory_order_relaxed))
            SetMotionContentOrientation(orientation);
    }
    // Gyroscope and device motion are never started: their readings are zero, the attitude
    // identity, stored through the same rotations a device's would take. They change only with
    // the orientation, so a frame in the orientation of the last one keeps them.
    if (orientation == s_SampledOrientation)
        return;
    s_SampledOrientation = orientation;
    const Vector3f zero;
    s_MotionState.rawRotationRate = RotateByContentOrientation(zero, orientation);
    s_MotionState.correctedRotationRate = RotateByContentOrientation(zero, orientation);
    s_MotionState.userAcceleration = RotateByContentOrientation(zero, orientation);
    s_MotionState.gravity = RotateByContentOrientation(zero, orientation);
    s_MotionState.attitude = RotateAttitudeByContentOrientation(Quaternionf(), orientation);
}

const MotionSensorState& GetMotionSensorState()
{
    return s_MotionState;
}

bool IsGyroAvailable()
{
    return false;
}

const LocationState& GetLocationState()
{
    return s_LocationState;
}

// The values are narrowed to float, about seven significant digits, while the timestamp stays
// double.
void OnLocationUpdated(double timestamp, double latitude, double longitude, double altitude, double horizontalAccuracy,
                       double verticalAccuracy)
{
    s_LocationState.locationStatus = 2;
    s_LocationState.locationTimestamp = timestamp;
    s_LocationState.latitude = float(latitude);
    s_LocationState.longitude = float(longitude);
    s_LocationState.altitude = float(altitude);
    s_LocationState.horizontalAccuracy = float(horizontalAccuracy);
    s_LocationState.verticalAccuracy = float(verticalAccuracy);
}

void OnHeadingUpdated(double magneticHeading, double trueHeading, double rawX, double rawY, double rawZ, double timestamp)
{
    // Read once, so that the raw vector and both headings are corrected by the same orientation
    // even if it changes meanwhile.
    const int32_t orientation = s_MotionOrientation.load();
    s_LocationState.headingStatus = 2;
    const Vector3f raw = RotateByContentOrientation(Vector3f(float(rawX), float(rawY), float(rawZ)), orientation);
    s_LocationState.rawHeadingX = raw.x;
    s_LocationState.rawHeadingY = raw.y;
    s_LocationState.rawHeadingZ = raw.z;
    s_LocationState.magneticHeading = CorrectHeadingForContentOrientation(float(magneticHeading), orientation);
    s_LocationState.trueHeading = CorrectHeadingForContentOrientation(float(trueHeading), orientation);
    s_LocationState.headingTimestamp = timestamp;
}

// Only the two status fields change; the last position and headings stay readable.
void OnLocationFailed()
{
    s_LocationState.locationStatus = 3;
    s_LocationState.headingStatus = 3;
}

bool ShouldDisplayHeadingCalibration()
{
    return false;
}

void ResetLocationState()
{
    s_LocationState = LocationState();
}
