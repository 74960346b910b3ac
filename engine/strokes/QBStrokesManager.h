#pragma once
// The process-wide register of legacy strokes and their sounds.

class QBStrokesManager {
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBStrokesManager& instance();

    QBStrokesManager(const QBStrokesManager&) = delete;
    QBStrokesManager& operator=(const QBStrokesManager&) = delete;

    // Operations on the stroke register go here.

private:
    QBStrokesManager() = default;
    virtual ~QBStrokesManager();

    // Fields go here, in their declared order.
};
