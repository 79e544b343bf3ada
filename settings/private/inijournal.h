#pragma once

#include <QByteArray>

#include <optional>

// A settings file that must be changed where it is (its folder lets no new file
// take its place) cannot be replaced in one step, and a writer killed while it
// overwrites the bytes would leave the old file's head on the new file's tail.
// So the new contents go first to the end of the file, as comment lines that
// every reader of the old contents skips; only then is the head overwritten and
// the file cut to its new length. At any moment the file is the old contents
// plus comments, or it ends in a complete pending copy of the new contents,
// which counts in place of whatever the head holds, or it is the new contents.
namespace IniJournal {

// What goes at the end of a file of currentSize bytes so that newContents can
// then be written over its head: blank lines up to newContents' length (so that
// writing the head does not touch the copy), then the copy.
QByteArray pendingTail(qsizetype currentSize, const QByteArray &newContents);

// The contents a complete pending copy at the end of bytes stands for, or
// nothing when bytes end in none (a file at rest, or a copy not yet whole).
std::optional<QByteArray> pendingContents(const QByteArray &bytes);

// What a writer starts from: the pending contents when there are some; else the
// bytes without the start of a copy that a writer killed while appending it left
// (comment lines only); else the bytes as they are.
QByteArray settledContents(const QByteArray &bytes);

// The last line of a pending copy.
QByteArrayView pendingFooter();

// The largest file a pending copy can make out of settled contents and new
// contents of at most maxContents bytes each.
qsizetype largestWithPending(qsizetype maxContents);

} // namespace IniJournal
