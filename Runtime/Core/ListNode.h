// Intrusive doubly linked lists: an object sits in an engine list through a node it embeds,
// so joining and leaving never allocate. A list is circular around a sentinel; a node whose
// prev link is null is in no list.
#pragma once

struct ListElement
{
    ListElement* prev = nullptr;
    ListElement* next = nullptr;

    bool IsInList() const { return prev != nullptr; }

    void RemoveFromList()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = nullptr;
        next = nullptr;
    }

    // Links this element in front of position (before a sentinel = append).
    void InsertBefore(ListElement& position)
    {
        prev = position.prev;
        next = &position;
        position.prev->next = this;
        position.prev = this;
    }
};

// A sentinel makes an empty list by pointing at itself.
inline void MakeEmptyList(ListElement& sentinel)
{
    sentinel.prev = &sentinel;
    sentinel.next = &sentinel;
}

inline bool IsListEmpty(const ListElement& sentinel)
{
    return sentinel.next == &sentinel;
}

template<class T>
struct ListNode : ListElement
{
    explicit ListNode(T* ownerObject = nullptr) : owner(ownerObject) {}
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    T* owner;
};
