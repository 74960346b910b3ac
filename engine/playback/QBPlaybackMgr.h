#pragma once
// The process-wide sound registry: the sound sets (patches) the sampler can play, the user patches of
// "Instruments.dat" in the data root, and the syllable key tables.

class QBPlaybackMgr {
public:
    // Built on first call; destroyed at unload in reverse order of creation, writing "Instruments.dat"
    // back first.
    static QBPlaybackMgr& instance();

    QBPlaybackMgr(const QBPlaybackMgr&) = delete;
    QBPlaybackMgr& operator=(const QBPlaybackMgr&) = delete;

    // Operations on the sound registry go here.

private:
    QBPlaybackMgr() = default;
    virtual ~QBPlaybackMgr();

    // Writes the user patches to "Instruments.dat" in the data root.
    void saveUserPatches();

    // Fields go here, in their declared order.
};
