#pragma once
// A stored font description. It occurs only in catalogue data of the legacy layout, whose container holds
// four of them; the reader reads and drops them.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBFont : public RWCollectable
{
public:
    static constexpr RWClassID classID = 152;

    QBFont();
    // Every field, read through the source's getters.
    QBFont (const QBFont& other);
    QBFont& operator= (const QBFont&) = delete;
    ~QBFont() override;

    RW_DECLARE_COLLECTABLE
    // height, width, escapement, orientation, weight (frames); italic, underline, strikeOut (ints, 1 when
    // the flag is 1, else 0); charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName,
    // spareValue (frames). A flag reads as 1 only when the int is exactly 1.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    RWCollectableInt getHeight() const { return height_; }
    RWCollectableInt getWidth() const { return width_; }
    RWCollectableInt getEscapement() const { return escapement_; }
    RWCollectableInt getOrientation() const { return orientation_; }
    RWCollectableInt getWeight() const { return weight_; }
    std::int32_t getItalic() const { return italic_; }
    std::int32_t getUnderline() const { return underline_; }
    std::int32_t getStrikeOut() const { return strikeOut_; }
    RWCollectableInt getCharSet() const { return charSet_; }
    RWCollectableInt getOutPrecision() const { return outPrecision_; }
    RWCollectableInt getClipPrecision() const { return clipPrecision_; }
    RWCollectableInt getQuality() const { return quality_; }
    RWCollectableInt getPitchAndFamily() const { return pitchAndFamily_; }
    RWCollectableString getFaceName() const { return faceName_; }
    RWCollectableInt getSpareValue() const { return spareValue_; }

private:
    RWCollectableInt height_ { -11 };
    RWCollectableInt width_ { 0 };
    RWCollectableInt escapement_ { 0 };
    RWCollectableInt orientation_ { 0 };
    RWCollectableInt weight_ { 400 };
    std::int32_t italic_ = 0;
    std::int32_t underline_ = 0;
    std::int32_t strikeOut_ = 0;
    RWCollectableInt charSet_ { 0 };
    RWCollectableInt outPrecision_ { 1 };
    RWCollectableInt clipPrecision_ { 2 };
    RWCollectableInt quality_ { 1 };
    RWCollectableInt pitchAndFamily_ { 34 };
    RWCollectableString faceName_ { "Arial" };
    RWCollectableInt spareValue_ { 0 };
};
