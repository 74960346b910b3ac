/*
 * An in-memory registry that serves lookups from keys and raw byte values set up in advance.
 * addKey and setValue create keys through keyFor, one std::list per view. openKey maps a fresh
 * handle to a key's address, and queryValue and closeKey reach that key through the handle. So a
 * key must be added before openKey can find it. Every openKey and queryValue call is logged first,
 * whatever its outcome.
 */
#include "support/FakeRegistry.h"

#include <algorithm>
#include <cstring>

FakeRegistry::Key* FakeRegistry::findKey (RegistryView view, std::string_view path)
{
    // operator[] gives an unused view an empty list, so a lookup there just yields nullptr. Paths
    // match by registryNamesEqual, not by ==.
    auto& keys = views_[view];
    const auto found =
        std::find_if (keys.begin(), keys.end(), [&] (const Key& key) { return registryNamesEqual (key.path, path); });
    return found == keys.end() ? nullptr : &*found;
}

FakeRegistry::Key& FakeRegistry::keyFor (RegistryView view, const std::string& path)
{
    if (Key* key = findKey (view, path))
        return *key;
    // push_back on a std::list moves no earlier Key, so the pointers held in open_ stay valid.
    views_[view].push_back (Key { path, {} });
    return views_[view].back();
}

void FakeRegistry::addKey (RegistryView view, const std::string& path)
{
    keyFor (view, path);
}

void FakeRegistry::setValue (RegistryView view, const std::string& path, const std::string& name,
                             const std::string& bytes)
{
    keyFor (view, path).values[name] = bytes;
}

std::optional<RegistryKeyHandle> FakeRegistry::openKey (RegistryHive hive, std::string_view path, RegistryView view)
{
    openAttempts_.push_back (view);
    if (hive != RegistryHive::localMachine)
        return std::nullopt;
    const Key* key = findKey (view, path);
    if (key == nullptr)
        return std::nullopt;
    // Handles count up from 1 and are never reused, even after closeKey.
    const RegistryKeyHandle handle = nextHandle_++;
    open_[handle] = key;
    return handle;
}

RegistryQueryResult FakeRegistry::queryValue (RegistryKeyHandle handle, std::string_view name, std::uint8_t* buffer,
                                              std::uint32_t capacity)
{
    // The capacity is logged before the handle is checked, so queries on unknown handles appear
    // too.
    queryCapacities_.push_back (capacity);
    const auto open = open_.find (handle);
    if (open == open_.end())
        return { RegistryQueryStatus::notFound, 0 };
    const auto& values = open->second->values;
    const auto value = std::find_if (values.begin(), values.end(),
                                     [&] (const auto& entry) { return registryNamesEqual (entry.first, name); });
    if (value == values.end())
        return { RegistryQueryStatus::notFound, 0 };
    const std::string& bytes = value->second;
    const auto size = static_cast<std::uint32_t> (bytes.size());
    // A 10-byte value with capacity 8 answers moreData with size 10 and copies nothing. The buffer
    // changes only when dirty.
    if (size > capacity)
    {
        if (dirtyBuffer_)
            std::memset (buffer, 'Z', capacity);
        return { RegistryQueryStatus::moreData, size };
    }
    std::memcpy (buffer, bytes.data(), size);
    // With capacity 8 and a 5-byte value, the last 3 bytes become 'Z'.
    if (dirtyBuffer_)
        std::memset (buffer + size, 'Z', capacity - size);
    return { RegistryQueryStatus::ok, size };
}

void FakeRegistry::closeKey (RegistryKeyHandle handle)
{
    // erase returns 0 for a handle that is not open, a second close included.
    if (open_.erase (handle) == 0)
        ++badCloses_;
}
