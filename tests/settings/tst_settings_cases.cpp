// Runs every reference case found in the case folder (PROFILE_CASES_DIR, or the
// shared folder beside the repository): the operations of ops.txt through the
// store on a scratch copy of before.ini, each read against expected.txt, the
// final bytes against after.ini.

#include "inifile.h"
#include "testfiles.h"
#include "windows1250.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A variable set to an empty string counts as unset.
QString casesDir()
{
    const QString fromEnvironment = qEnvironmentVariable("PROFILE_CASES_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(PROFILE_CASES_DEFAULT_DIR) : fromEnvironment;
}

// Returns -1 for a character that is no hex digit; unescape tests for it before combining two
// digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes the case files' escapes: \\ \t \r \n \xHH; the result is Windows-1250
// bytes. A malformed escape fails the case rather than being guessed at.
std::optional<QByteArray> unescape(const QByteArray &field)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            bytes += field[i];
            continue;
        }
        // A backslash at the very end has no kind; the '\0' matches no branch and ends in the
        // failure below.
        const char kind = ++i < field.size() ? field[i] : '\0';
        if (kind == '\\')
            bytes += '\\';
        else if (kind == 't')
            bytes += '\t';
        else if (kind == 'r')
            bytes += '\r';
        else if (kind == 'n')
            bytes += '\n';
        else if (kind == 'x' && i + 2 < field.size() && hexValue(field[i + 1]) >= 0
                 && hexValue(field[i + 2]) >= 0) {
            // \xE1 gives 14 * 16 + 1 = 225. `i` stands on the 'x' here, so skipping two leaves it
            // on the last digit and the loop steps past.
            bytes += char(hexValue(field[i + 1]) * 16 + hexValue(field[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    // Drops the one empty piece that split leaves after a final newline, so "a\n\n" gives "a" and
    // a blank line, and empty text gives no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestProfileCases : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first and runs no case if it fails, so a wrong folder is reported as
    // such.
    void initTestCase()
    {
        const QDir dir(casesDir());
        QVERIFY2(dir.exists(), qPrintable(u"No case folder at "_s + dir.absolutePath()));
        QVERIFY2(!dir.entryList({u"*"_s}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(u"No cases in "_s + dir.absolutePath()));
    }

    void runCase_data()
    {
        QTest::addColumn<QString>("caseDir");
        const QDir dir(casesDir());
        const auto cases = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &info : cases) {
            // A folder without ops.txt gets no row and is passed over without a failure.
            if (QFileInfo::exists(info.filePath() + u"/ops.txt"_s))
                QTest::newRow(qPrintable(info.fileName())) << info.filePath();
        }
    }

    void runCase()
    {
        QFETCH(QString, caseDir);
        const QDir source(caseDir);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString ini = scratch.filePath(u"zorbel.INI"_s);
        // Without before.ini the store starts with no file at all.
        if (source.exists(u"before.ini"_s))
            QVERIFY(QFile::copy(source.filePath(u"before.ini"_s), ini));

        // A missing expected.txt reads as no lines, and then the first read in ops.txt fails the
        // case.
        const QList<QByteArray> expected = linesOf(fileBytes(source.filePath(u"expected.txt"_s)));
        qsizetype reads = 0;
        // One store serves the whole case, so later reads follow earlier writes on the same
        // object.
        TIniFile store(ini);
        const QList<QByteArray> ops = linesOf(fileBytes(source.filePath(u"ops.txt"_s)));
        for (const QByteArray &op : ops) {
            if (op.startsWith('#') || op.isEmpty())
                continue;
            // Splitting comes before unescaping, so a \t escape inside a field does not break it
            // in two.
            const QList<QByteArray> fields = op.split('\t');
            QVERIFY2(fields.size() == 4, op.constData());
            // The third argument is the value to write, or the default to fall back on in a read.
            QStringList args;
            for (qsizetype i = 1; i < 4; ++i) {
                const auto bytes = unescape(fields[i]);
                QVERIFY2(bytes, op.constData());
                args << decodeWindows1250(*bytes);
            }
            if (fields[0] == "write") {
                store.WriteString(args[0], args[1], args[2]);
            } else {
                QVERIFY2(fields[0] == "read", op.constData());
                QVERIFY2(reads < expected.size(), "more reads than expected lines");
                const auto want = unescape(expected[reads++]);
                QVERIFY(want);
                QCOMPARE(store.ReadString(args[0], args[1], args[2]), decodeWindows1250(*want));
            }
        }
        // Catches expected lines left over when ops.txt holds fewer reads.
        QCOMPARE(reads, expected.size());

        // No after.ini means that the operations must leave no settings file.
        if (source.exists(u"after.ini"_s))
            QCOMPARE(fileBytes(ini), fileBytes(source.filePath(u"after.ini"_s)));
        else
            QVERIFY(!QFileInfo::exists(ini));
        // Nothing else is left behind: the write lock goes with its write.
        const QStringList left = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY2(left.isEmpty() || left == QStringList{u"zorbel.INI"_s}, qPrintable(left.join(u", ")));
    }
};

QTEST_GUILESS_MAIN(TestProfileCases)
#include "tst_settings_cases.moc"
