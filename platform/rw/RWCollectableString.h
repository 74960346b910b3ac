#pragma once
// A persistent string (class ID 32779): equality, ordering and hash by text, exact case.

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class RWCollectableString : public RWCollectable, public RWCString
{
public:
    RWCollectableString() = default;
    RWCollectableString (const char* s) : RWCString (s) {} // NOLINT
    RWCollectableString (const char* s, std::size_t n) : RWCString (s, n) {}
    RWCollectableString (const RWCString& s) : RWCString (s) {} // NOLINT

    RW_DECLARE_COLLECTABLE
    int compareTo (const RWCollectable* other) const override;
    using RWCString::compareTo;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;
};

// The object frame (written in place / read into this object).
RWvostream& operator<< (RWvostream& stream, const RWCollectableString& s);
RWvistream& operator>> (RWvistream& stream, RWCollectableString& s);
