#pragma once
// Maps the instrument name the rest of the system knows (a program's instrument name) to the engine
// instrument tried first and a bank name tried second.

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBInstrumentAlias : public RWCollectable
{
public:
    static constexpr RWClassID classID = 317;

    // "Alias", "Instrument", both flags set, bank "Instrument".
    QBInstrumentAlias();
    QBInstrumentAlias (const RWCString& displayName, const RWCString& instrumentName, const RWCString& bankName,
                       bool flag1, bool flag2);
    QBInstrumentAlias (const QBInstrumentAlias& other);
    QBInstrumentAlias& operator= (const QBInstrumentAlias&) = delete;
    ~QBInstrumentAlias() override;

    RW_DECLARE_COLLECTABLE
    // instrumentName, bankName, displayName (in place), flag1, flag2 (ints, set when not 0).
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The display name.
    RWCollectableString getName() const { return displayName_; }
    RWCollectableString getInstrumentName() const { return instrumentName_; }
    RWCollectableString getBankName() const { return bankName_; }
    bool getFlag1() const { return flag1_; }
    bool getFlag2() const { return flag2_; }

private:
    RWCollectableString displayName_ { "Alias" };
    RWCollectableString instrumentName_ { "Instrument" };
    bool flag1_ = true;
    bool flag2_ = true;
    RWCollectableString bankName_ { "Instrument" };
};
