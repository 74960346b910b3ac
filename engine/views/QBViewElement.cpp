/*
 * Copies one sequence element into a drawn element: its name at construction, and its bol-view
 * format, which formats_ owns and the destructor deletes.
 */
#include "views/QBViewElement.h"

#include <memory>

#include "rhythm/QBRhythmicSequence.h"
#include "views/QBViewElementBVFormat.h"

QBViewElement::QBViewElement (const QBRhythmicSequence& sequence, std::size_t index, const GTFraction& position)
    : name_ (sequence.getElementName (static_cast<unsigned> (index)))
{
    auto bolView = std::make_unique<QBViewElementBVFormat> (sequence, index, position);
    formats_.insert (bolView.get());
    // The unique_ptr gives up ownership only after insert has returned, so an insert that throws
    // still leaves the format deleted.
    bolView.release();
}

QBViewElement::~QBViewElement()
{
    formats_.clearAndDestroy();
}

void QBViewElement::setLabel (const RWCString& text)
{
    static_cast<RWCString&> (label_) = text;
}

const QBViewElementFormat* QBViewElement::getFormat (std::size_t i) const
{
    return i < formats_.entries() ? static_cast<const QBViewElementFormat*> (formats_.at (i)) : nullptr;
}
