#include "inijournal.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>

namespace IniJournal {

namespace {

// Comment lines: ';' first, so no reader takes them for a key, and no '=' in
// them. The copy is in hexadecimal, which never holds a line break.
constexpr QByteArrayView header = "\r\n;zorbel pending ";
constexpr QByteArrayView footer = "\r\n;zorbel complete\r\n";
constexpr qsizetype bytesPerLine = 48;

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray pendingCopy(const QByteArray &contents)
{
    QByteArray copy = header.toByteArray() + QByteArray::number(contents.size()) + ' ' + digest(contents);
    for (qsizetype at = 0; at < contents.size(); at += bytesPerLine)
        copy += "\r\n;" + contents.mid(at, bytesPerLine).toHex();
    return copy + footer.toByteArray();
}

} // namespace

QByteArray pendingTail(qsizetype currentSize, const QByteArray &newContents)
{
    const qsizetype gap = qMax<qsizetype>(0, newContents.size() - currentSize);
    return QByteArray(gap, '\n') + pendingCopy(newContents);
}

std::optional<QByteArray> pendingContents(const QByteArray &bytes)
{
    if (!bytes.endsWith(footer))
        return std::nullopt;
    const qsizetype start = bytes.lastIndexOf(header);
    if (start < 0)
        return std::nullopt;
    const qsizetype bodyEnd = bytes.size() - footer.size();
    const QList<QByteArray> lines = bytes.mid(start + header.size(), bodyEnd - start - header.size()).split('\n');
    const QList<QByteArray> sizeAndDigest = lines.first().trimmed().split(' ');
    if (sizeAndDigest.size() != 2)
        return std::nullopt;
    bool numeric = false;
    const qsizetype size = sizeAndDigest[0].toLongLong(&numeric);
    if (!numeric || size < 0)
        return std::nullopt;
    QByteArray contents;
    contents.reserve(size);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.startsWith(';'))
            return std::nullopt;
        contents += QByteArray::fromHex(line.mid(1));
    }
    if (contents.size() != size || digest(contents) != sizeAndDigest[1])
        return std::nullopt;
    return contents;
}

QByteArray settledContents(const QByteArray &bytes)
{
    if (auto pending = pendingContents(bytes))
        return *std::move(pending);
    const qsizetype start = bytes.lastIndexOf(header);
    if (start < 0) {
        // Its header cut short.
        for (qsizetype length = header.size() - 1; length > 3; --length)
            if (bytes.endsWith(header.first(length)))
                return bytes.chopped(length);
        return bytes;
    }
    // Only a copy's own lines may follow: a header, then hex comment lines.
    const QList<QByteArray> lines = bytes.mid(start + header.size()).split('\n');
    const QByteArray footerLine = footer.trimmed().toByteArray();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (i == lines.size() - 1 && footerLine.startsWith(line))
            continue; // a footer cut short
        const bool hexComment = line.startsWith(';') && std::all_of(line.begin() + 1, line.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
        if (!line.isEmpty() && !hexComment)
            return bytes;
    }
    return bytes.left(start);
}

QByteArrayView pendingFooter()
{
    return footer;
}

qsizetype largestWithPending(qsizetype maxContents)
{
    // The settled contents, or the gap up to the new ones' length; then the copy:
    // its header (a size and a SHA-256 digest), a line for every bytesPerLine
    // bytes in hexadecimal, and its footer.
    const qsizetype lines = (maxContents + bytesPerLine - 1) / bytesPerLine;
    const qsizetype copy = header.size() + 20 + 1 + 64 + lines * (3 + 2 * bytesPerLine) + footer.size();
    return maxContents + copy;
}

} // namespace IniJournal
