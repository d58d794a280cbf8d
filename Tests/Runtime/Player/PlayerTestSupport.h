// What the player tests share: the application messages scripts would receive, recorded in
// order, and a global manager placed in its context slot for the life of a scope.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;

// Installed once by the environment: every active game object's transform records
// "OnApplicationFocus", "OnApplicationPause" and "OnApplicationQuit".
void RegisterTestMessageHandlers();
// "OnApplicationFocus true", "OnApplicationPause false", "OnApplicationQuit", ...
std::vector<std::string>& ReceivedMessages();

// The shell's module list as the environment gives it: one module whose three callbacks record
// "list", "before initialise", "create interface" and "clean-up" as they run.
void RegisterTestModules();
std::vector<std::string>& ModuleEvents();

class ManagerInContext
{
public:
    ManagerInContext(int32_t slot, int32_t classID);
    ~ManagerInContext();
    ManagerInContext(const ManagerInContext&) = delete;
    ManagerInContext& operator=(const ManagerInContext&) = delete;
    Object& Get() { return *m_Manager; }

private:
    int32_t m_Slot;
    Object* m_Manager;
};

// A game object whose transform hears the application messages, for the life of a scope.
class MessageListener
{
public:
    MessageListener();
    ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

private:
    Object* m_GameObject;
};
