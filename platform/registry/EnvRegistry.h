#pragma once
// The system backing of the registry on Linux.
//
// It holds a single key, HKEY_LOCAL_MACHINE\SOFTWARE\Halvex, present in both views while the environment
// variable HALVEX_DEMODATA is set to a non-empty text, and its single value "DemoData", the variable's text.

#include "registry/RegistryStandIn.h"

#include <map>
#include <mutex>
#include <string>

class EnvRegistry : public RegistryStandIn
{
public:
    static constexpr const char* environmentVariable = "HALVEX_DEMODATA";
    static constexpr const char* keyPath = "SOFTWARE\\Halvex";
    static constexpr const char* valueName = "DemoData";

    std::optional<RegistryKeyHandle> openKey (RegistryHive hive, std::string_view path, RegistryView view) override;
    RegistryQueryResult queryValue (RegistryKeyHandle key, std::string_view name, std::uint8_t* buffer,
                                    std::uint32_t capacity) override;
    void closeKey (RegistryKeyHandle key) override;

private:
    std::mutex lock_;
    RegistryKeyHandle nextHandle_ = 1;
    std::map<RegistryKeyHandle, std::string> open_; // handle -> the value as it was when the key was opened
};
