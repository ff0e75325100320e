#pragma once
// Gives the main window its areas: cash boxes, operators, reports, money placement, tickets and
// the journal of documents, goods.
// The window shell knows none of them; each area listens to the window's signals and fills its
// own page when the window builds it.

namespace tellary {

class TfmMain;

void AttachAreas(TfmMain& window);

}  // namespace tellary
