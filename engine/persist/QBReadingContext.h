#pragma once
// Scopes that set the reading context for their lifetime and put the previous value back when they end,
// normally or by an exception, so that a failed read never leaves a catalogue pointer or the clearing
// flag behind. They nest.

class QBFactory;

// QBComponentsMgr::restoringCatalogue := catalogue, while a catalogue's container is being read.
class QBRestoringCatalogueScope
{
public:
    explicit QBRestoringCatalogueScope (QBFactory* catalogue);
    ~QBRestoringCatalogueScope();
    QBRestoringCatalogueScope (const QBRestoringCatalogueScope&) = delete;
    QBRestoringCatalogueScope& operator= (const QBRestoringCatalogueScope&) = delete;

private:
    QBFactory* previous_;
};

// The clearing flag raised, while a catalogue empties itself.
class QBClearingScope
{
public:
    QBClearingScope();
    ~QBClearingScope();
    QBClearingScope (const QBClearingScope&) = delete;
    QBClearingScope& operator= (const QBClearingScope&) = delete;

private:
    bool previous_;
};

// Raised while a catalogue empties itself; elements being deleted then leave the items they refer to
// alone. Raise it only through QBClearingScope. A constant-initialised static, so that it can be used
// during unload whatever the order in which the singletons go.
bool QBIsClearing();

// QBComponentsMgr::instance().restoringCatalogue, where the objects being read find their catalogue.
// Declared here, below the managers, and defined above them (classes/QBManagerLinks.cpp), as
// QBRegisterEngineClasses is: persist/ and the objects read reach the manager's state without including it.
QBFactory*& QBRestoringCatalogueSlot();
