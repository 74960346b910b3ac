#pragma once
// The markers of a cycle: a tali (clap) or a khali (wave) at a beat position. A cycle keeps them in a set
// whose equality is the position, so there is one marker per position.

#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCString.h"
#include "rw/RWDefineCollectable.h"

class QBBar : public RWCollectable
{
public:
    QBBar() = default;
    explicit QBBar (const GTFraction& position) : position_ (position) {}
    QBBar (const QBBar&) = default;
    QBBar& operator= (const QBBar&) = delete;

    // By position: 0 when equal, else the sign of the difference. Another marker only.
    int compareTo (const RWCollectable* other) const override;
    // The integer part of the position.
    unsigned hash() const override;
    // Equal numerator and denominator.
    bool isEqual (const RWCollectable* other) const override;

    // The position in place. The position read is reduced, so that 6/2 and 3/1 are one position.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    virtual RWCString getName() const = 0;
    virtual bool isKhali() const = 0;
    virtual QBBar* clone() const = 0;

    GTFraction getPosition() const { return position_; }

private:
    GTFraction position_;
};

class QBTali : public QBBar
{
public:
    static constexpr RWClassID classID = 117;

    using QBBar::QBBar;
    QBTali (const QBTali&) = default;

    RW_DECLARE_COLLECTABLE
    RWCString getName() const override; // "Tali"
    bool isKhali() const override;      // false
    QBBar* clone() const override;
};

class QBKhali : public QBBar
{
public:
    static constexpr RWClassID classID = 103;

    using QBBar::QBBar;
    QBKhali (const QBKhali&) = default;

    RW_DECLARE_COLLECTABLE
    RWCString getName() const override; // "Khali"
    bool isKhali() const override;      // true
    QBBar* clone() const override;
};
