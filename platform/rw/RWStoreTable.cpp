#include "rw/RWStoreTable.h"

#include "rw/RWCollectable.h"

namespace {
thread_local RWStoreTable* currentStoreTable = nullptr;
}

RWStoreTable* RWStoreTable::current()
{
    return currentStoreTable;
}

RWStoreTable::RWStoreTable()
{
    entries_.emplace(rwNil(), 0);
}

std::int32_t RWStoreTable::find(const RWCollectable* obj) const
{
    auto it = entries_.find(obj);
    return it == entries_.end() ? -1 : it->second;
}

std::int32_t RWStoreTable::add(const RWCollectable* obj)
{
    std::int32_t n = next_++;
    entries_[obj] = n;
    return n;
}

void RWStoreTable::forget(const RWCollectable* obj) noexcept
{
    entries_.erase(obj);
}

RWStoreTable::Scope::Scope()
{
    if (currentStoreTable == nullptr) {
        owned_ = new RWStoreTable;
        currentStoreTable = owned_;
    }
}

RWStoreTable::Scope::~Scope()
{
    if (owned_ != nullptr) {
        currentStoreTable = nullptr;
        delete owned_;
    }
}
