#include "rhythm/QBRhythmicSequence.h"

// Rendering a sequence into an instrument track is not built yet: a sequence renders nothing.
GTFraction QBRhythmicSequence::render(QBInstrumentTrack*, const GTFraction&, const GTFraction&) {
    return GTFraction();
}
