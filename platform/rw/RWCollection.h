#pragma once
// Common base of the kit's collections. A collection holds pointers: clear() drops them,
// clearAndDestroy() deletes each distinct member once, and the destructor deletes none.
// Stored form: the member count as an unsigned line, then each member's object frame.

#include <cstddef>
#include <vector>

#include "rw/RWCollectable.h"

class RWCollection : public RWCollectable
{
public:
    virtual std::size_t entries() const = 0;
    bool isEmpty() const { return entries() == 0; }
    virtual void clear() = 0;
    virtual void clearAndDestroy();

    void saveGuts (RWvostream& stream) const override;
    // Empties the collection (deleting nothing), then reads the count and that many
    // frames, inserting each.
    void restoreGuts (RWvistream& stream) override;

protected:
    // The members in stored order (nulls included where the collection keeps them).
    virtual std::vector<RWCollectable*> members() const = 0;
    // Inserts a member read from a stream.
    virtual void restoreMember (RWCollectable* member) = 0;
    // Before the members are restored: room for about n of them (a hint; at most what a file of
    // any size could hold in little memory is taken).
    virtual void reserveMembers (std::size_t) {}
};
