/*
 * Picks the registry the engine reads: the one installed through an atomic pointer, or else a
 * static EnvRegistry built on first use. It also holds the case-blind name comparison.
 */
#include "registry/RegistryStandIn.h"

#include "registry/EnvRegistry.h"

#include <atomic>
#include <cctype>

namespace
{

std::atomic<RegistryStandIn*>& installedRegistry()
{
    static std::atomic<RegistryStandIn*> installed { nullptr };
    return installed;
}

} // namespace

RegistryStandIn& RegistryStandIn::current()
{
    if (RegistryStandIn* installed = installedRegistry().load())
        return *installed;
    static EnvRegistry systemRegistry;
    return systemRegistry;
}

RegistryStandIn* RegistryStandIn::install (RegistryStandIn* registry)
{
    // Returning the old pointer lets ScopedRegistry put it back, so nested scopes unwind in
    // reverse order.
    return installedRegistry().exchange (registry);
}

bool registryNamesEqual (std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower (static_cast<unsigned char> (a[i])) != std::tolower (static_cast<unsigned char> (b[i])))
            return false;
    return true;
}
