// The shell's notification centre: observers register for a name (optionally from one sender)
// with a selector and a handler; a post calls, in registration order, every handler registered
// for that name whose sender filter matches. Handlers may add or remove observers while a post
// runs: a post calls the observers registered when it started that are still registered when
// their turn comes. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ShellNotification
{
    std::string name;
    // The sender (not owned); null for none.
    const void* object = nullptr;
    std::map<std::string, std::string> userInfo;
};

class ShellNotificationCenter
{
public:
    using Handler = std::function<void(const ShellNotification&)>;

    // sender null observes every sender.
    void AddObserver(const void* observer, const std::string& selector, const std::string& name, const void* sender, Handler handler);
    // Every registration of the observer for the name.
    void RemoveObserver(const void* observer, const std::string& name);
    // Every registration of the observer.
    void RemoveObserver(const void* observer);
    void Post(const ShellNotification& notification);
    void Post(const std::string& name, const void* object, std::map<std::string, std::string> userInfo = {});

    bool IsObserving(const void* observer, const std::string& name) const;
    // The selectors the observer registered for the name, in registration order.
    std::vector<std::string> GetSelectors(const void* observer, const std::string& name) const;
    size_t GetObserverCount() const { return m_Observers.size(); }

private:
    struct Registration
    {
        uint64_t id;
        const void* observer;
        std::string selector;
        std::string name;
        const void* sender;
        Handler handler;
    };
    std::vector<Registration> m_Observers;
    uint64_t m_NextID = 1;
};

// The default centre of the process.
ShellNotificationCenter& GetDefaultShellNotificationCenter();
