#pragma once
// The engine's list of persistent classes. It sits above every class it lists: no engine folder includes
// it; QBRegisterEngineClasses (persist/QBClassRegistration.h) registers it.

#include <cstddef>

#include "persist/QBClassRegistration.h"

// The engine's list, in registration order.
const QBClassRow* QBEngineClassList (std::size_t& count);
