/*
 * Keeps registrations in one vector in the order they were added, and delivers a post in two
 * passes: it first notes the ids that match, then looks each id up again just before calling its
 * handler. That second lookup is what lets handlers change the list, or post again, during
 * delivery.
 */
#include "Platform/Shell/ShellNotificationCenter.h"

#include <algorithm>

void ShellNotificationCenter::AddObserver(const void* observer, const std::string& selector, const std::string& name, const void* sender,
                                          Handler handler)
{
    // Duplicates are not merged: registering twice means two calls per post. Ids are not reused,
    // so a registration removed and added again during a post is not taken for the old one.
    m_Observers.push_back({m_NextID++, observer, selector, name, sender, std::move(handler)});
}

void ShellNotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [&](const Registration& r) { return r.observer == observer && r.name == name; }),
                      m_Observers.end());
}

void ShellNotificationCenter::RemoveObserver(const void* observer)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(), [&](const Registration& r) { return r.observer == observer; }),
                      m_Observers.end());
}

void ShellNotificationCenter::Post(const ShellNotification& notification)
{
    // Ids stay valid when the vector shifts or reallocates, unlike iterators. If 1, 2 and 3 are
    // due and 1's handler removes 2 and adds 4, this post calls 1 and 3.
    std::vector<uint64_t> due;
    for (const Registration& r : m_Observers)
        if (r.name == notification.name && (r.sender == nullptr || r.sender == notification.object))
            due.push_back(r.id);
    for (uint64_t id : due)
    {
        auto it = std::find_if(m_Observers.begin(), m_Observers.end(), [id](const Registration& r) { return r.id == id; });
        if (it == m_Observers.end())
            continue;
        // The handler may change the list: it runs from a copy.
        const Handler handler = it->handler;
        handler(notification);
    }
}

void ShellNotificationCenter::Post(const std::string& name, const void* object, std::map<std::string, std::string> userInfo)
{
    Post(ShellNotification {name, object, std::move(userInfo)});
}

bool ShellNotificationCenter::IsObserving(const void* observer, const std::string& name) const
{
    // The sender filter is ignored: a registration limited to one sender counts too.
    return std::any_of(m_Observers.begin(), m_Observers.end(),
                       [&](const Registration& r) { return r.observer == observer && r.name == name; });
}

std::vector<std::string> ShellNotificationCenter::GetSelectors(const void* observer, const std::string& name) const
{
    std::vector<std::string> selectors;
    for (const Registration& r : m_Observers)
        if (r.observer == observer && r.name == name)
            selectors.push_back(r.selector);
    return selectors;
}

ShellNotificationCenter& GetDefaultShellNotificationCenter()
{
    // Built on the first call and shared by later callers.
    static ShellNotificationCenter s_Center;
    return s_Center;
}
