#pragma once
// The names of one semitone (or of a komal/tivra qualifier) in the notations the engine
// shows. Never stored.

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"

class QBSwarAlias : public RWCollectable
{
public:
    // letter, Hindustani name, Devanagari spelling (the 8-bit codes of a Devanagari
    // notation font), Carnatic name, Carnatic code.
    QBSwarAlias (const RWCString& letter, const RWCString& hindustaniName, const RWCString& devanagariSpelling,
                 const RWCString& carnaticName, const RWCString& carnaticCode);
    ~QBSwarAlias() override;

    RWCString getHindustaniName() const { return hindustaniName_; }
    RWCString getDevanagariSpelling() const { return devanagariSpelling_; }
    RWCString getCarnaticName() const { return carnaticName_; }
    RWCString getCarnaticCode() const { return carnaticCode_; }

private:
    RWCString letter_;
    RWCString hindustaniName_;
    RWCString devanagariSpelling_;
    RWCString carnaticName_;
    RWCString carnaticCode_;
};
