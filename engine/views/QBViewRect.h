#pragma once
// A rectangle of the sequence pane in pixels: x grows to the right, y downwards.

#include <cstdint>

class QBViewRect
{
public:
    // All four 0.
    QBViewRect() = default;
    // Note the order: x-start, y-top, x-end, y-bottom.
    QBViewRect (std::int32_t xStart, std::int32_t yTop, std::int32_t xEnd, std::int32_t yBottom)
        : xStart_ (xStart),
          xEnd_ (xEnd),
          yTop_ (yTop),
          yBottom_ (yBottom)
    {
    }

    std::int32_t getXStart() const { return xStart_; }
    std::int32_t getXEnd() const { return xEnd_; }
    std::int32_t getYTop() const { return yTop_; }
    std::int32_t getYBottom() const { return yBottom_; }

private:
    std::int32_t xStart_ = 0;
    std::int32_t xEnd_ = 0;
    std::int32_t yTop_ = 0;
    std::int32_t yBottom_ = 0;
};
