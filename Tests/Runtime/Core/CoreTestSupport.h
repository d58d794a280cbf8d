// Shared fixtures of the object-model tests: stand-in transform classes (ClassIDs 4 and 224)
// with a plain parent/children tree, test components, a log recorder and a transfer functor
// that records the visited fields and can supply values for reads.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Utilities/Logging.h"

struct Pose
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Pose& other) const { return x == other.x && y == other.y && z == other.z; }
};

class Transform : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Transform, Vorna::Component, 4)
public:
    Transform(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}

    Transform* m_Father = nullptr;
    std::vector<Transform*> m_Children;
    Pose m_Pose;
};

class RectTransform : public Transform
{
    DECLARE_OBJECT_CLASS(RectTransform, Transform, 224)
public:
    RectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
};

// Records awakes and deactivations of every instance into one global journal.
class JournalComponent : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(JournalComponent, Vorna::Component, 321)
public:
    JournalComponent(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    uint32_t GetChangeNotificationMask() const override { return m_ReportedMask; }
    void SetChangeNotificationMask(uint32_t mask) override { m_ReceivedMask = mask; }

    uint32_t m_ReportedMask = 0;
    uint32_t m_ReceivedMask = 0;
    // Called from Deactivate when set.
    void (*m_OnDeactivate)(JournalComponent& self) = nullptr;
};

// Message receivers: a base class with handlers, a derived one that inherits them, a
// script-like class with a generic handler, and one whose handler declares a wrong type.
class HandlerBase : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(HandlerBase, Vorna::Component, 322)
public:
    HandlerBase(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    std::vector<std::string> m_Received;
    std::vector<int32_t> m_ReceivedTypes;
};

class HandlerDerived : public HandlerBase
{
    DECLARE_OBJECT_CLASS(HandlerDerived, HandlerBase, 323)
public:
    HandlerDerived(MemoryLabel label, ObjectCreationMode mode) : HandlerBase(label, mode) {}
};

class GenericHandler : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(GenericHandler, Vorna::Component, 324)
public:
    GenericHandler(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    std::vector<std::string> m_Methods; // the "script methods" it has
    std::vector<std::string> m_Received;
};

class MismatchedHandler : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(MismatchedHandler, Vorna::Component, 325)
public:
    MismatchedHandler(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    int m_Calls = 0;
};

std::vector<std::string>& Journal();
// Messages logged while the environment was set up (before any test ran).
const std::vector<std::string>& SetUpLog();
// The instance ID of the first object the process produced.
int32_t FirstProducedInstanceID();

void SetParent(Transform& child, Transform* parent);

// A game object with a Transform (and optionally more components), not yet activated.
GameObject& MakeGameObject(const char* name);
template<class T>
T& AddComponent(GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentEntry(*component);
    return *component;
}
// Deletes the game object and its components.
void DestroyGameObject(GameObject& gameObject);

class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    const std::vector<std::string>& Messages() const { return m_Messages; }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;

private:
    static void Record(const void* userData, const char* message, const char*, LogType, bool);
    std::vector<std::string> m_Messages;
};

// Records every visited field; in reading mode supplies values from the maps below.
class TestTransfer
{
public:
    struct Field
    {
        std::string name;
        uint32_t metaFlags;
    };

    explicit TestTransfer(bool reading = false, uint32_t flags = 0, int32_t storedVersion = -1)
        : m_Reading(reading), m_Flags(flags), m_StoredVersion(storedVersion)
    {
    }

    template<class T>
    void Transfer(T&, const char* name, uint32_t metaFlags = 0)
    {
        Record(name, metaFlags);
        m_LastFieldFound = m_Reading ? m_PresentFields.count(name) != 0 : true;
    }
    template<class T>
    void Transfer(PPtr<T>& value, const char* name, uint32_t metaFlags = 0)
    {
        Record(name, metaFlags);
        auto found = m_References.find(name);
        m_LastFieldFound = !m_Reading || found != m_References.end();
        if (m_Reading && found != m_References.end())
            value.SetInstanceID(found->second);
    }
    void Transfer(core::string& value, const char* name, uint32_t metaFlags = 0);
    void Transfer(dynamic_array<core::string>& value, const char* name, uint32_t metaFlags = 0);
    void Transfer(dynamic_array<SortingLayerEntry>& value, const char* name, uint32_t metaFlags = 0);

    void Align() { Record("<align>", 0); }
    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool IsReadingPPtr() const { return m_Reading; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetVersion(int32_t version) { m_Version = version; }
    bool IsVersionSmallerOrEqual(int32_t version) const { return m_Reading && m_StoredVersion >= 0 && m_StoredVersion <= version; }
    bool DidReadLastField() const { return m_LastFieldFound; }

    std::vector<std::string> FieldNames() const;

    std::vector<Field> m_Fields;
    int32_t m_Version = -1;
    // Reading: fields present in the "stored data" and their values.
    std::map<std::string, std::string> m_Strings;
    std::map<std::string, std::vector<std::string>> m_StringLists;
    std::vector<SortingLayerEntry> m_SortingLayers;
    std::map<std::string, int> m_PresentFields;
    std::map<std::string, int32_t> m_References;
    // Writing: what the field list handed over.
    std::map<std::string, std::vector<std::string>> m_WrittenLists;

private:
    void Record(const char* name, uint32_t metaFlags) { m_Fields.push_back({name, metaFlags}); }

    bool m_Reading;
    uint32_t m_Flags;
    int32_t m_StoredVersion;
    bool m_LastFieldFound = true;
};
