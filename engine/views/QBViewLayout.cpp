/*
 * Keeps appended elements in order, returns them by index (null past the end) and deletes them all
 * when destroyed.
 */
#include "views/QBViewLayout.h"

#include "views/QBViewElement.h"

QBViewLayout::~QBViewLayout()
{
    elements_.clearAndDestroy();
}

void QBViewLayout::appendElement (QBViewElement* element)
{
    elements_.insert (element);
}

const QBViewElement* QBViewLayout::getElement (std::size_t i) const
{
    return i < elements_.entries() ? static_cast<const QBViewElement*> (elements_.at (i)) : nullptr;
}
