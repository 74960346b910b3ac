/*
 * Keeps appended layouts in order, returns them by index (null past the end) and deletes them all
 * when destroyed.
 */
#include "views/QBViewLayouts.h"

#include "views/QBViewLayout.h"

QBViewLayouts::~QBViewLayouts()
{
    layouts_.clearAndDestroy();
}

void QBViewLayouts::appendLayout (QBViewLayout* layout)
{
    layouts_.insert (layout);
}

const QBViewLayout* QBViewLayouts::at (std::size_t i) const
{
    return i < layouts_.entries() ? static_cast<const QBViewLayout*> (layouts_.at (i)) : nullptr;
}
