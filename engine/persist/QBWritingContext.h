#pragma once
// The writing context: the version tag of the engine file being written, for the writers whose stored
// form depends on it. Empty while no writer of a top-level object has set it.
//
// Set it only through QBWritingVersionScope, so that a failed write never leaves it behind. Scopes nest.

#include "rw/RWCString.h"

// The version tag of the file being written, or "".
RWCString QBWritingVersion();

class QBWritingVersionScope
{
public:
    explicit QBWritingVersionScope (const RWCString& tag);
    ~QBWritingVersionScope();
    QBWritingVersionScope (const QBWritingVersionScope&) = delete;
    QBWritingVersionScope& operator= (const QBWritingVersionScope&) = delete;

private:
    RWCString previous_;
};
