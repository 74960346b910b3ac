#include "classes/QBEngineClasses.h"

#include <array>
#include <iterator>

#include "catalogue/QBContainer.h"
#include "catalogue/QBFont.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "components/QBComponentsFile.h"
#include "compositions/QBComposition.h"
#include "fraction/GTFraction.h"
#include "instruments/QBInstrumentAlias.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "loops/QBLoopRange.h"
#include "loops/QBLoopSequence.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"
#include "persist/QBUnownedObjects.h"
#include "notes/QBSwar.h"
#include "playback/QBMIDIPatch.h"
#include "raag/QBRaagProperties.h"
#include "rhythm/QBBar.h"
#include "rhythm/QBJoinedStroke.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicCycle.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWCollectable.h"
#include "rw/RWKitClasses.h"
#include "rw/RWReadTable.h"
#include "sounds/QBEffect.h"
#include "sounds/QBSound.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBHandStrokes.h"
#include "strokes/QBMultiStroke.h"
#include "strokes/QBTunedStroke.h"
#include "strokes/QBUnaudibleStroke.h"
#include "tracks/QBInstrumentTrack.h"
#include "tracks/QBTrack.h"

namespace
{

// Every persistent engine class, in registration order. The order matters where IDs repeat: 302 is
// answered by QBAudioInstrument (row 17), QBGMInstrument (row 18) and QBHVInstrument (row 36), and the
// first of them wins.
//
// A class not built yet keeps its row as a comment. When you add a class, uncomment its row in place:
// never move a row, never register an engine class anywhere else.
const QBClassRow engineClasses[] = {
    { 40, &QBCreateInstance<GTFraction>, "GTFraction" },                      //  1
    { 301, &QBCreateInstance<QBInstrument>, "QBInstrument" },                 //  2
    { 313, &QBCreateInstance<QBComposition>, "QBComposition" },               //  3
    { 312, &QBCreateInstance<QBAnyStroke>, "QBAnyStroke" },                   //  4
    { 111, &QBCreateInstance<QBSequencedItem>, "QBSequencedItem" },           //  5
    { 159, &QBCreateInstance<QBMultiStroke>, "QBMultiStroke" },               //  6
    { 164, &QBCreateInstance<QBRaagProperties>, "QBRaagProperties" },         //  7
    { 315, &QBCreateInstance<QBInstrumentTrack>, "QBInstrumentTrack" },       //  8
    { 105, &QBCreateInstance<QBRhythmicCycle>, "QBRhythmicCycle" },           //  9
    { 310, &QBCreateInstance<QBInstrumentPart>, "QBInstrumentPart" },         // 10
    { 303, &QBCreateInstance<QBRhythmicInstrument>, "QBRhythmicInstrument" }, // 11
    { 304, &QBCreateInstance<QBMelodicInstrument>, "QBMelodicInstrument" },   // 12
    { 158, &QBCreateInstance<QBMelodicStroke>, "QBMelodicStroke" },           // 13
    { 102, &QBCreateInstance<QBJoinedStroke>, "QBJoinedStroke" },             // 14
    { 321, &QBCreateInstance<QBLoopRange>, "QBLoopRange" },                   // 15
    { 317, &QBCreateInstance<QBInstrumentAlias>, "QBInstrumentAlias" },       // 16
    { 302, &QBCreateInstance<QBAudioInstrument>, "QBAudioInstrument" },       // 17  (wins 302)
    { 302, &QBCreateInstance<QBGMInstrument>, "QBGMInstrument" },             // 18  (302 taken: no effect)
    { 318, &QBCreateInstance<QBComponentsFile>, "QBComponentsFile" },         // 19
    { 305, &QBCreateInstance<QBStringsInstrument>, "QBStringsInstrument" },   // 20
    { 306, &QBCreateInstance<QBWindInstrument>, "QBWindInstrument" },         // 21
    { 316, &QBCreateInstance<QBDroneInstrument>, "QBDroneInstrument" },       // 22
    { 311, &QBCreateInstance<QBInstrumentSound>, "QBInstrumentSound" },       // 23
    { 157, &QBCreateInstance<QBSpecificSequence>, "QBSpecificSequence" },     // 24
    { 200, &QBCreateInstance<QBMIDIPatch>, "QBMIDIPatch" },                   // 25
    { 314, &QBCreateInstance<QBTrack>, "QBTrack" },                           // 26
    { 156, &QBCreateInstance<QBLoopSequence>, "QBLoopSequence" },             // 27
    { 320, &QBCreateInstance<QBSequencedPoint>, "QBSequencedPoint" },         // 28
    { 160, &QBCreateInstance<QBSwar>, "QBSwar" },                             // 29
    { 150, &QBCreateInstance<QBContainer>, "QBContainer" },                   // 30
    { 116, &QBCreateInstance<QBSubFolder>, "QBSubFolder" },                   // 31
    { 107, &QBCreateInstance<QBRhythmicPattern>, "QBRhythmicPattern" },       // 32
    { 110, &QBCreateInstance<QBRootFolder>, "QBRootFolder" },                 // 33
    { 117, &QBCreateInstance<QBTali>, "QBTali" },                             // 34
    { 103, &QBCreateInstance<QBKhali>, "QBKhali" },                           // 35
    { 302, &QBCreateInstance<QBHVInstrument>, "QBHVInstrument" },             // 36  (302 taken: no effect)
    { 104, &QBCreateInstance<QBLeftStroke>, "QBLeftStroke" },                 // 37
    { 109, &QBCreateInstance<QBRightStroke>, "QBRightStroke" },               // 38
    { 161, &QBCreateInstance<QBTunedStroke>, "QBTunedStroke" },               // 39
    { 155, &QBCreateInstance<QBUnaudibleStroke>, "QBUnaudibleStroke" },       // 40
    { 114, &QBCreateInstance<QBSound>, "QBSound" },                           // 41
    { 322, &QBCreateInstance<QBEffect>, "QBEffect" },                         // 42
    { 152, &QBCreateInstance<QBFont>, "QBFont" },                             // 43
};

// Holds the registrations for the life of the process.
class EngineClassRegistrar
{
public:
    EngineClassRegistrar()
    {
        // The registry and the nil object come into being here, before the registrar is complete, so
        // they are destroyed after it.
        rwRegisterKitClasses();
        rwNil();
        QBRegisterClassRows (engineClasses, std::size (engineClasses), added_.data());
        // What a set read drops goes to the engine's keeper of unowned objects.
        RWReadTable::setDroppedHandler (&QBUnownedObjects::keepIfUnclaimed);
    }

    ~EngineClassRegistrar()
    {
        RWReadTable::setDroppedHandler (nullptr);
        for (std::size_t i = std::size (engineClasses); i-- > 0;)
            if (added_[i])
                rwRemoveFromFactory (engineClasses[i].id);
        rwUnregisterKitClasses();
    }

    EngineClassRegistrar (const EngineClassRegistrar&) = delete;
    EngineClassRegistrar& operator= (const EngineClassRegistrar&) = delete;

private:
    std::array<bool, std::size (engineClasses)> added_ {}; // the rows this registrar registered (and so removes)
};

} // namespace

void QBRegisterEngineClasses()
{
    static EngineClassRegistrar registrar;
}

const QBClassRow* QBEngineClassList (std::size_t& count)
{
    count = std::size (engineClasses);
    return engineClasses;
}
