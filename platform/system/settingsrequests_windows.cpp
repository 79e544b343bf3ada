#include "loginname.h"
#include "settingsrequests.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QWinEventNotifier>

#include <windows.h>

#include <sddl.h>

// A local named pipe through the Win32 API: the Windows build's Qt has no
// network module, and one line a day needs none.
namespace {

const QByteArray request = QByteArrayLiteral("settings\n");
constexpr int answerMs = 1000;

// The user's security identifier as text ("S-1-5-21-..."); empty when the
// token will not tell it.
QString currentUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QString sid;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray user(qsizetype(size), '\0');
    wchar_t *text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &text)) {
        sid = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// One name per user and settings file: two users, or two copies with files of
// their own, each reach their own clock. Windows paths ignore case, so one
// file spelled two ways is still one clock.
std::wstring pipeName(const QString &settingsFile)
{
    const QString sid = currentUserSid();
    const QByteArray who = QFileInfo(settingsFile).absoluteFilePath().toCaseFolded().toUtf8() + '\0'
                           + (sid.isEmpty() ? Platform::loginName() : sid).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex());
    return (QStringLiteral(R"(\\.\pipe\zorbel-)") + hash).toStdWString();
}

// Full access for the user and nobody else (the pipe is protected from
// inherited entries): another user may neither send a request nor add an
// instance of the pipe to catch the requests sent to it.
PSECURITY_DESCRIPTOR userOnlyDescriptor()
{
    const QString sid = currentUserSid();
    if (sid.isEmpty())
        return nullptr;
    const std::wstring sddl = (QStringLiteral("D:P(A;;GA;;;") + sid + u')').toStdWString();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

// Waits for an overlapped operation on `pipe` until `deadline`; gives up on it
// (and waits for the cancel, as the system still writes to `done`) when late.
bool finish(HANDLE pipe, OVERLAPPED &done, DWORD &bytes, const QDeadlineTimer &deadline)
{
    if (WaitForSingleObject(done.hEvent, DWORD(deadline.remainingTime())) != WAIT_OBJECT_0)
        CancelIoEx(pipe, &done);
    return GetOverlappedResult(pipe, &done, &bytes, TRUE);
}

// The one line a client sends, read for a moment at most: anything else, or
// nothing in time, is no request.
bool readRequest(HANDLE pipe)
{
    OVERLAPPED reading {};
    reading.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!reading.hEvent)
        return false;
    const QDeadlineTimer deadline(answerMs);
    QByteArray line;
    char chunk[16];
    while (line.size() < request.size() && !deadline.hasExpired()) {
        DWORD bytes = 0;
        if (!ReadFile(pipe, chunk, DWORD(request.size() - line.size()), nullptr, &reading)
            && GetLastError() != ERROR_IO_PENDING)
            break; // the client has gone
        if (!finish(pipe, reading, bytes, deadline) || bytes == 0)
            break;
        line.append(chunk, qsizetype(bytes));
    }
    CloseHandle(reading.hEvent);
    return line == request;
}

} // namespace

// The pipe's one instance and the wait for a client on it: the event is
// signalled when one connects, and the notifier hands that to the event loop.
struct SettingsRequests::Listener
{
    HANDLE pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED connecting {}; // the system writes here until the wait ends
    std::unique_ptr<QWinEventNotifier> notifier;

    ~Listener()
    {
        notifier.reset(); // stops watching the event before it is closed
        if (pipe != INVALID_HANDLE_VALUE) {
            CancelIoEx(pipe, &connecting);
            DWORD bytes = 0;
            GetOverlappedResult(pipe, &connecting, &bytes, TRUE);
            CloseHandle(pipe);
        }
        if (connecting.hEvent)
            CloseHandle(connecting.hEvent);
    }

    // Waits for the next client; one that is there already signals at once. A
    // client that came and went before the wait began is let go first.
    void awaitClient()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ResetEvent(connecting.hEvent);
            const bool connected = ConnectNamedPipe(pipe, &connecting);
            switch (connected ? ERROR_PIPE_CONNECTED : GetLastError()) {
            case ERROR_PIPE_CONNECTED:
                SetEvent(connecting.hEvent);
                return;
            case ERROR_NO_DATA:
                DisconnectNamedPipe(pipe);
                continue;
            default: // ERROR_IO_PENDING: the wait is on
                return;
            }
        }
    }
};

SettingsRequests::SettingsRequests(const QString &settingsFile, QObject *parent) : QObject(parent)
{
    const PSECURITY_DESCRIPTOR descriptor = userOnlyDescriptor();
    if (!descriptor)
        return; // a pipe others might open is worse than none
    SECURITY_ATTRIBUTES security {sizeof security, descriptor, FALSE};
    // The first instance, or none: a name someone else took first (another clock
    // of this user's, or a squatter) is left to them. One instance only, so
    // nobody adds a second one beside ours.
    const HANDLE pipe = CreateNamedPipeW(pipeName(settingsFile).c_str(),
                                         PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                         1, 0, 512, 0, &security);
    LocalFree(descriptor);
    if (pipe == INVALID_HANDLE_VALUE)
        return;
    auto listening = std::make_unique<Listener>();
    listening->pipe = pipe;
    listening->connecting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!listening->connecting.hEvent)
        return;
    listening->notifier = std::make_unique<QWinEventNotifier>(listening->connecting.hEvent);
    Listener *const l = listening.get();
    connect(l->notifier.get(), &QWinEventNotifier::activated, this, [this, l] {
        // A connection that failed reads nothing, and is no request either.
        const bool asked = readRequest(l->pipe);
        DisconnectNamedPipe(l->pipe);
        l->awaitClient();
        if (asked)
            emit settingsRequested();
    });
    l->awaitClient();
    listener = std::move(listening);
}

SettingsRequests::~SettingsRequests() = default;

bool SettingsRequests::AskRunningClock(const QString &settingsFile)
{
    const std::wstring name = pipeName(settingsFile);
    // Only identification is allowed to whoever holds the pipe: were it not our
    // clock, it could not act as this user. Nothing is read from it.
    const auto open = [&name] {
        return CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    };
    HANDLE pipe = open();
    // The clock may be reading another client's line: wait for its next turn.
    if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY && WaitNamedPipeW(name.c_str(), answerMs))
        pipe = open();
    if (pipe == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool asked = WriteFile(pipe, request.constData(), DWORD(request.size()), &written, nullptr)
                       && written == DWORD(request.size());
    CloseHandle(pipe);
    return asked;
}
