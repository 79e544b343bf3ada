// The value encodings, seen through the store: what a key's text reads as, and
// what each write puts in the file.

#include "inifile.h"
#include "testfiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Tells reads() and writes() which typed method of the store a row goes through, so that one table
// serves all four.
enum class Type { Integer, Bool, Float, String };

const QByteArray header = "[s]\r\n";
// The rows spell these limits out as 2147483647 and -2147483648, so they count on a 32-bit int.
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

} // namespace

// Test data columns need a metatype. The macro specializes a Qt template and so has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Type)

class TestIniValues : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    // All tests share this one file, so each has to put it into the state it needs first.
    QString path() const { return scratch.filePath(u"zorbel.INI"_s); }

    // The values are streamed in the order in which reads_data() declares its columns; the two
    // must change together.
    void addRead(const char *name, Type type, const QByteArray &stored, const QVariant &def,
                 const QVariant &expected, const char *locale = "en_US")
    {
        QTest::newRow(name) << type << stored << def << expected << QString::fromLatin1(locale);
    }

    void addWrite(const char *name, Type type, const QVariant &value, const QByteArray &stored,
                  const char *locale = "en_US")
    {
        QTest::newRow(name) << type << value << stored << QString::fromLatin1(locale);
    }

private slots:
    // Runs after every row, so a cs_CZ default cannot leak into the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void reads_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QByteArray>("stored"); // the line "k=..." without "k=", null: no key
        QTest::addColumn<QVariant>("def");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("locale");

        addRead("int decimal", Type::Integer, "40", 0, 40);
        addRead("int signs", Type::Integer, "-17", 0, -17);
        addRead("int plus", Type::Integer, "+5", 0, 5);
        addRead("int hex 0x30", Type::Integer, "0x30", 0, 48);
        addRead("int hex 0X1f", Type::Integer, "0X1f", 0, 31);
        // Hex digits fill the 32 bits as they are, so a set top bit gives a negative number:
        // 0xFFFFFFFF is -1.
        addRead("int hex all ones", Type::Integer, "0xFFFFFFFF", 0, -1);
        addRead("int hex top bit", Type::Integer, "0x80000000", 0, intMin);
        // A ninth digit no longer fits into 32 bits, so the default 7 comes back instead of a
        // truncated 0.
        addRead("int hex nine digits", Type::Integer, "0x100000000", 7, 7);
        addRead("int 0x alone", Type::Integer, "0x", 7, 7);
        addRead("int hex junk", Type::Integer, "0x1G", 7, 7);
        addRead("int max", Type::Integer, "2147483647", 0, intMax);
        addRead("int min", Type::Integer, "-2147483648", 0, intMin);
        // Decimal text is checked against the signed range: 2147483648 is refused, although the
        // same bits as 0x80000000 are accepted above.
        addRead("int overflow", Type::Integer, "2147483648", 7, 7);
        addRead("int underflow", Type::Integer, "-2147483649", 7, 7);
        addRead("int many digits", Type::Integer, "99999999999999999999999", 7, 7);
        addRead("int junk after", Type::Integer, "12abc", 7, 7);
        addRead("int inner space", Type::Integer, "1 2", 7, 7);
        addRead("int fraction", Type::Integer, "1.5", 7, 7);
        addRead("int sign alone", Type::Integer, "-", 7, 7);
        // An empty value is no number and gives the default, just as a missing key does. For
        // strings the two cases differ.
        addRead("int empty", Type::Integer, "", 7, 7);
        addRead("int missing", Type::Integer, QByteArray(), 7, 7);
        // The surrounding quotes are gone before the number is parsed.
        addRead("int quoted", Type::Integer, "\"12\"", 7, 12);

        addRead("bool 1", Type::Bool, "1", false, true);
        addRead("bool 0", Type::Bool, "0", true, false);
        // A bool is read as an integer, and anything but zero is true.
        addRead("bool 5 is true", Type::Bool, "5", false, true);
        addRead("bool -1 is true", Type::Bool, "-1", false, true);
        addRead("bool hex zero", Type::Bool, "0x0", true, false);
        // Read with both defaults, here and in the next row, to show that the word yields the
        // default and not a fixed false.
        addRead("bool True is no number", Type::Bool, "True", false, false);
        addRead("bool True gives default", Type::Bool, "True", true, true);
        addRead("bool empty", Type::Bool, "", true, true);
        addRead("bool missing", Type::Bool, QByteArray(), true, true);

        addRead("float point", Type::Float, "25.125", 50.0, 25.125);
        addRead("float comma locale", Type::Float, "25,125", 50.0, 25.125, "cs_CZ");
        // In en_US the comma groups digits, and grouping is refused: the result is the default,
        // not 25125.
        addRead("float comma under point", Type::Float, "25,125", 50.0, 50.0);
        addRead("float point under comma", Type::Float, "25.125", 50.0, 50.0, "cs_CZ");
        addRead("float integer text", Type::Float, "2", 50.0, 2.0);
        addRead("float negative", Type::Float, "-3.5", 50.0, -3.5);
        addRead("float exponent", Type::Float, "1E-5", 50.0, 1e-5);
        addRead("float exponent comma", Type::Float, "1,5e3", 50.0, 1500.0, "cs_CZ");
        // Beyond the range of a double, which ends near 1.8E308, so the default is returned rather
        // than infinity.
        addRead("float overflow", Type::Float, "1E400", 50.0, 50.0);
        addRead("float bare exponent", Type::Float, "1.5E", 50.0, 50.0);
        addRead("float grouping", Type::Float, "1,000.5", 50.0, 50.0);
        addRead("float junk", Type::Float, "abc", 50.0, 50.0);
        addRead("float NaN word", Type::Float, "NAN", 50.0, 50.0);
        addRead("float empty", Type::Float, "", 50.0, 50.0);
        addRead("float missing", Type::Float, QByteArray(), 50.0, 50.0);

        // A key without text is still present, so its empty string wins over the default x.
        addRead("string present but empty", Type::String, "", u"x"_s, QString());
        addRead("string missing", Type::String, QByteArray(), u"x"_s, u"x"_s);
        // 2048 characters, one over the limit: the b at place 2047 stays and the c is dropped.
        const QByteArray longValue = QByteArray(2046, 'a') + "bc";
        addRead("string cut to 2047", Type::String, longValue, u"x"_s,
                QString::fromLatin1(longValue.first(2047)));
        // With its quotes the text has 2050 characters. Cutting first would lose the closing quote
        // and leave the opening one in the value.
        addRead("string cut after quotes go", Type::String, '"' + longValue + '"', u"x"_s,
                QString::fromLatin1(longValue.first(2047)));
    }

    void reads()
    {
        QFETCH(Type, type);
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, def);
        QFETCH(QVariant, expected);
        QFETCH(QString, locale);

        // The other key keeps the section in the file when k is missing, so that case tests a
        // missing key and not a missing section.
        QByteArray file = header + "other=1\r\n";
        // Only a null array leaves the line out; an empty one writes "k=".
        if (!stored.isNull())
            file += "k=" + stored + "\r\n";
        QVERIFY(putFile(path(), file));
        QLocale::setDefault(QLocale(locale));

        const TIniFile ini(path());
        const QString section = u"s"_s;
        const QString key = u"k"_s;
        switch (type) {
        case Type::Integer:
            QCOMPARE(ini.ReadInteger(section, key, def.toInt()), expected.toInt());
            break;
        case Type::Bool:
            QCOMPARE(ini.ReadBool(section, key, def.toBool()), expected.toBool());
            break;
        case Type::Float:
            // QCOMPARE allows doubles a tiny relative difference.
            QCOMPARE(ini.ReadFloat(section, key, def.toDouble()), expected.toDouble());
            break;
        case Type::String:
            QCOMPARE(ini.ReadString(section, key, def.toString()), expected.toString());
            break;
        }
    }

    void writes_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("locale");

        addWrite("int", Type::Integer, 16777215, "16777215");
        addWrite("int min", Type::Integer, intMin, "-2147483648");
        addWrite("bool true", Type::Bool, true, "1");
        addWrite("bool false", Type::Bool, false, "0");
        addWrite("float point", Type::Float, 25.125, "25.125");
        addWrite("float comma", Type::Float, 25.125, "25,125", "cs_CZ");
        // The window position is computed in single precision and stored widened.
        const double top = double(float(143 * 100 / 600.0f));
        // The float quotient of 14300 and 600 is 23.83333396911621..., and 15 significant digits
        // keep its single-precision error visible. In double precision the text would be
        // 23.8333333333333.
        addWrite("float single widened", Type::Float, top, "23.8333339691162");
        addWrite("float single widened comma", Type::Float, top, "23,8333339691162", "cs_CZ");
        // The sum is 0.30000000000000004; rounded to 15 digits only zeros follow the 3, and they
        // are dropped.
        addWrite("float 15 digits", Type::Float, 0.1 + 0.2, "0.3");
        addWrite("float whole", Type::Float, 100.0, "100");
        addWrite("float negative", Type::Float, -3.5, "-3,5", "cs_CZ");
        // Exponents are written with a capital E, without padding zeros or, as in 1E20, a plus
        // sign.
        addWrite("float small", Type::Float, 1e-5, "1E-5");
        addWrite("float large", Type::Float, 1e20, "1E20");
        addWrite("float 15 digit integer", Type::Float, 123456789012345.0, "123456789012345");
        // With 16 digits before the point the number no longer fits into 15, so it switches to an
        // exponent and its mantissa is rounded from ...3456 to ...346.
        addWrite("float 16 digit integer", Type::Float, 1234567890123456.0, "1.23456789012346E15");
        addWrite("float mantissa comma", Type::Float, 1.5e-7, "1,5E-7", "cs_CZ");
        addWrite("string trimmed", Type::String, u" \tCourier New\t "_s, "Courier New");
        // Without a BOM the file is Windows-1250, where ř is the single byte F8.
        addWrite("string Czech", Type::String, u"Vteřiny"_s, "Vte\xF8iny");
    }

    void writes()
    {
        QFETCH(Type, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, stored);
        QFETCH(QString, locale);

        // Starting without a file lets the last check compare all its bytes: the write has to
        // create the section header as well as the key.
        QFile::remove(path());
        QLocale::setDefault(QLocale(locale));
        TIniFile ini(path());
        const QString section = u"s"_s;
        const QString key = u"k"_s;
        switch (type) {
        case Type::Integer:
            ini.WriteInteger(section, key, value.toInt());
            break;
        case Type::Bool:
            ini.WriteBool(section, key, value.toBool());
            break;
        case Type::Float:
            ini.WriteFloat(section, key, value.toDouble());
            break;
        case Type::String:
            ini.WriteString(section, key, value.toString());
            break;
        }
        QCOMPARE(fileBytes(path()), header + "k=" + stored + "\r\n");
    }

    // What one locale writes, the same locale reads back to the last bit that 15
    // digits carry.
    void floatsComeBackUnderTheirLocale()
    {
        for (const char *locale : {"en_US", "cs_CZ", "de_CH"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            // 1e-300 and 6.02214076e23 take the exponent form, the others the plain one.
            for (const double value : {25.125, -0.5, 1e-300, 6.02214076e23, 88.75}) {
                TIniFile ini(path());
                ini.WriteFloat(u"s"_s, u"k"_s, value);
                // Neighbouring values differ and none is 0.0, so neither a write that did not land
                // nor text that failed to parse can pass.
                QCOMPARE(ini.ReadFloat(u"s"_s, u"k"_s, 0.0), value);
            }
        }
    }
};

// Provides a QCoreApplication but no GUI.
QTEST_GUILESS_MAIN(TestIniValues)
#include "tst_settings_values.moc"
