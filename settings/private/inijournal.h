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
//
// Anyone who may write the file can also put a copy at its end, and a damaged
// one can declare any size. A copy counts only when it is exactly what such a
// write leaves: a size no larger than a settings file, that its own lines hold,
// its digest, and a head that the write can have made (as long as the copy at
// least, and keeping every section and key of the head's untouched rest; see
// fitsTheHead). Any other copy counts for nothing: the head wins, and the next
// save leaves the copy out. Readers and writers decide alike (settledContents).
namespace IniJournal {

// What goes at the end of a file of currentSize bytes so that newContents can
// then be written over its head: blank lines up to newContents' length (so that
// writing the head does not touch the copy), then the copy.
QByteArray pendingTail(qsizetype currentSize, const QByteArray &newContents);

// The contents a complete pending copy at the end of bytes stands for, or
// nothing when bytes end in none (a file at rest, a copy not yet whole, or one
// that does not count).
std::optional<QByteArray> pendingContents(const QByteArray &bytes);

// What the file stands for, to readers and writers alike: the pending contents
// when there are some; else the bytes without a copy that does not count or the
// start of one that a writer killed while appending it left (comment lines
// only); else the bytes as they are.
QByteArray settledContents(const QByteArray &bytes);

// The last line of a pending copy.
QByteArrayView pendingFooter();

// The largest file a pending copy can make out of settled contents and new
// contents of at most maxContents bytes each.
qsizetype largestWithPending(qsizetype maxContents);

} // namespace IniJournal
