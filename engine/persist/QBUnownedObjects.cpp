#include "persist/QBUnownedObjects.h"

#include <vector>

#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWReadTable.h"

namespace {

class Keeper {
public:
    static Keeper& instance() {
        // What the kept objects' destructors use must exist before the keeper: touch it here, ahead of the
        // static.
        QBRegisterEngineClasses();
        QBCompositionsMgr::instance();
        QBComponentsMgr::instance();
        static Keeper keeper;
        return keeper;
    }

    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    static void take(RWCollectable* obj) noexcept {
        try {
            instance().objects_.push_back(obj);
        } catch (...) {
            // Out of memory: the object stays alive, unowned, rather than being owned twice.
        }
    }

    std::size_t count() const { return objects_.size(); }

private:
    Keeper() = default;
    ~Keeper() {
        for (RWCollectable* obj : objects_)
            delete obj;
    }

    std::vector<RWCollectable*> objects_;
};

}  // namespace

void QBUnownedObjects::keepIfUnclaimed(RWCollectable* obj) {
    if (obj == nullptr || RWReadTable::current() == nullptr)
        return;
    Keeper::instance();  // built now, not at the end of the read
    rwKeepIfUnclaimed(obj, &Keeper::take);
}

std::size_t QBUnownedObjects::count() {
    return Keeper::instance().count();
}
