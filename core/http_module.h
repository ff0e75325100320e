#pragma once
// The HTTP module (core/http_transfer.h), loaded by the first request of the run and kept until
// the program ends. A module that cannot be loaded fails that request and is tried again by
// the next one, so installing the missing file helps without a restart.

#include <string>

#include "core/http_transfer.h"

namespace tellary {

// The module's entry, or nullptr with the loader's reason in `error`. Safe from any thread.
THttpTransferEntry HttpModule(std::string& error);

// <folder of the running executable>/../lib/tellary/libtellary-http.so.
std::string DefaultHttpModulePath();

// Loads the module from `path` from now on (empty: the default). For tests of a missing module;
// the program never calls it.
void SetHttpModulePath(std::string path);

}  // namespace tellary
