#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs store_helper (see store_helper.cpp), or another helper program, from the
// tests.

inline QString storeHelperPath()
{
    return QStringLiteral(STORE_HELPER);
}

struct HelperResult
{
    int exitCode = -1; // -1: it did not finish in time or crashed
    QString output;
};

// Runs a helper program to its end: how it exited and what it printed.
inline HelperResult runHelperProgram(const QString &program, const QStringList &args, int timeoutMs = 20000)
{
    QProcess helper;
    helper.start(program, args);
    if (!helper.waitForFinished(timeoutMs) || helper.exitStatus() != QProcess::NormalExit) {
        helper.kill();
        helper.waitForFinished();
        return {};
    }
    return {helper.exitCode(), QString::fromUtf8(helper.readAllStandardOutput()).trimmed()};
}

inline HelperResult runStoreHelper(const QStringList &args, int timeoutMs = 20000)
{
    return runHelperProgram(storeHelperPath(), args, timeoutMs);
}

// Starts the helper and waits for the line that says it has begun its work.
inline bool startStoreHelper(QProcess &helper, const QStringList &args, const QByteArray &ready)
{
    helper.start(storeHelperPath(), args);
    if (!helper.waitForStarted(5000))
        return false;
    while (helper.canReadLine() || helper.waitForReadyRead(10000)) {
        if (helper.canReadLine() && helper.readLine().trimmed() == ready)
            return true;
    }
    return false;
}
