#pragma once
// The drawn elements of one library item, in element order. Deleting it deletes them.

#include <cstddef>

#include "rw/RWCollectable.h"
#include "rw/RWOrdered.h"

class QBViewElement;

class QBViewLayout : public RWCollectable
{
public:
    QBViewLayout() = default;
    QBViewLayout (const QBViewLayout&) = delete;
    QBViewLayout& operator= (const QBViewLayout&) = delete;
    ~QBViewLayout() override;

    // Appends the element, which the layout then owns.
    void appendElement (QBViewElement* element);
    // QBViewElement, owned.
    const RWOrdered& getElements() const { return elements_; }
    std::size_t entries() const { return elements_.entries(); }
    // Element i, or null past the end.
    const QBViewElement* getElement (std::size_t i) const;

private:
    RWOrdered elements_;
};
