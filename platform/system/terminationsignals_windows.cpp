#include "terminationsignals.h"

// Windows ends programs through the session (see main), not through signals.
TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {}
