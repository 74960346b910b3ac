/*
 * Writes and reads a font record field by field in one fixed order. The three style flags are
 * normalized to 0 or 1 on both write and read, so a stored flag other than 1 comes back as 0.
 */
#include "catalogue/QBFont.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

std::int32_t asFlag (std::int32_t stored)
{
    // Only exactly 1 counts as set: 2 or -1 both become 0.
    return stored == 1 ? 1 : 0;
}

} // namespace

QBFont::QBFont() = default;

QBFont::QBFont (const QBFont& other)
    : RWCollectable (other),
      height_ (other.getHeight()),
      width_ (other.getWidth()),
      escapement_ (other.getEscapement()),
      orientation_ (other.getOrientation()),
      weight_ (other.getWeight()),
      italic_ (other.getItalic()),
      underline_ (other.getUnderline()),
      strikeOut_ (other.getStrikeOut()),
      charSet_ (other.getCharSet()),
      outPrecision_ (other.getOutPrecision()),
      clipPrecision_ (other.getClipPrecision()),
      quality_ (other.getQuality()),
      pitchAndFamily_ (other.getPitchAndFamily()),
      faceName_ (other.getFaceName()),
      spareValue_ (other.getSpareValue())
{
}

QBFont::~QBFont() = default;

RW_DEFINE_COLLECTABLE (QBFont, classID)

void QBFont::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << height_ << width_ << escapement_ << orientation_ << weight_;
    // The flags go out normalized, so a field holding 5 is saved as 0 and the stream only ever
    // carries 0 or 1 here.
    stream << static_cast<int> (asFlag (italic_)) << static_cast<int> (asFlag (underline_))
           << static_cast<int> (asFlag (strikeOut_));
    stream << charSet_ << outPrecision_ << clipPrecision_ << quality_ << pitchAndFamily_ << faceName_ << spareValue_;
}

void QBFont::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    // Same order as saveGuts; reordering either side would misread every field after the change.
    stream >> height_ >> width_ >> escapement_ >> orientation_ >> weight_;
    // One int is reused for the three flags, and each flag is normalized as it is taken.
    int flag = 0;
    stream >> flag;
    italic_ = asFlag (flag);
    stream >> flag;
    underline_ = asFlag (flag);
    stream >> flag;
    strikeOut_ = asFlag (flag);
    stream >> charSet_ >> outPrecision_ >> clipPrecision_ >> quality_ >> pitchAndFamily_ >> faceName_ >> spareValue_;
}
