#include "focusonmap.h"

// A window shown without activation takes no focus on Windows.
namespace Platform {

bool refuseFocusOnMap(QWidget *) { return false; }

void takeInputAgain(QWidget *) {}

} // namespace Platform
