#pragma once
// A registry held in memory, for tests: keys per view, values as raw bytes, and a record of the calls.

#include "registry/RegistryStandIn.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class FakeRegistry : public RegistryStandIn
{
public:
    // A key with no values (the key opens, every query answers notFound).
    void addKey (RegistryView view, const std::string& path);

    // A value of raw bytes (NULs allowed, no terminator added); creates the key when needed.
    void setValue (RegistryView view, const std::string& path, const std::string& name, const std::string& bytes);

    // When set, a query fills the part of the caller's buffer after the value's bytes with 'Z' (never a NUL),
    // so a reader that looks past the returned byte count picks up garbage or runs off the buffer.
    void setDirtyBuffer (bool dirty) { dirtyBuffer_ = dirty; }

    std::optional<RegistryKeyHandle> openKey (RegistryHive hive, std::string_view path, RegistryView view) override;
    RegistryQueryResult queryValue (RegistryKeyHandle key, std::string_view name, std::uint8_t* buffer,
                                    std::uint32_t capacity) override;
    void closeKey (RegistryKeyHandle key) override;

    // The view of every openKey call, in call order, whether or not the key opened.
    const std::vector<RegistryView>& openAttempts() const { return openAttempts_; }
    // The buffer capacity of every queryValue call, in call order.
    const std::vector<std::uint32_t>& queryCapacities() const { return queryCapacities_; }
    // Keys opened and not closed yet.
    std::size_t openKeyCount() const { return open_.size(); }
    // closeKey calls for handles that were not open.
    int badCloses() const { return badCloses_; }

private:
    struct Key
    {
        std::string path;
        std::map<std::string, std::string> values;
    };
    Key* findKey (RegistryView view, std::string_view path);
    Key& keyFor (RegistryView view, const std::string& path);

    std::map<RegistryView, std::list<Key>> views_; // a list keeps open keys in place
    std::map<RegistryKeyHandle, const Key*> open_;
    RegistryKeyHandle nextHandle_ = 1;
    bool dirtyBuffer_ = false;
    std::vector<RegistryView> openAttempts_;
    std::vector<std::uint32_t> queryCapacities_;
    int badCloses_ = 0;
};
