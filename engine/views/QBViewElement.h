#pragma once
// One element of a library item as the sequence pane draws it: its cells in each view, its name (the
// cell's caption) and its label (the cell's second text). Copies only: nothing refers back to the item.

#include <cstddef>

#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWOrdered.h"

class QBRhythmicSequence;
class QBViewElementFormat;

class QBViewElement : public RWCollectable
{
public:
    // Element `index` of `sequence`, starting at `position` (the sum of the shares of the elements before
    // it): its name, no label, and as format 0 its bol view.
    QBViewElement (const QBRhythmicSequence& sequence, std::size_t index, const GTFraction& position);
    QBViewElement (const QBViewElement&) = delete;
    QBViewElement& operator= (const QBViewElement&) = delete;
    // Deletes the formats.
    ~QBViewElement() override;

    void setLabel (const RWCString& text);

    // QBViewElementFormat, owned; entry 0 the bol view.
    const RWOrdered& getFormats() const { return formats_; }
    // Format i, or null past the end.
    const QBViewElementFormat* getFormat (std::size_t i) const;
    RWCString getName() const { return name_; }
    RWCString getLabel() const { return label_; }

private:
    RWOrdered formats_;
    RWCollectableString name_;
    RWCollectableString label_;
};
