#pragma once
// The process-wide table of notes: the canonical QBSwar objects and their names.

class QBSwarManager {
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBSwarManager& instance();

    QBSwarManager(const QBSwarManager&) = delete;
    QBSwarManager& operator=(const QBSwarManager&) = delete;

    // Operations on the note tables go here.

private:
    QBSwarManager() = default;
    virtual ~QBSwarManager();

    // Fields go here, in their declared order.
};
