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

// The clearing flag of QBCompositionsMgr raised, while a catalogue empties itself.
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
