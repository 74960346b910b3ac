/*
 * Answers registry calls from the HALVEX_DEMODATA environment variable. openKey succeeds only for
 * the one key, and only while the variable is non-empty, and copies its text under a new handle.
 * queryValue serves that copy as a NUL-terminated string, and closeKey drops it. The mutex guards
 * both the handle counter and the map.
 */
#include "registry/EnvRegistry.h"

#include <cstdlib>
#include <cstring>

std::optional<RegistryKeyHandle> EnvRegistry::openKey (RegistryHive hive, std::string_view path, RegistryView)
{
    // The view argument is unnamed and ignored, so both views answer alike; the path is compared
    // without regard to case.
    if (hive != RegistryHive::localMachine || ! registryNamesEqual (path, keyPath))
        return std::nullopt;
    const char* text = std::getenv (environmentVariable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::lock_guard<std::mutex> guard (lock_);
    const RegistryKeyHandle handle = nextHandle_++;
    open_[handle] = text;
    return handle;
}

RegistryQueryResult EnvRegistry::queryValue (RegistryKeyHandle key, std::string_view name, std::uint8_t* buffer,
                                             std::uint32_t capacity)
{
    std::lock_guard<std::mutex> guard (lock_);
    const auto found = open_.find (key);
    if (found == open_.end() || ! registryNamesEqual (name, valueName))
        return { RegistryQueryStatus::notFound, 0 };
    // Stored as a string value: the text and its terminating NUL.
    const std::string& text = found->second;
    const std::size_t size = text.size() + 1;
    // Example: the text "/data" needs 6 bytes; with capacity 5 the call returns moreData and
    // byteCount 6, and copies nothing.
    if (size > capacity)
        return { RegistryQueryStatus::moreData, static_cast<std::uint32_t> (size) };
    std::memcpy (buffer, text.c_str(), size);
    return { RegistryQueryStatus::ok, static_cast<std::uint32_t> (size) };
}

void EnvRegistry::closeKey (RegistryKeyHandle key)
{
    std::lock_guard<std::mutex> guard (lock_);
    open_.erase (key);
}
