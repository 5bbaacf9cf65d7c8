#pragma once
// The studio library reads and writes its documents through the framework's guarded
// XML entry; this header keeps the library's own include path for its callers.
#include "framework/app/XmlDocument.h"
