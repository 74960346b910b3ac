#pragma once
// The cells of one element of a library item in one view: rectangles in the order they were added.

#include <cstddef>
#include <vector>

#include "rw/RWCollectable.h"
#include "views/QBViewRect.h"

class QBViewElementFormat : public RWCollectable
{
public:
    QBViewElementFormat() = default;
    QBViewElementFormat (const QBViewElementFormat&) = delete;
    QBViewElementFormat& operator= (const QBViewElementFormat&) = delete;

    void addRect (const QBViewRect& rect) { rects_.push_back (rect); }
    std::size_t entries() const { return rects_.size(); }
    const std::vector<QBViewRect>& getRects() const { return rects_; }

private:
    std::vector<QBViewRect> rects_;
};
