// The trigger side of a step's reports: the enter and exit events the kit reported, and the
// pairs currently inside a trigger. Pairs some involved game object wants "OnTriggerStay" for
// sit in the stay table; the others in the plain table, remembered only for their exit. Entries
// are flagged removed during a step and erased at its end, so that a pair re-entered in the
// same step survives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace physx
{
class PxShape;
struct PxTriggerPair;
}
class Collider;
class Rigidbody;
struct BuiltinMessage;

class TriggerPairTables
{
public:
    // The two shapes' serials: the table, and so the stay messages, follow the order the shapes
    // were made in. A receiver may keep only the last stay it got (a sensor's last layer), and
    // the shapes' addresses, which other threads' allocations move, would make that vary.
    struct Key
    {
        uint64_t trigger;
        uint64_t other;
        bool operator<(const Key& key) const { return trigger != key.trigger ? trigger < key.trigger : other < key.other; }
    };
    // The two shapes by address: all that the kit's report of a removed (and freed) shape names.
    struct Shapes
    {
        const physx::PxShape* trigger = nullptr;
        const physx::PxShape* other = nullptr;
        bool operator==(const Shapes& shapes) const { return trigger == shapes.trigger && other == shapes.other; }
    };
    struct Pair
    {
        bool removed = false;
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        // The shapes the pair was entered with.
        Shapes shapes;
    };
    struct Event
    {
        uint32_t status;
        Collider* trigger;
        Collider* other;
    };

    // Inside the kit's fetch: pairs of removed shapes take the colliders stored under their key,
    // or are dropped when the pair was forgotten already.
    void RecordTriggerPairs(const physx::PxTriggerPair* pairs, uint32_t count);
    // Enter and exit messages for the recorded events, then the stay messages.
    void DispatchTriggerMessages();
    void DispatchTriggerStayMessages();
    void PurgeRemovedTriggerPairs();
    // Empties both tables, their removal lists, the events and the index.
    void Clear();

    // Pairs of the collider, or of the colliders on the body, are forgotten without an exit.
    void ForgetPairsOfCollider(const Collider* collider);
    void ForgetPairsOfBody(const Rigidbody* body);
    // The plain-table pairs of the collider (or body) join the stay table.
    void StayWantedForCollider(const Collider* collider);
    void StayWantedForBody(const Rigidbody* body);

    // Whether an entry is in the table and not flagged removed.
    bool HasStayPair(const Collider& trigger, const Collider& other) const;
    bool HasPlainPair(const Collider& trigger, const Collider& other) const;

    // To the trigger, to the other collider's body (or the collider), to a trigger collider on a
    // body of another game object, and to the trigger's body on another game object.
    static void SendTriggerMessage(Collider& trigger, Collider& other, const BuiltinMessage& message);

private:
    using Table = std::map<Key, Pair>;

    static Key KeyOf(const physx::PxShape& trigger, const physx::PxShape& other);
    // The pair under its colliders' current shapes, entered (or re-entered) unflagged.
    static void Enter(Table& table, Collider& trigger, Collider& other);
    // The live entries' keys by the shapes they were entered with, for the reports of removed
    // shapes, whose serials can no longer be read.
    void IndexLiveKeysByShapes();
    static bool FlagRemoved(Table& table, std::vector<Key>& removals, Table::iterator entry);
    template<class Predicate>
    void ForgetWhere(Predicate predicate);
    template<class Predicate>
    void StayWantedWhere(Predicate predicate);
    static bool WantsStay(const Collider& trigger, const Collider& other);
    static bool HasLivePair(const Table& table, const Collider& trigger, const Collider& other);
    static void Purge(Table& table, std::vector<Key>& removals);

    Table m_Stay;
    Table m_Plain;
    std::vector<Key> m_StayRemovals;
    std::vector<Key> m_PlainRemovals;
    std::vector<Event> m_Events;
    struct ShapesHash
    {
        size_t operator()(const Shapes& shapes) const
        {
            return std::hash<const void*>()(shapes.trigger) * 31u ^ std::hash<const void*>()(shapes.other);
        }
    };
    // Rebuilt by each record that holds a removed shape's report.
    std::unordered_map<Shapes, Key, ShapesHash> m_LiveKeysByShapes;
};
