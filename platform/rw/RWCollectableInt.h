/*
 * Declares the int wrapper: a default object holds 0, the explicit constructor takes a 32-bit
 * value, and the registry macro adds the create, copy and class-ID members next to the comparison
 * and stream overrides.
 */
#pragma once
// A persistent int (class ID 32778): equality, ordering and hash by value.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class RWCollectableInt : public RWCollectable
{
public:
    RWCollectableInt() = default;
    explicit RWCollectableInt (std::int32_t v) : value_ (v) {}

    std::int32_t value() const { return value_; }
    void value (std::int32_t v) { value_ = v; }

    RW_DECLARE_COLLECTABLE
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

private:
    std::int32_t value_ = 0;
};
