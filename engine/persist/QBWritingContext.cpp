#include "persist/QBWritingContext.h"

namespace
{

// Never destroyed: the compositions manager writes its files while the process unloads.
RWCString& writingVersion()
{
    static RWCString* const tag = new RWCString;
    return *tag;
}

} // namespace

RWCString QBWritingVersion()
{
    return writingVersion();
}

QBWritingVersionScope::QBWritingVersionScope (const RWCString& tag) : previous_ (writingVersion())
{
    writingVersion() = tag;
}

QBWritingVersionScope::~QBWritingVersionScope()
{
    writingVersion() = previous_;
}
