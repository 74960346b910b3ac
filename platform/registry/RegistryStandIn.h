#pragma once
// The few registry calls the engine makes, behind a small interface.
//
// The engine reads one value: "DemoData" of HKEY_LOCAL_MACHINE\SOFTWARE\Halvex, first in the 32-bit view
// and in the default view only when the key is missing there. On Linux the system backing
// (EnvRegistry) answers that value from the environment; tests install a FakeRegistry.

#include <cstdint>
#include <optional>
#include <string_view>

enum class RegistryHive
{
    localMachine
};

// KEY_WOW64_32KEY versus no view flag.
enum class RegistryView
{
    view32,
    defaultView
};

using RegistryKeyHandle = std::uint32_t;

enum class RegistryQueryStatus
{
    ok,       // the value's bytes were copied; byteCount says how many
    notFound, // the key holds no value of that name
    moreData  // the value does not fit the buffer; byteCount says how large it is; the buffer holds nothing usable
};

struct RegistryQueryResult
{
    RegistryQueryStatus status = RegistryQueryStatus::notFound;
    std::uint32_t byteCount = 0;
};

class RegistryStandIn
{
public:
    virtual ~RegistryStandIn() = default;

    // Opens a key for reading values; no value when the key does not exist in that view.
    virtual std::optional<RegistryKeyHandle> openKey (RegistryHive hive, std::string_view path, RegistryView view) = 0;

    // Copies the raw bytes of a value (its type is not looked at) into buffer, which holds capacity bytes.
    // The data need not end in a NUL: only the first byteCount bytes of the buffer belong to the value.
    virtual RegistryQueryResult queryValue (RegistryKeyHandle key, std::string_view valueName, std::uint8_t* buffer,
                                            std::uint32_t capacity) = 0;

    virtual void closeKey (RegistryKeyHandle key) = 0;

    // The registry the engine reads: the installed one, else the system backing.
    static RegistryStandIn& current();

    // Installs a registry in place of the system backing (nullptr goes back to it); returns the one before.
    static RegistryStandIn* install (RegistryStandIn* registry);
};

// Installs a registry for the lifetime of the object, then restores the previous one.
class ScopedRegistry
{
public:
    explicit ScopedRegistry (RegistryStandIn& registry) : previous_ (RegistryStandIn::install (&registry)) {}
    ~ScopedRegistry() { RegistryStandIn::install (previous_); }
    ScopedRegistry (const ScopedRegistry&) = delete;
    ScopedRegistry& operator= (const ScopedRegistry&) = delete;

private:
    RegistryStandIn* previous_;
};

// Registry key paths and value names compare without regard to case, as the Windows registry does.
bool registryNamesEqual (std::string_view a, std::string_view b);
