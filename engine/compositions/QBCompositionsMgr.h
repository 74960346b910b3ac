#pragma once
// The process-wide manager through which the plug-in side works with the library: the current item, the
// preview composition, the view layouts, the composition slots saved at unload, the tempo classes, and the
// version tag of the engine file being read.

#include "fraction/GTFraction.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"

class QBCompositionsMgr {
public:
    // Built on first call; destroyed at unload in reverse order of creation, saving its filled
    // composition slots first.
    static QBCompositionsMgr& instance();

    QBCompositionsMgr(const QBCompositionsMgr&) = delete;
    QBCompositionsMgr& operator=(const QBCompositionsMgr&) = delete;

    // The version tag of the engine file being read, or of the last one read (it is not reset after a
    // read); empty before any file has been read. Set by the readers of top-level objects when they
    // read their tag; readers compare it with the version gates (RWCString::compareTo).
    void setFileVersion(const RWCString& tag);
    RWCString getFileVersion() const;

    // 0..6: how many of the six tempo-class thresholds of QBPreferences the tempo (beats per minute)
    // reaches, compared with GTFraction's >=.
    int getTempoClass(const GTFraction& tempo) const;

    // Raised while a catalogue empties itself; elements being deleted then leave the items they refer to
    // alone. Raise it only through QBClearingScope (persist/QBReadingContext.h). Static, so that it can be
    // used during unload whatever the order in which the singletons go.
    static bool isClearing();
    static void setClearing(bool clearing);

    // Other operations go here.

private:
    QBCompositionsMgr() = default;
    virtual ~QBCompositionsMgr();

    // Writes every filled composition slot from 1 on as a composition file.
    void saveCompositionSlots();

    // Fields go here, in their declared order (the clearing flag is the static behind isClearing).
    RWCollectableString fileVersion_;
};
