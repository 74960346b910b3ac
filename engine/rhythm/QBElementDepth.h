#pragma once
// Items nest: an element of a sequence plays an element of another item, which may itself be a sequence.
// A damaged library can make such a chain lead back to where it started. Every walk down the chain (the
// element queries, rendering) holds a QBElementDepth while it is one level down, and answers nothing when
// the chain is deeper than maxDepth.

class QBElementDepth
{
public:
    static constexpr int maxDepth = 32;

    QBElementDepth() { ++depth_; }
    ~QBElementDepth() { --depth_; }
    QBElementDepth (const QBElementDepth&) = delete;
    QBElementDepth& operator= (const QBElementDepth&) = delete;

    // True when this level is below the deepest one allowed.
    bool tooDeep() const { return depth_ > maxDepth; }

private:
    static thread_local int depth_;
};
