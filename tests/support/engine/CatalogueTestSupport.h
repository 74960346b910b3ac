#pragma once
// Test support: library items of test classes, and catalogues built in code.

#include <memory>

#include "catalogue/QBFactory.h"
#include "support/engine/EngineStreamSupport.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "persist/QBClassRegistration.h"
#include "rhythm/QBRhythmicItem.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWFactory.h"
#include "strokes/QBAnyStroke.h"

namespace cattest
{

// An item that is not a sequence (it stands for a melodic stroke). It may hold one stroke, which follows
// the instrument the catalogue is handed to.
class TestStroke : public QBRhythmicItem
{
public:
    static constexpr RWClassID classID = 9158;

    TestStroke() = default;
    explicit TestStroke (const char* name) { setName (name); }
    TestStroke (const TestStroke& other) : QBRhythmicItem (other), initResult (other.initResult)
    {
        if (other.stroke)
            stroke = std::make_unique<QBAnyStroke> (*other.stroke);
    }

    RWCollectable* newSpecies() const override { return new TestStroke; }
    RWCollectable* copy() const override { return new TestStroke (*this); }
    RWClassID isA() const override { return classID; }
    QBRhythmicItem* clone() const override { return new TestStroke (*this); }
    void resolveAfterLoad() override { ++resolved; }
    bool initAfterLoad() override
    {
        ++initialised;
        return initResult;
    }
    void setInstrument (QBInstrument* i) override
    {
        instrument = i;
        if (stroke)
            stroke->relinkSound (i);
    }

    int resolved = 0;
    int initialised = 0;
    bool initResult = true;
    QBInstrument* instrument = nullptr;
    std::unique_ptr<QBAnyStroke> stroke;
};

// A sequence (it stands for a cycle) with its tempo classes and tags.
class TestCycle : public QBRhythmicSequence
{
public:
    static constexpr RWClassID classID = 9105;

    TestCycle() = default;
    TestCycle (const char* name, unsigned low, unsigned high)
    {
        setName (name);
        tempoClassLow_ = low;
        tempoClassHigh_ = high;
    }
    TestCycle (const TestCycle&) = default;

    RWCollectable* newSpecies() const override { return new TestCycle; }
    RWCollectable* copy() const override { return new TestCycle (*this); }
    RWClassID isA() const override { return classID; }
    QBRhythmicItem* clone() const override { return new TestCycle (*this); }
    void resolveAfterLoad() override {}
    bool isCycle() const override { return true; }
    void addTag (RWCollectableString* symbol) { tags_.insert (symbol); }
};

inline void registerTestItems()
{
    QBRegisterEngineClasses();
    rwAddToFactory (&QBCreateInstance<TestStroke>, TestStroke::classID);
    rwAddToFactory (&QBCreateInstance<TestCycle>, TestCycle::classID);
}

// Puts an item into a folder of a catalogue; the catalogue owns it.
template <class T>
T* place (QBFactory& catalogue, QBFolder* folder, T* item)
{
    item->setFolder (folder);
    folder->getItems().insert (item);
    catalogue.getContainer().getItems().insert (item);
    return item;
}

// A catalogue with one root folder.
struct Library
{
    explicit Library (bool singleRoot, const char* rootName = "Root")
    {
        catalogue.getContainer().setSingleRoot (singleRoot);
        root = catalogue.getContainer().addRootFolder (new QBRootFolder (rootName));
    }

    QBFactory catalogue;
    QBRootFolder* root = nullptr;
};

} // namespace cattest
