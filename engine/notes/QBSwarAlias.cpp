/*
 * Holds the five names of one semitone or qualifier. They are set once at construction and
 * afterwards only read.
 */
#include "notes/QBSwarAlias.h"

QBSwarAlias::QBSwarAlias (const RWCString& letter, const RWCString& hindustaniName, const RWCString& devanagariSpelling,
                          const RWCString& carnaticName, const RWCString& carnaticCode)
    : letter_ (letter),
      hindustaniName_ (hindustaniName),
      devanagariSpelling_ (devanagariSpelling),
      carnaticName_ (carnaticName),
      carnaticCode_ (carnaticCode)
{
}

QBSwarAlias::~QBSwarAlias() = default;
