#pragma once
// The process-wide register of the instruments read from component files, the cache of files read and
// the built-in instrument aliases; also the catalogue being restored while a component file is read.

class QBFactory;

class QBComponentsMgr {
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBComponentsMgr& instance();

    QBComponentsMgr(const QBComponentsMgr&) = delete;
    QBComponentsMgr& operator=(const QBComponentsMgr&) = delete;

    // Operations on instruments, component files and aliases go here.

    // The catalogue whose container is being read, else null; not owned. Set it only through
    // QBRestoringCatalogueScope (persist/QBReadingContext.h), so that a failed read never leaves it set.
    QBFactory* restoringCatalogue = nullptr;

private:
    QBComponentsMgr() = default;
    virtual ~QBComponentsMgr();

    // Fields go here, in their declared order.
};
