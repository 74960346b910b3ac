/*
 * Registers the rows in order, records whether each one took, and counts those that did.
 */
#include "persist/QBClassRegistration.h"

std::size_t QBRegisterClassRows (const QBClassRow* rows, std::size_t count, bool* added)
{
    std::size_t registered = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const bool took = rwAddToFactory (rows[i].create, rows[i].id);
        // added may be null when only the count is wanted.
        if (added)
            added[i] = took;
        registered += took ? 1 : 0;
    }
    return registered;
}
