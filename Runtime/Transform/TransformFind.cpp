/*
 * Resolves slash-separated paths such as "../Arm/Hand" to transforms. Transform::Find takes one
 * segment off the path and climbs to the parent, hands the segment to FindChild, or passes a path
 * with a leading slash to FindGameObjectByPath. Those two call Find again for the remaining text,
 * so a lookup is a mutual recursion over one string, bounded by a shared nesting count. A branch
 * that fails returns null and the search goes on with the next candidate.
 */
#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"

namespace
{
enum : int32_t
{
    kMaxFindNesting = 2000,
};

// Shared by every lookup, so a path that keeps re-entering cannot recurse without bound.
int32_t s_FindNesting = 0;

struct FindNestingScope
{
    FindNestingScope() { ++s_FindNesting; }
    ~FindNestingScope() { --s_FindNesting; }
    FindNestingScope(const FindNestingScope&) = delete;
    FindNestingScope& operator=(const FindNestingScope&) = delete;
};

bool IsParentSegment(const char* segment, size_t length)
{
    return length == 2 && segment[0] == '.' && segment[1] == '.';
}
}

Transform* Transform::Find(const char* path, bool onlyActive)
{
    const FindNestingScope scope;
    // The scope has already counted this call, so 2000 nested calls proceed and the 2001st gives
    // up with null.
    if (s_FindNesting > kMaxFindNesting)
        return nullptr;
    if (path == nullptr || *path == '\0')
        return this;
    // An empty inner segment lands here too: in "a//b" the child a is asked for "/b", which starts
    // again among the objects without a parent.
    if (*path == '/')
        return FindGameObjectByPath(path);

    const char* end = std::strchr(path, '/');
    if (end == nullptr)
        end = path + std::strlen(path);
    const size_t length = static_cast<size_t>(end - path);
    if (IsParentSegment(path, length))
    {
        Transform* father = GetParent();
        if (*end == '\0' || father == nullptr)
            return father;
        return father->Find(end + 1, false);
    }
    return FindChild(path, length, *end == '\0' ? nullptr : end + 1, onlyActive);
}

Transform* Transform::FindChild(const char* segment, size_t length, const char* rest, bool onlyActive)
{
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
            continue;
        GameObject* gameObject = child->GetGameObjectPtr();
        if (onlyActive && (gameObject == nullptr || !gameObject->IsActive()))
            continue;
        const char* name = child->GetName();
        if (std::strlen(name) != length || std::memcmp(name, segment, length) != 0)
            continue;
        if (rest == nullptr)
            return child;
        // Siblings may share a name, so a dead end moves on to the next one: for "Arm/Hand" a
        // second Arm is tried when the first has no Hand. Passing false limits onlyActive to the
        // first child segment.
        if (Transform* found = child->Find(rest, false))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool absolute = *path == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;

    const ActiveGameObjectLists lists = GetActiveGameObjectLists();
    GameObjectListLinks* const sentinels[] = {lists.tagged, lists.untagged};
    for (GameObjectListLinks* sentinel : sentinels)
    {
        if (sentinel == nullptr)
            continue;
        for (GameObjectListLinks* link = sentinel->next; link != sentinel; link = link->next)
        {
            GameObject& gameObject = *static_cast<GameObjectListNode*>(link)->owner;
            const char* name = gameObject.GetName();
            const size_t length = std::strlen(name);
            // The whole name must match the whole first segment: "Play" is not "Player/x".
            if (std::strncmp(path, name, length) != 0 || (path[length] != '/' && path[length] != '\0'))
                continue;
            Transform* transform = gameObject.GetTransform<Transform>();
            // A relative path may start at an object anywhere in a tree; a leading slash accepts
            // just those without a parent.
            if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
                continue;
            const char* rest = path + length;
            if (*rest == '/')
                ++rest;
            if (*rest == '\0')
                return transform;
            if (Transform* found = transform->Find(rest, true))
                return found;
        }
    }
    return nullptr;
}
