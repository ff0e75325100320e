#pragma once
// The window's pages: one registry line each (ui/page_registry.h), in the order of the bar. A
// new page is a folder of its own with a page class and one line here.

#include "ui/page_registry.h"

namespace tellary {

const TPageRegistry& WindowPages();

}  // namespace tellary
