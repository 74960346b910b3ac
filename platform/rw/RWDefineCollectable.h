#pragma once
// The three members every persistent class declares and defines alike: newSpecies (a default object of the
// class), copy (a copy of this one) and isA (the class ID written to a stream). In the class's body:
//
//     RW_DECLARE_COLLECTABLE
//
// and in its .cpp file:
//
//     RW_DEFINE_COLLECTABLE(QBSound, classID)
//
// A class whose copy or newSpecies does more (a deep copy, a class that cannot be copied) writes them out.

#include "rw/RWClassID.h"
#include "rw/RWCollectable.h"

#define RW_DECLARE_COLLECTABLE                  \
    RWCollectable* newSpecies() const override; \
    RWCollectable* copy() const override;       \
    RWClassID isA() const override;

#define RW_DEFINE_COLLECTABLE(Class, id)     \
    RWCollectable* Class::newSpecies() const \
    {                                        \
        return new Class;                    \
    }                                        \
    RWCollectable* Class::copy() const       \
    {                                        \
        return new Class (*this);            \
    }                                        \
    RWClassID Class::isA() const             \
    {                                        \
        return id;                           \
    }
