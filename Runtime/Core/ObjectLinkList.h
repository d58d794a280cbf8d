// Two-sided links between objects that must learn when the other side goes away (animation
// clips and the animators that use them): a list on each side, or a list on one side and a
// single link on the other. Each entry knows its index in the other side, so a removal is
// constant time on both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;
class ObjectLinkList;
struct BuiltinMessage;
struct MessageData;

// The holder of one link: the list it is in and its entry's index there (-1 when unlinked).
struct ObjectLink
{
    explicit ObjectLink(Object& inOwner) : owner(&inOwner) {}
    ~ObjectLink();
    ObjectLink(const ObjectLink&) = delete;
    ObjectLink& operator=(const ObjectLink&) = delete;

    bool IsLinked() const { return list != nullptr; }

    Object* owner;
    ObjectLinkList* list = nullptr;
    int32_t index = -1;
};

class ObjectLinkList
{
public:
    explicit ObjectLinkList(Object& owner, MemoryLabel label = kMemDynamicArray);
    // Disconnects everything still linked.
    ~ObjectLinkList();
    ObjectLinkList(const ObjectLinkList&) = delete;
    ObjectLinkList& operator=(const ObjectLinkList&) = delete;

    // Links the two lists both ways (twice when called twice).
    static void Connect(ObjectLinkList& a, ObjectLinkList& b);
    // Moves the link from its previous list, if any, to this one.
    void SetLink(ObjectLink& link);
    // Takes the link out of its list; nothing when it is unlinked.
    static void ClearLink(ObjectLink& link);
    // Removes the entry at index from both sides: a single link is reset, the back entry of
    // another list removed. The last entry takes its place.
    void RemoveAt(size_t index);
    // Removes every entry from both sides and frees the storage.
    void DisconnectAll();
    // Sends the message to the owner of the other side of each entry, from the last entry to
    // the first. Handlers may add and remove links: entries removed before their turn are not
    // visited, added ones are not visited, and nothing is visited twice.
    void NotifyAll(const BuiltinMessage& message, MessageData& data);

    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    Object& GetOwner() const { return *m_Owner; }
    // The owner of the other side of the entry at index.
    Object& GetLinkedObject(size_t index) const;

private:
    struct Entry
    {
        union
        {
            ObjectLinkList* list;
            ObjectLink* link;
        } other;
        // The index of the back entry in the other list; kSingleLink when the other side is a link.
        int32_t backIndex;
        // The NotifyAll pass that last visited the entry.
        uint32_t notifyPass;
    };
    static constexpr int32_t kSingleLink = -1;

    // Removes the entry on this side only, telling the other side of the entry that moves.
    void RemoveEntry(size_t index);

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
    uint32_t m_NotifyPass = 0;
};
