/*
 * Stores an alias as three strings and two flags, written and read in one fixed order that differs
 * from the constructor's argument order.
 */
#include "instruments/QBInstrumentAlias.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBInstrumentAlias::QBInstrumentAlias() = default;

QBInstrumentAlias::QBInstrumentAlias (const RWCString& displayName, const RWCString& instrumentName,
                                      const RWCString& bankName, bool flag1, bool flag2)
    : displayName_ (displayName),
      instrumentName_ (instrumentName),
      flag1_ (flag1),
      flag2_ (flag2),
      bankName_ (bankName)
{
}

QBInstrumentAlias::QBInstrumentAlias (const QBInstrumentAlias& other)
    : RWCollectable (other),
      displayName_ (other.displayName_),
      instrumentName_ (other.instrumentName_),
      flag1_ (other.flag1_),
      flag2_ (other.flag2_),
      bankName_ (other.bankName_)
{
}

QBInstrumentAlias::~QBInstrumentAlias() = default;

RW_DEFINE_COLLECTABLE (QBInstrumentAlias, classID)

// The alias's stored form has no base part.
void QBInstrumentAlias::saveGuts (RWvostream& stream) const
{
    // The fields are written as instrumentName, bankName, displayName. restoreGuts reads the same
    // sequence, so reordering either side would shift every field.
    stream << instrumentName_ << bankName_ << displayName_;
    stream << static_cast<int> (flag1_ ? 1 : 0) << static_cast<int> (flag2_ ? 1 : 0);
}

void QBInstrumentAlias::restoreGuts (RWvistream& stream)
{
    stream >> instrumentName_ >> bankName_ >> displayName_;
    int flag1 = 0, flag2 = 0;
    // Any nonzero stored int reads back as true. For example, a stored 2 gives a set flag, which
    // is saved again as 1.
    stream >> flag1 >> flag2;
    flag1_ = flag1 != 0;
    flag2_ = flag2 != 0;
}
