#pragma once
// Registration of persistent classes with the class registry.
//
// QBRegisterEngineClasses registers the kit's collection and string classes and then every engine class,
// from one list in a fixed order (classes/QBEngineClasses.cpp, above every class it lists; it is declared
// here, below them, so that the singletons below the list can ask for it). An ID registered twice keeps
// its first class: three instrument classes answer 302 and reading 302 must create a QBAudioInstrument,
// whatever the link order.
//
// The registrations live in a function-local static that the first call builds; they are removed when it
// is destroyed at unload. So that they outlive everything that still reads or writes engine files while
// the process shuts down:
//  - every engine singleton's accessor calls QBRegisterEngineClasses before it builds its object (and the
//    accessors of the singletons its destructor uses; those calls must never form a cycle);
//  - every top-level read or write of engine objects (component files, "Instruments.dat", compositions)
//    calls it before the stream is touched.
// Safe to call any number of times, from any thread.

#include <cstddef>

#include "rw/RWClassID.h"
#include "rw/RWFactory.h"

void QBRegisterEngineClasses();

// Builds the compositions manager, then the components manager (each registers the classes first), for
// an object whose destructor deletes what they must outlive: call it before building that object. Defined
// above the managers (classes/QBManagerLinks.cpp), so that persist/ includes neither.
void QBBuildEngineManagers();

// One row of a registration list: the class ID and the function that builds a default object.
struct QBClassRow
{
    RWClassID id;
    RWUserCreator create;
    const char* name;
};

// The create function registered for a class.
template <class T>
RWCollectable* QBCreateInstance()
{
    return new T;
}

// Registers rows in order (first registration of an ID wins); returns, in the same order, whether
// each row's registration took effect. Used for the engine's list and by tests.
std::size_t QBRegisterClassRows (const QBClassRow* rows, std::size_t count, bool* added);
