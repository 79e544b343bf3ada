#pragma once

#include <QObject>

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal delivered by the event loop:
// the handler only writes a byte to a socket, and everything else (closing the
// clock, saving) runs on the main thread as usual.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);

signals:
    void received(int signalNumber);
};
