#include "catalogue/QBCatalogueIdentity.h"

#include <atomic>
#include <cstdint>
#include <charconv>
#include <system_error>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "catalogue/QBFolder.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectable.h"

namespace
{

// The objects that list texts have named, by identity. Made when a list text first names an object, and
// destroyed when the library unloads. The catalogues may go after it (they go with the components
// manager): their folders and items then find no register, and have nothing to leave, since no list text
// can name them any more.
class Register
{
public:
    // The register, made when there is none yet; null once it is gone.
    static Register* make()
    {
        if (gone.load())
            return nullptr;
        static Register instance;
        return &instance;
    }
    // The register when there is one, without making it.
    static Register* find() { return live.load(); }

    Register (const Register&) = delete;
    Register& operator= (const Register&) = delete;

    std::mutex lock;
    std::unordered_map<std::uintptr_t, const RWCollectable*> objects;

private:
    Register() { live.store (this); }
    ~Register()
    {
        live.store (nullptr);
        gone.store (true);
    }

    // Constant-initialised and never destroyed, so that they can be asked at any time of the unload.
    static constinit inline std::atomic<Register*> live { nullptr };
    static constinit inline std::atomic<bool> gone { false };
};

std::uintptr_t addressOf (const RWCollectable* object)
{
    return reinterpret_cast<std::uintptr_t> (object);
}

// The number the hexadecimal text spells, or false for an empty, overlong or non-hexadecimal text.
bool parseHex (const RWCString& text, std::uintptr_t& value)
{
    if (text.isNull() || text.length() > 2 * sizeof (std::uintptr_t))
        return false;
    const char* first = text.data();
    const char* last = first + text.length();
    const auto [end, error] = std::from_chars (first, last, value, 16);
    return error == std::errc() && end == last;
}

} // namespace

RWCString QBCatalogueIdentity::identityOf (const RWCollectable* object)
{
    char text[2 * sizeof (std::uintptr_t) + 1];
    std::snprintf (text, sizeof text, "%llx", static_cast<unsigned long long> (addressOf (object)));
    return RWCString (text);
}

void QBCatalogueIdentity::remember (const RWCollectable* object)
{
    Register* r = object == nullptr ? nullptr : Register::make();
    if (r == nullptr)
        return;
    std::lock_guard<std::mutex> guard (r->lock);
    r->objects[addressOf (object)] = object;
}

void QBCatalogueIdentity::forget (const RWCollectable* object) noexcept
{
    Register* r = Register::find();
    if (r == nullptr)
        return;
    std::lock_guard<std::mutex> guard (r->lock);
    r->objects.erase (addressOf (object));
}

RWCollectable* QBCatalogueIdentity::resolve (const RWCString& identity)
{
    RWCString text = identity;
    // A whole entry: what follows its last "[", up to "]".
    const std::ptrdiff_t open = text.last ('[');
    if (open >= 0)
        text =
            text.subString (static_cast<std::size_t> (open) + 1, text.length() - static_cast<std::size_t> (open) - 1);
    while (! text.isNull() && (text[text.length() - 1] == '{' || text[text.length() - 1] == ']'))
        text = text.subString (0, text.length() - 1);

    int type = -1;
    const std::ptrdiff_t colon = text.first (':');
    if (colon >= 0)
    {
        if (colon != 1 || text[0] < '0' || text[0] > '3')
            return nullptr;
        type = text[0] - '0';
        text = text.subString (2, text.length() - 2);
    }

    std::uintptr_t address = 0;
    if (! parseHex (text, address))
        return nullptr;

    const RWCollectable* found = nullptr;
    {
        Register* r = Register::find();
        if (r == nullptr)
            return nullptr;
        std::lock_guard<std::mutex> guard (r->lock);
        auto it = r->objects.find (address);
        if (it == r->objects.end())
            return nullptr;
        found = it->second;
    }
    auto* object = const_cast<RWCollectable*> (found);
    if (type == 0 && dynamic_cast<QBFolder*> (object) == nullptr)
        return nullptr;
    if (type > 0 && dynamic_cast<QBRhythmicItem*> (object) == nullptr)
        return nullptr;
    return object;
}

QBFolder* QBCatalogueIdentity::resolveFolder (const RWCString& identity)
{
    return dynamic_cast<QBFolder*> (resolve (identity));
}

QBRhythmicItem* QBCatalogueIdentity::resolveItem (const RWCString& identity)
{
    return dynamic_cast<QBRhythmicItem*> (resolve (identity));
}
