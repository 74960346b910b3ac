#pragma once
// The layouts of one view of the library: built for a pane width and replaced by the next build, so a
// reader keeps no pointer into them past the build it read. Deleting it deletes the layouts, their
// elements and their formats.

#include <cstddef>

#include "rw/RWCollectable.h"
#include "rw/RWOrdered.h"

class QBViewLayout;

class QBViewLayouts : public RWCollectable
{
public:
    QBViewLayouts() = default;
    QBViewLayouts (const QBViewLayouts&) = delete;
    QBViewLayouts& operator= (const QBViewLayouts&) = delete;
    ~QBViewLayouts() override;

    // Appends the layout, which this then owns.
    void appendLayout (QBViewLayout* layout);
    std::size_t entries() const { return layouts_.entries(); }
    // Layout i, or null at or past the end.
    const QBViewLayout* at (std::size_t i) const;

private:
    RWOrdered layouts_; // QBViewLayout, owned
};
