#pragma once
// Registers the kit's own persistent classes (nil, association, int, string, bag,
// dictionary, ordered, set) with the class registry. Safe to call more than once and
// from any thread; an ID that is already registered keeps its first registration.
void rwRegisterKitClasses();
// Removes the kit's registrations again (at unload, after everything that saves).
void rwUnregisterKitClasses();
