// Managers of project-wide and per-scene settings and services. Each sits in a fixed slot
// of the manager context while it lives.
#pragma once

#include "Runtime/Core/Object.h"

class GameManager : public Object
{
    DECLARE_OBJECT_CLASS(GameManager, Object, 9)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // Clears every context slot that holds this manager.
    void CleanupBeforeDestroy() override;

    virtual bool IsManagerObject() const { return true; }
    virtual void NetworkShutdownOnQuit() {}
    virtual void NetworkUpdate() {}
};

// A manager stored once per project.
class GlobalGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager, 6)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }
};

// A manager stored per scene.
class LevelGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(LevelGameManager, GameManager, 3)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }
};
