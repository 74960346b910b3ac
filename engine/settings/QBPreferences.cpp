#include "settings/QBPreferences.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "log/ZYLog.h"
#include "paths/NativePath.h"
#include "persist/QBClassRegistration.h"
#include "registry/RegistryStandIn.h"

namespace
{

constexpr const char* registryKeyPath = "SOFTWARE\\Halvex";
constexpr const char* registryValueName = "DemoData";

// The text of the data-root value of an open key, or nothing when the value is missing or too long.
// Only the bytes the registry reports belong to the value: it need not end in a NUL or be a string at
// all, and the text ends at its first NUL.
std::optional<RWCString> readDataRootValue (RegistryStandIn& registry, RegistryKeyHandle key)
{
    std::uint8_t buffer[QBPreferences::registryBufferSize];
    const RegistryQueryResult result = registry.queryValue (key, registryValueName, buffer, sizeof buffer);
    switch (result.status)
    {
        case RegistryQueryStatus::ok:
        {
            const std::size_t count = std::min<std::size_t> (result.byteCount, sizeof buffer);
            const auto* text = reinterpret_cast<const char*> (buffer);
            const void* nul = std::memchr (text, '\0', count);
            return RWCString (text, nul ? static_cast<std::size_t> (static_cast<const char*> (nul) - text) : count);
        }
        case RegistryQueryStatus::moreData:
            zyLog ("settings", "the registry value " + std::string (registryValueName) + " holds "
                                   + std::to_string (result.byteCount) + " bytes, more than "
                                   + std::to_string (QBPreferences::registryBufferSize)
                                   + "; it is ignored and the data root stays " + QBPreferences::defaultDataRoot);
            return std::nullopt;
        case RegistryQueryStatus::notFound:
            break;
    }
    return std::nullopt;
}

} // namespace

QBPreferences& QBPreferences::instance()
{
    QBRegisterEngineClasses();
    static QBPreferences preferences;
    return preferences;
}

QBPreferences::QBPreferences()
    : basesFolder_ (RWCString (defaultDataRoot) + "Bases"),
      songsFolder_ (RWCString (defaultDataRoot) + "Songs")
{
}

void QBPreferences::initDataFolders()
{
    RWCString root = defaultDataRoot;
    RegistryStandIn& registry = RegistryStandIn::current();

    // The 32-bit view first; the default view only when the key is missing there (a key without the
    // value leaves the default root).
    std::optional<RegistryKeyHandle> key =
        registry.openKey (RegistryHive::localMachine, registryKeyPath, RegistryView::view32);
    if (! key)
        key = registry.openKey (RegistryHive::localMachine, registryKeyPath, RegistryView::defaultView);
    if (key)
    {
        if (std::optional<RWCString> value = readDataRootValue (registry, *key))
            root = *value + "\\";
        registry.closeKey (*key);
    }

    dataRoot_ = root;
    basesFolder_ = root + "Bases";
    songsFolder_ = root + "Songs";
}

int QBPreferences::getTempoClass (const GTFraction& tempo) const
{
    if (tempo >= getTempoClass6Threshold())
        return 6;
    if (tempo >= getTempoClass5Threshold())
        return 5;
    if (tempo >= getTempoClass4Threshold())
        return 4;
    if (tempo >= getTempoClass3Threshold())
        return 3;
    if (tempo >= getTempoClass2Threshold())
        return 2;
    if (tempo >= getTempoClass1Threshold())
        return 1;
    return 0;
}

RWCString QBPreferences::getBinariesFolder() const
{
    return basesFolder_ + "/" + "Binaries";
}

RWCString QBPreferences::getTempFolder() const
{
    return songsFolder_ + "\\" + "temp";
}

bool QBPreferences::dataRootExists() const
{
    const std::string folder = toNativePath (dataRoot_.str());
    std::error_code error;
    return ! folder.empty() && std::filesystem::is_directory (folder, error);
}
