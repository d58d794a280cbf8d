#include "Runtime/Core/ObjectLinkList.h"

#include <algorithm>

#include "Runtime/Core/MessageHandlerRegistry.h"

ObjectLink::~ObjectLink()
{
    ObjectLinkList::ClearLink(*this);
}

ObjectLinkList::ObjectLinkList(Object& owner, MemoryLabel label) : m_Owner(&owner), m_Entries(label)
{
}

ObjectLinkList::~ObjectLinkList()
{
    DisconnectAll();
}

void ObjectLinkList::Connect(ObjectLinkList& a, ObjectLinkList& b)
{
    const int32_t indexInA = static_cast<int32_t>(a.m_Entries.size());
    // Into b first: when a and b are one list, each entry must still name the other's index.
    const int32_t indexInB = &a == &b ? indexInA + 1 : static_cast<int32_t>(b.m_Entries.size());
    Entry toB {};
    toB.other.list = &b;
    toB.backIndex = indexInB;
    a.m_Entries.push_back(toB);
    Entry toA {};
    toA.other.list = &a;
    toA.backIndex = indexInA;
    b.m_Entries.push_back(toA);
}

void ObjectLinkList::SetLink(ObjectLink& link)
{
    ClearLink(link);
    link.list = this;
    link.index = static_cast<int32_t>(m_Entries.size());
    Entry entry {};
    entry.other.link = &link;
    entry.backIndex = kSingleLink;
    m_Entries.push_back(entry);
}

void ObjectLinkList::ClearLink(ObjectLink& link)
{
    if (link.list != nullptr)
        link.list->RemoveEntry(static_cast<size_t>(link.index));
    link.list = nullptr;
    link.index = -1;
}

void ObjectLinkList::RemoveEntry(size_t index)
{
    const size_t last = m_Entries.size() - 1;
    if (index != last)
    {
        const Entry& moved = m_Entries[index] = m_Entries[last];
        if (moved.backIndex == kSingleLink)
            moved.other.link->index = static_cast<int32_t>(index);
        else
            moved.other.list->m_Entries[moved.backIndex].backIndex = static_cast<int32_t>(index);
    }
    m_Entries.pop_back();
}

void ObjectLinkList::RemoveAt(size_t index)
{
    if (index >= m_Entries.size())
        return;
    const Entry entry = m_Entries[index];
    if (entry.backIndex == kSingleLink)
    {
        ClearLink(*entry.other.link);
        return;
    }
    ObjectLinkList& other = *entry.other.list;
    other.RemoveEntry(static_cast<size_t>(entry.backIndex));
    // On a list linked to itself the entry at index may have been the last one, now moved
    // into the back entry's slot.
    const size_t at = &other == this && index == m_Entries.size() ? static_cast<size_t>(entry.backIndex) : index;
    RemoveEntry(at);
}

void ObjectLinkList::DisconnectAll()
{
    while (!m_Entries.empty())
        RemoveAt(m_Entries.size() - 1);
    m_Entries.shrink_to_fit();
}

Object& ObjectLinkList::GetLinkedObject(size_t index) const
{
    const Entry& entry = m_Entries[index];
    return entry.backIndex == kSingleLink ? *entry.other.link->owner : *entry.other.list->m_Owner;
}

void ObjectLinkList::NotifyAll(const BuiltinMessage& message, MessageData& data)
{
    // New entries carry mark 0, which no pass uses.
    if (++m_NotifyPass == 0)
        ++m_NotifyPass;
    const uint32_t pass = m_NotifyPass;
    // Only the last entry ever moves, into a lower slot, and the walk goes on from the new
    // count: an entry that moved after its turn carries the pass mark instead.
    for (int64_t i = static_cast<int64_t>(m_Entries.size()) - 1; i >= 0;
         i = std::min<int64_t>(i - 1, static_cast<int64_t>(m_Entries.size()) - 1))
    {
        Entry& entry = m_Entries[static_cast<size_t>(i)];
        if (entry.notifyPass == pass)
            continue;
        entry.notifyPass = pass;
        SendMessageToObject(GetLinkedObject(static_cast<size_t>(i)), message, data);
    }
}
