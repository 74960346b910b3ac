#include "rhythm/QBRhythmicCycle.h"

#include <unordered_set>
#include <vector>

#include "persist/QBOwnedMembers.h"
#include "rhythm/QBBar.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// The markers of a stored set. Two markers at one position are one member: the set keeps the first, and
// the second, which nothing else takes, is kept aside to be deleted.
class BarSet : public RWSet
{
public:
    std::vector<RWCollectable*> dropped;

protected:
    void restoreMember (RWCollectable* member) override
    {
        if (insert (member) != member && member != nullptr)
            dropped.push_back (member);
    }
};

} // namespace

QBRhythmicCycle::QBRhythmicCycle (const QBRhythmicCycle& other)
    : QBRhythmicSequence (other),
      startBeat_ (other.startBeat_)
{
    for (RWCollectable* member : other.bars_)
        bars_.insert (static_cast<const QBBar*> (member)->clone());
}

QBRhythmicCycle::~QBRhythmicCycle()
{
    bars_.clearAndDestroy();
}

RW_DEFINE_COLLECTABLE (QBRhythmicCycle, classID)

void QBRhythmicCycle::saveGuts (RWvostream& stream) const
{
    QBRhythmicSequence::saveGuts (stream);
    stream << bars_ << startBeat_;
}

void QBRhythmicCycle::restoreGuts (RWvistream& stream)
{
    bars_.clearAndDestroy();
    QBRhythmicSequence::restoreGuts (stream);
    BarSet bars;
    try
    {
        QBReadOwnedMembers<QBBar> (stream, bars);
    }
    catch (...)
    {
        // The markers adopted before the read failed are this cycle's, and not kept yet.
        bars.clearAndDestroy();
        throw;
    }
    for (RWCollectable* member : bars)
        bars_.insert (member);
    bars.clear();
    // A marker at a position held already must be one that this read made and nothing else owns: the
    // cycle then deletes it.
    std::unordered_set<RWCollectable*> deleted;
    for (RWCollectable* duplicate : bars.dropped)
    {
        if (! deleted.insert (duplicate).second)
            continue;
        rwCheckedCast<QBBar> (duplicate);
        rwAdopt (duplicate);
        delete duplicate;
    }
    stream >> startBeat_;
}

int QBRhythmicCycle::getKindCode() const
{
    return getNumber() != 0 ? 7 : 4;
}

QBRhythmicItem* QBRhythmicCycle::clone() const
{
    return new QBRhythmicCycle (*this);
}

bool QBRhythmicCycle::isCycle() const
{
    return true;
}

bool QBRhythmicCycle::addBar (QBBar* bar)
{
    if (bars_.insert (bar) != bar)
    {
        delete bar;
        return false;
    }
    return true;
}
