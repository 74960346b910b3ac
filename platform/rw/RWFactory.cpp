/*
 * Keeps one process-wide map from class ID to create function behind a mutex; the free functions
 * forward to that single instance.
 */
#include "rw/RWFactory.h"

RWFactory& RWFactory::instance()
{
    static RWFactory factory;
    return factory;
}

bool RWFactory::addFunction (RWUserCreator fn, RWClassID id)
{
    if (fn == nullptr)
        return false;
    std::lock_guard<std::mutex> guard (lock_);
    // emplace leaves an existing entry alone, so a second registration of an ID returns false and
    // the first stays.
    return creators_.emplace (id, fn).second;
}

void RWFactory::removeFunction (RWClassID id)
{
    std::lock_guard<std::mutex> guard (lock_);
    creators_.erase (id);
}

bool RWFactory::contains (RWClassID id) const
{
    std::lock_guard<std::mutex> guard (lock_);
    return creators_.count (id) != 0;
}

RWCollectable* RWFactory::create (RWClassID id) const
{
    RWUserCreator fn = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock_);
        auto it = creators_.find (id);
        if (it == creators_.end())
            return nullptr;
        fn = it->second;
    }
    // The creator runs after the lock is released, so it may use the registry itself without
    // deadlocking on the mutex.
    return fn();
}

bool rwAddToFactory (RWUserCreator fn, RWClassID id)
{
    return RWFactory::instance().addFunction (fn, id);
}

void rwRemoveFromFactory (RWClassID id)
{
    RWFactory::instance().removeFunction (id);
}

RWCollectable* rwCreateFromFactory (RWClassID id)
{
    return RWFactory::instance().create (id);
}
