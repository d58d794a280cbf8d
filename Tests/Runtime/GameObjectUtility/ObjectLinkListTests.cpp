/*
 * Checks links that are stored on both sides, so that either side can be removed or destroyed
 * without leaving a stale entry on the other. An entry of a list leads either to a single
 * ObjectLink, which knows its list and index, or to an entry of another list. Removal fills the
 * gap with the last entry, so the moved entry's other side has to be updated;
 * LinksKnowTheirIndices checks that for single links. Notices go through the message handler
 * registered for LinkUser, which records each receiver's number in s_Notified and then runs
 * s_OnNotify, where a test can change the links in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectLinkList.h"
#include "UtilityTestSupport.h"

namespace
{
// An object on both sides of links: a list of its own and one single link.
class LinkUser : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(LinkUser, Vorna::Component, 324)
public:
    LinkUser(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    ObjectLinkList m_List {*this};
    ObjectLink m_Link {*this};
    int32_t m_Number = 0;
};

// Global because the message handler is a plain function without access to the fixture; SetUp
// clears both for each test.
std::vector<int32_t> s_Notified;
std::function<void(LinkUser&)> s_OnNotify;

void Notified(Object& receiver, int32_t, MessageData&)
{
    LinkUser& user = static_cast<LinkUser&>(receiver);
    // Recorded before the hook runs, so a visit counts even if the hook then unlinks this very
    // user.
    s_Notified.push_back(user.m_Number);
    if (s_OnNotify)
        s_OnNotify(user);
}

void InitializeLinkUser()
{
    RegisterMessageHandler(LinkUser::kClassID, kOnDidModifyMotion, &Notified, kMessageParamNone);
}
}

IMPLEMENT_OBJECT_CLASS(LinkUser, &InitializeLinkUser, nullptr, nullptr)

namespace
{
// The comma expression registers the class while globals are being initialised, before main runs.
const bool s_LinkUserRegistered = (LinkUser::StaticRegisterClassID(), true);

class ObjectLinkListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Notified.clear();
        s_OnNotify = nullptr;
        // The clip has number -1 and the users have 0 to 5, so the lists of numbers below tell the
        // two sides apart.
        m_Clip = &Make(-1);
        for (int32_t i = 0; i < 6; ++i)
            m_Users.push_back(&Make(i));
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference, and those are gone by now.
        // Dropping the hook first ensures that nothing done during the deletions can call it.
        s_OnNotify = nullptr;
        for (LinkUser* user : m_Users)
            Object::DeleteLocked(user);
        Object::DeleteLocked(m_Clip);
    }

    LinkUser& Make(int32_t number)
    {
        // Produced without a game object and not added to m_Users. A test that calls this directly
        // has to delete the object itself.
        auto* user = static_cast<LinkUser*>(Object::Produce(LinkUser::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        user->m_Number = number;
        return *user;
    }

    // The numbers of the objects behind the entries, in entry order.
    static std::vector<int32_t> Linked(const ObjectLinkList& list)
    {
        std::vector<int32_t> numbers;
        for (size_t i = 0; i < list.size(); ++i)
            numbers.push_back(static_cast<LinkUser&>(list.GetLinkedObject(i)).m_Number);
        return numbers;
    }

    // Every single link in the list names its entry's index.
    static bool LinksKnowTheirIndices(const ObjectLinkList& list, const std::vector<LinkUser*>& users)
    {
        for (const LinkUser* user : users)
        {
            // Links that are free or belong to another list say nothing about this one and are
            // skipped.
            if (user->m_Link.list != &list)
                continue;
            // An index of -1 becomes a huge value in the cast and fails the range check below, so
            // a link that names the list but has no index is caught.
            const size_t index = static_cast<size_t>(user->m_Link.index);
            if (index >= list.size() || &list.GetLinkedObject(index) != user)
                return false;
        }
        return true;
    }

    ObjectLinkList& ClipList() { return m_Clip->m_List; }

    LinkUser* m_Clip = nullptr;
    std::vector<LinkUser*> m_Users;
};
}

TEST_F(ObjectLinkListTest, SingleLinksMoveBetweenListsAndClear)
{
    ObjectLink& link = m_Users[0]->m_Link;
    EXPECT_FALSE(link.IsLinked());
    EXPECT_EQ(link.index, -1);
    ClipList().SetLink(link);
    ClipList().SetLink(m_Users[1]->m_Link);
    EXPECT_EQ(link.list, &ClipList());
    EXPECT_EQ(link.index, 0);
    EXPECT_EQ(m_Users[1]->m_Link.index, 1);

    // Setting the link on another list takes it out of the first; the last entry fills its slot.
    ObjectLinkList& other = m_Users[5]->m_List;
    other.SetLink(link);
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {1}));
    // User 1 was at index 1 and moved into slot 0 when the first link left, so its stored index
    // had to change with it.
    EXPECT_EQ(m_Users[1]->m_Link.index, 0);
    EXPECT_EQ(link.list, &other);
    EXPECT_EQ(link.index, 0);
    // Setting it again on the same list keeps one entry.
    other.SetLink(link);
    EXPECT_EQ(other.size(), 1u);

    ObjectLinkList::ClearLink(link);
    EXPECT_FALSE(link.IsLinked());
    EXPECT_EQ(link.index, -1);
    EXPECT_TRUE(other.empty());
    // Clearing a link that is not linked does nothing.
    ObjectLinkList::ClearLink(link);
    EXPECT_TRUE(other.empty());
}

TEST_F(ObjectLinkListTest, RemovalsKeepBothSidesConsistent)
{
    // The clip's list: link 0, list 1, link 2, list 3, link 4 (entry order).
    for (int32_t i = 0; i < 5; ++i)
    {
        if (i % 2 == 0)
            ClipList().SetLink(m_Users[i]->m_Link);
        else
            ObjectLinkList::Connect(ClipList(), m_Users[i]->m_List);
    }
    // A second connection to list 3 gives it two entries.
    ObjectLinkList::Connect(m_Users[3]->m_List, ClipList());
    // Connect adds an entry to both lists whichever one is passed first, so the clip gained a
    // second 3 from a call that started at user 3's list.
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {0, 1, 2, 3, 4, 3}));
    EXPECT_EQ(Linked(m_Users[3]->m_List), (std::vector<int32_t> {-1, -1}));

    struct Step
    {
        size_t index;
        std::vector<int32_t> expected;
    };
    // Each removal moves the last entry into the gap; the other side follows.
    const Step steps[] = {
        {0, {3, 1, 2, 3, 4}},
        {1, {3, 4, 2, 3}},
        {3, {3, 4, 2}},
        {0, {2, 4}},
    };
    // Starting from 0, 1, 2, 3, 4, 3, removing index 0 brings the last 3 to the front, and
    // removing index 1 brings 4 into that slot. Index 3 is then the last entry, so nothing moves,
    // and removing index 0 brings 2 forward, leaving 2, 4.
    for (const Step& step : steps)
    {
        ClipList().RemoveAt(step.index);
        EXPECT_EQ(Linked(ClipList()), step.expected) << step.index;
        EXPECT_TRUE(LinksKnowTheirIndices(ClipList(), m_Users));
    }
    EXPECT_TRUE(m_Users[1]->m_List.empty());
    // Both connections to user 3 were removed one by one, by the third and fourth steps. Each had
    // to drop its own partner entry and not the other's.
    EXPECT_TRUE(m_Users[3]->m_List.empty());
    EXPECT_FALSE(m_Users[0]->m_Link.IsLinked());
    // An index past the end is ignored; only two entries are left here.
    ClipList().RemoveAt(7);
    EXPECT_EQ(ClipList().size(), 2u);

    // Each side goes away cleanly from the other.
    ObjectLinkList::Connect(ClipList(), m_Users[1]->m_List);
    m_Users[1]->m_List.DisconnectAll();
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {2, 4}));
    // Clears single links as well as connections between lists.
    ClipList().DisconnectAll();
    EXPECT_TRUE(ClipList().empty());
    EXPECT_FALSE(m_Users[2]->m_Link.IsLinked());
    EXPECT_FALSE(m_Users[4]->m_Link.IsLinked());
}

TEST_F(ObjectLinkListTest, DestroyingEitherSideUnlinksTheOther)
{
    // Linked to the clip twice, by its single link and by its list, so its destruction has to take
    // out two entries. User 0 sits behind both and must end at index 0.
    LinkUser& animator = Make(7);
    ClipList().SetLink(animator.m_Link);
    ObjectLinkList::Connect(ClipList(), animator.m_List);
    ClipList().SetLink(m_Users[0]->m_Link);
    Object::DeleteLocked(&animator);
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {0}));
    EXPECT_TRUE(LinksKnowTheirIndices(ClipList(), m_Users));

    // The opposite direction: the owner of the list goes away while a single link and another list
    // still refer to it.
    LinkUser& clip = Make(8);
    clip.m_List.SetLink(m_Users[1]->m_Link);
    ObjectLinkList::Connect(m_Users[2]->m_List, clip.m_List);
    Object::DeleteLocked(&clip);
    EXPECT_FALSE(m_Users[1]->m_Link.IsLinked());
    EXPECT_TRUE(m_Users[2]->m_List.empty());
}

TEST_F(ObjectLinkListTest, ListLinkedToItselfRemovesBothEntries)
{
    ClipList().SetLink(m_Users[0]->m_Link);
    ObjectLinkList::Connect(ClipList(), ClipList());
    ClipList().SetLink(m_Users[1]->m_Link);
    // Connecting a list to itself adds two entries, at 1 and 2, that are each other's partner.
    // Removing either one must remove both, and user 1 then moves from index 3 to 1.
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {0, -1, -1, 1}));
    ClipList().RemoveAt(2);
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {0, 1}));
    EXPECT_TRUE(LinksKnowTheirIndices(ClipList(), m_Users));

    // The self-entries at the end of the list.
    ObjectLinkList::Connect(ClipList(), ClipList());
    // The list is now 0, 1, -1, -1. The entry removed is the last one and its partner comes right
    // before it, so no other entry has to move.
    ClipList().RemoveAt(3);
    EXPECT_EQ(Linked(ClipList()), (std::vector<int32_t> {0, 1}));
    EXPECT_TRUE(LinksKnowTheirIndices(ClipList(), m_Users));
}

TEST_F(ObjectLinkListTest, NotifyAllGoesFromTheLastEntryToTheFirst)
{
    for (int32_t i = 0; i < 3; ++i)
        ClipList().SetLink(m_Users[i]->m_Link);
    ObjectLinkList::Connect(ClipList(), m_Users[3]->m_List);
    MessageData data;
    ClipList().NotifyAll(kOnDidModifyMotion, data);
    // Entry 3 is a connection to a list and the others are single links; both kinds are notified
    // in one walk.
    EXPECT_EQ(s_Notified, (std::vector<int32_t> {3, 2, 1, 0}));

    // The other direction reaches the clip.
    s_Notified.clear();
    m_Users[3]->m_List.NotifyAll(kOnDidModifyMotion, data);
    EXPECT_EQ(s_Notified, (std::vector<int32_t> {-1}));
}

TEST_F(ObjectLinkListTest, HandlersThatRemoveOrAddLinksNeverCauseARepeatedOrStaleVisit)
{
    struct Case
    {
        const char* what;
        // Link numbers each handler clears when that user is notified.
        std::vector<std::pair<int32_t, std::vector<int32_t>>> clears;
        // A set, because removals move entries and the order of visits is not part of the check.
        // Repeated visits are caught separately by comparing sizes.
        std::set<int32_t> expected;
    };
    const Case cases[] = {
        {"the first handler clears two entries below it", {{5, {0, 1}}}, {5, 4, 3, 2}},
        {"each handler clears its own link", {{5, {5}}, {4, {4}}, {3, {3}}, {2, {2}}, {1, {1}}, {0, {0}}}, {0, 1, 2, 3, 4, 5}},
        {"a handler clears itself and links on both sides", {{3, {3, 5, 0, 1}}}, {5, 4, 3, 2}},
        {"a handler clears everything", {{4, {0, 1, 2, 3, 4, 5}}}, {5, 4}},
    };
    // In the first case user 5 clears 0 and 1, which moves 5 into slot 0 and 4 into slot 1,
    // leaving 5, 4, 2, 3. A walk that only counted its index down would meet 5 a second time at
    // slot 0, while the expected result has each remaining user once.
    for (const Case& each : cases)
    {
        for (LinkUser* user : m_Users)
            ClipList().SetLink(user->m_Link);
        s_Notified.clear();
        s_OnNotify = [&](LinkUser& user) {
            for (const auto& [who, links] : each.clears)
            {
                if (who != user.m_Number)
                    continue;
                for (int32_t number : links)
                    ObjectLinkList::ClearLink(m_Users[number]->m_Link);
            }
        };
        MessageData data;
        ClipList().NotifyAll(kOnDidModifyMotion, data);
        const std::set<int32_t> visited(s_Notified.begin(), s_Notified.end());
        // The set drops duplicates, so equal sizes mean that no user was notified twice.
        EXPECT_EQ(visited.size(), s_Notified.size()) << each.what;
        EXPECT_EQ(visited, each.expected) << each.what;
        EXPECT_TRUE(LinksKnowTheirIndices(ClipList(), m_Users)) << each.what;
        // Empties the list so that the next case links users 0 to 5 at indices 0 to 5 again.
        ClipList().DisconnectAll();
    }

    // Links added by a handler wait for the next notice.
    ClipList().SetLink(m_Users[0]->m_Link);
    s_Notified.clear();
    s_OnNotify = [&](LinkUser& user) {
        if (user.m_Number == 0)
            ClipList().SetLink(m_Users[1]->m_Link);
    };
    MessageData data;
    ClipList().NotifyAll(kOnDidModifyMotion, data);
    // User 1 was appended at index 1 while entry 0 was being notified, and this walk does not go
    // back up to it. The next walk starts at the new end and gives 1, 0.
    EXPECT_EQ(s_Notified, (std::vector<int32_t> {0}));
    s_Notified.clear();
    s_OnNotify = nullptr;
    ClipList().NotifyAll(kOnDidModifyMotion, data);
    EXPECT_EQ(s_Notified, (std::vector<int32_t> {1, 0}));
}
