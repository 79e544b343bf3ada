#include "inijournal.h"

#include "inifileio.h"
#include "initext.h"

#include <QCryptographicHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>

namespace IniJournal {

namespace {

// Comment lines: ';' first, so no reader takes them for a key, and no '=' in
// them. The copy is in hexadecimal, which never holds a line break.
constexpr QByteArrayView header = "\r\n;zorbel pending ";
constexpr QByteArrayView footer = "\r\n;zorbel complete\r\n";
constexpr qsizetype bytesPerLine = 48;

QByteArray digest(QByteArrayView bytes)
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

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QByteArrayView trimmedLine(QByteArrayView line)
{
    while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
        line = line.sliced(1);
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.chop(1);
    return line;
}

// The declared size: plain decimal digits, no larger than a settings file may be.
// Anything else is no size a writer wrote.
std::optional<qsizetype> declaredSize(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 7 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) {
        return std::nullopt;
    }
    const qsizetype size = text.toByteArray().toLongLong();
    if (size > maxIniFileSize)
        return std::nullopt;
    return size;
}

// A whole copy at the end of bytes: where its header starts, and the contents its
// lines hold, checked against its size and digest.
struct WholeCopy
{
    qsizetype start = 0;
    QByteArray contents;
};

std::optional<WholeCopy> wholeCopy(QByteArrayView bytes)
{
    if (!bytes.endsWith(footer))
        return std::nullopt;
    const qsizetype start = bytes.lastIndexOf(header);
    if (start < 0)
        return std::nullopt;
    const qsizetype bodyStart = start + header.size();
    const QByteArrayView body = bytes.sliced(bodyStart, bytes.size() - footer.size() - bodyStart);
    const qsizetype firstBreak = body.indexOf('\n');
    const QByteArrayView first = trimmedLine(firstBreak < 0 ? body : body.first(firstBreak));
    const qsizetype space = first.indexOf(' ');
    if (space < 0)
        return std::nullopt;
    const std::optional<qsizetype> size = declaredSize(first.first(space));
    const QByteArrayView expectedDigest = first.sliced(space + 1);
    if (!size || expectedDigest.contains(' '))
        return std::nullopt;

    // The lines first, then the bytes: a size the lines cannot hold is no copy,
    // and nothing is set aside for bytes that are not there.
    QList<QByteArrayView> lines;
    qsizetype digits = 0;
    for (qsizetype at = firstBreak < 0 ? body.size() : firstBreak + 1; at < body.size();) {
        const qsizetype lineBreak = body.indexOf('\n', at);
        const qsizetype end = lineBreak < 0 ? body.size() : lineBreak;
        const QByteArrayView line = trimmedLine(body.sliced(at, end - at));
        if (!line.startsWith(';') || !std::all_of(line.begin() + 1, line.end(), isHexDigit) || line.size() % 2 == 0)
            return std::nullopt;
        digits += line.size() - 1;
        lines.append(line.sliced(1));
        at = end + 1;
    }
    if (digits != 2 * *size)
        return std::nullopt;
    QByteArray contents;
    contents.reserve(*size);
    for (const QByteArrayView line : std::as_const(lines))
        contents += QByteArray::fromHex(line.toByteArray());
    if (digest(contents) != expectedDigest.toByteArray())
        return std::nullopt;
    return WholeCopy{start, std::move(contents)};
}

// Whether a whole copy can be what an interrupted write in place left over this
// head. Such a write never makes the file shorter than the copy (it first pads
// the file to the new length), and it only ever overwrites the head from its
// start: the head is the copy's first bytes and then the old contents' rest. A
// write changes values and adds keys and sections but never takes one away, so
// every header and key of the old contents is in the copy, under the same
// section. Only the one line where the new bytes end and the old ones go on can
// name what neither holds, and the section of the old keys right after it lies
// under the new bytes: those are looked for in any section of the copy.
//
// A copy that fails this (an empty copy after a file full of sections, say)
// would make sections that an editor shows vanish at the next save: the head
// wins, and the next save leaves the copy out.
bool fitsTheHead(QByteArrayView head, QByteArrayView copy)
{
    if (head.size() < copy.size())
        return false;
    const qsizetype torn = std::mismatch(copy.begin(), copy.end(), head.begin()).first - copy.begin();

    QSet<QByteArray> headers;
    QSet<std::pair<QByteArray, QByteArray>> keys;
    QSet<QByteArray> anyKey;
    QByteArray section;
    for (const IniText::NamedLine &line : IniText::namedLines(copy)) {
        if (line.header) {
            section = line.name;
            headers.insert(line.name);
        } else {
            keys.insert({section, line.name});
            anyKey.insert(line.name);
        }
    }

    // Lines before the first difference are the copy's own; the one holding it
    // may be torn (even one that starts there may be the rest of an old line);
    // each line after it is the old contents' and must be kept.
    std::optional<QByteArray> oldSection; // known once an old header follows the tear
    for (const IniText::NamedLine &line : IniText::namedLines(head)) {
        if (line.start <= torn)
            continue;
        if (line.header) {
            if (!headers.contains(line.name))
                return false;
            oldSection = line.name;
        } else if (oldSection ? !keys.contains({*oldSection, line.name}) : !anyKey.contains(line.name)) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray pendingTail(qsizetype currentSize, const QByteArray &newContents)
{
    const qsizetype gap = qMax<qsizetype>(0, newContents.size() - currentSize);
    return QByteArray(gap, '\n') + pendingCopy(newContents);
}

std::optional<QByteArray> pendingContents(const QByteArray &bytes)
{
    std::optional<WholeCopy> copy = wholeCopy(bytes);
    if (!copy || !fitsTheHead(QByteArrayView(bytes).first(copy->start), copy->contents))
        return std::nullopt;
    return std::move(copy->contents);
}

QByteArray settledContents(const QByteArray &bytes)
{
    if (auto pending = pendingContents(bytes))
        return *std::move(pending);
    qsizetype start = bytes.lastIndexOf(header);
    // Its header cut short.
    for (qsizetype length = header.size() - 1; start < 0 && length > 3; --length) {
        if (bytes.endsWith(header.first(length)))
            start = bytes.size() - length;
    }
    // A copy, whole or not, is comment lines only, as a reader splits lines (a
    // lone CR ends one too): whatever names a section or a key stays.
    if (start < 0 || !IniText::namedLines(QByteArrayView(bytes).sliced(start)).isEmpty())
        return bytes;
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
