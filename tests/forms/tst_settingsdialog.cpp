// The settings dialog driven as the user would, with the colour and font
// choosers answering from a script: what OK gives the clock and the file, what
// "Storno" throws away, and how the dialog reports a bad format or a file that
// cannot be written.
#include "dialogwindows.h"

#include "autostart.h"
#include "clockkeys.h"
#include "globals.h"
#include "nastavenizorbel.h"
#include "testfiles.h"
#include "ui_nastavenizorbel.h"
#include "xzorbel.h"

#include <QColorDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the clock window and its settings dialog through their global pointers and checks three
// places after a click: the clock, the settings file and the messages shown. A test first builds
// the windows from a set of stored keys, opens the dialog by the clock's own handler, works its
// widgets and closes it with "OK" or "Storno". Choosers are either replaced by a function that
// returns prepared answers, or opened for real and answered by a timer set before the call that
// blocks. Data functions supply rows to the test of the same name, and the windows are torn down
// after each row.
constexpr TColor red = 0x0000FF;

FontChoice courier(int points, TColor colour)
{
    // QFont::family() returns the name asked for, not the face found for it, so later comparisons
    // with "Courier" hold even where that font is not installed.
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(points);
    font.setItalic(true);
    return {font, colour};
}

// Each call to the chooser takes the next answer; std::nullopt is a cancel.
template<typename Answer>
auto scripted(QList<std::optional<Answer>> answers)
{
    // The answers are captured by value and used up, so the lambda must be mutable. The generic
    // first parameter lets one helper serve both the colour and the font chooser.
    return [answers](const auto &, QWidget *) mutable {
        // An exhausted list counts as a cancel, as takeFirst() must not be called on an empty
        // list. With {clWhite, std::nullopt} the first call gives white, the second cancels, and
        // so would a third.
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    };
}

// Returns while the dialog is still open, so the caller goes on to work its widgets directly.
void openDialog()
{
    Form1->Nastaven1Click();
}

// Answers the next real font chooser: notes the face it opened on, picks
// `family` in `style` unless they are empty, and presses OK.
void answerFontChooser(QFont &opened, const QString &family = {}, const QString &style = {})
{
    // Must be called before the click that opens the chooser: that click blocks in the chooser's
    // own event loop, and the timer fires there. `opened` is held by reference and has to outlive
    // the chooser, while the two strings are copied because default arguments are gone once this
    // function returns.
    QTimer::singleShot(0, [&opened, family, style] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        // With no font chooser in front nothing is answered, and `opened` stays a default QFont.
        if (!dialog)
            return;
        opened = dialog->currentFont();
        // `style` counts only together with a family. The size the chooser opened with is carried
        // over, so a pick changes family and style but not the points.
        if (!family.isEmpty())
            dialog->setCurrentFont(QFontDatabase::font(family, style, opened.pointSize()));
        dialog->accept();
    });
}

DialogWindows::Stored storedFont(const QString &family, bool bold, bool italic)
{
    // Bold and italic are stored as the words "true" and "false", unlike the "1" and "0" of the
    // other switches: ("Arial", true, false) gives bold "true" and italic "false".
    const auto word = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return {{Key::FontName.key(), family},
            {Key::Bold.key(), word(bold)},
            {Key::Italic.key(), word(italic)},
            {Key::FontSize.key(), "30"},
            {Key::Seconds.key(), "1"}}; // as OK writes it for the stored format
}

// The chooser's style names are compared in the UI language, so the faults show
// only with Qt's Czech texts in place, as the program has them.
bool czechStyleNames()
{
    // translate() hands back the source text when no translation is loaded, so getting "Bold"
    // again means the Czech texts are absent.
    return QCoreApplication::translate("QFontDatabase", "Bold") != QStringLiteral("Bold");
}

} // namespace

// Owns the windows under test through `w`. A test that uses Form1 or Form7 assigns `w` first and
// must not keep pointers into the windows past its end.
class SettingsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogWindows> w;

private slots:
    // Qt Test runs this after each row, also after a failed check has left the test early. Without
    // it the next assignment to `w` would build new windows while the old ones still exist, since
    // make_unique runs before the old object is released.
    void cleanup() { w.reset(); }

    void formatChoiceReachesFileAndClock_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("leadingZero");
        QTest::addColumn<QString>("clockText");
        // `index` is the row in the format box. Rows 0 and 1 show seconds, rows 0 and 2 a leading
        // zero, so at 9:05:07 row 1 gives "9:05:07" and row 2 gives "09:05".
        QTest::newRow("02:34:56") << 0 << "1" << "1" << "09:05:07";
        QTest::newRow("2:34:56") << 1 << "1" << "0" << "9:05:07";
        QTest::newRow("02:34") << 2 << "0" << "1" << "09:05";
        QTest::newRow("2:34") << 3 << "0" << "0" << "9:05";
    }

    void formatChoiceReachesFileAndClock()
    {
        QFETCH(int, index);
        // Nothing chosen before and neither key in the file: every row changes all.
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {{Key::Format.key(), "-1"}});
        openDialog();
        Form7->ui->ComboBox1->setCurrentIndex(index);
        Form7->ui->BitBtn1->click();

        QVERIFY(!Form7->isVisible());
        QTEST(w->stored(Key::Seconds.key()), "seconds");
        QTEST(w->stored(Key::LeadingZero.key()), "leadingZero");
        QCOMPARE(Form1->Label3, QString::number(index));
        // The tick is called by hand instead of waited for, as the clock's text is brought up to
        // date there. The expected texts need the clock to read a fixed 9:05:07.
        Form1->Timer1Timer();
        QTEST(Form1->Label1->text(), "clockText");
        // Opening again prepares the box from the clock's format, which shows that the choice
        // survives the way there and back.
        openDialog();
        QCOMPARE(Form7->ui->ComboBox1->currentIndex(), index);
        QCOMPARE(w->messages, QStringList());
    }

    void formatOutsideTheChoicesSelectsNothing()
    {
        // The choices are rows 0 to 3, so 7 is a number but names none of them.
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {{Key::Format.key(), "7"}});
        openDialog();
        QCOMPARE(Form7->ui->ComboBox1->currentIndex(), -1);
        Form7->ui->BitBtn1->click();

        // With no row selected, OK stores seconds off and leading zero on, the same pair as for
        // row 2, hence the "09:05" below. The format itself becomes -1, not the 7 it started from.
        QCOMPARE(w->stored(Key::Seconds.key()), QStringLiteral("0"));
        QCOMPARE(w->stored(Key::LeadingZero.key()), QStringLiteral("1"));
        QCOMPARE(Form1->Label3, QStringLiteral("-1"));
        Form1->Timer1Timer();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("09:05"));
        openDialog();
        QCOMPARE(Form7->ui->ComboBox1->currentIndex(), -1);
    }

    // Enter clicks the button with the focus, or OK; Escape is "Storno". OK
    // hands the chosen format to the clock, Storno keeps the clock's.
    void keysOfTheDialog_data()
    {
        // `focus` holds a widget's object name, which the test looks up with findChild. Keys
        // travel as int to match the column's type and are cast back when used.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Enter in the format box") << "ComboBox1" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter of the keypad on a check box") << "CheckBox3" << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter on OK") << "BitBtn1" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Storno") << "BitBtn2" << int(Qt::Key_Return) << false;
        QTest::newRow("Escape in the format box") << "ComboBox1" << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape on OK") << "BitBtn1" << int(Qt::Key_Escape) << false;
    }

    void keysOfTheDialog()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // The clock starts with format 3 and the box is set to 0, so the result tells the two ways
        // out apart: "0" after OK, "3" after Storno.
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {{Key::Format.key(), "3"}});
        openDialog();
        Form7->ui->ComboBox1->setCurrentIndex(0);
        auto *target = Form7->findChild<QWidget *>(focus);
        QVERIFY(target);
        // Enter acts on the button that has the focus, so the focus has to be moved before the key
        // is sent.
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));

        QVERIFY(!Form7->isVisible());
        QCOMPARE(Form1->Label3, accepted ? u"0"_s : u"3"_s);
    }

    // The format is what the box shows: typed in full it is that choice, not
    // completed to a longer one; a text that is no choice chooses none.
    void typedFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("format");
        // "2:34" is also the beginning of "2:34:56", the format the test starts with. A box that
        // completed the text would give row 1 instead of row 3.
        QTest::newRow("2:34, the fourth choice") << "2:34" << "3";
        QTest::newRow("02:34:56, the first") << "02:34:56" << "0";
        QTest::newRow("2:3, no choice") << "2:3" << "-1";
    }

    void typedFormat()
    {
        QFETCH(QString, typed);
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {{Key::Format.key(), "1"}});
        openDialog();
        // Selecting everything makes the first typed character replace the shown format, otherwise
        // the text would be added to it.
        Form7->ui->ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(Form7->ui->ComboBox1->lineEdit(), typed);
        // Checked before OK, so a wrong format afterwards cannot be put down to completion of the
        // typed text.
        QCOMPARE(Form7->ui->ComboBox1->currentText(), typed);
        Form7->ui->BitBtn1->click();
        QTEST(Form1->Label3, "format");
    }

    void stornoDropsThePickedFont()
    {
        w = std::make_unique<DialogWindows>();
        // The clock's look is copied before the dialog opens, to have something to compare with
        // that no later step can change.
        const QFont clockFont = Form1->Label1->font();
        const TColor clockColour = Form1->Label1->fontColor();
        const bool seeThrough = Form1->Label1->isTransparent();
        openDialog();
        Form7->FontDialog1.Ask = scripted<FontChoice>({courier(12, red)});
        Form7->ui->Button3->click();
        // Inverting the current state makes this a real change whichever way the clock starts.
        Form7->ui->CheckBox1->setChecked(!seeThrough);
        Form7->ui->BitBtn2->click();

        QVERIFY(!Form7->isVisible());
        QCOMPARE(Form1->Label1->font(), clockFont);
        QCOMPARE(Form1->Label1->fontColor(), clockColour);
        QCOMPARE(Form1->Label1->isTransparent(), seeThrough);
        // Storno has to reset the dialog's own controls and choosers as well as spare the clock,
        // or the dropped choice would come back with the next OK.
        QCOMPARE(Form7->ui->CheckBox1->isChecked(), seeThrough);
        QCOMPARE(Form7->FontDialog1.Font.family(), clockFont.family());
        QCOMPARE(Form7->FontDialog1.Color, clockColour);

        openDialog();
        FontChoice offered;
        // Records what the chooser is offered and cancels. It refers to the local `offered`, so it
        // must not be called once this test has returned.
        Form7->FontDialog1.Ask = [&](const FontChoice &current, QWidget *) {
            offered = current;
            return std::nullopt;
        };
        Form7->ui->Button3->click();
        QCOMPARE(offered.Font.family(), clockFont.family());
        QCOMPARE(offered.Font.pointSize(), clockFont.pointSize());
        QCOMPARE(offered.Font.bold(), clockFont.bold());
        QCOMPARE(offered.Font.italic(), clockFont.italic());
        QCOMPARE(offered.Color, clockColour);
    }

    // A cancelled second opening of each chooser leaves the first choice in place.
    void whiteBackgroundWithGrayDigitsKeysSilver()
    {
        // The stored background is aqua, so a white one can only have come from the chooser.
        w = std::make_unique<DialogWindows>(
            DialogWindows::Stored {{Key::BackgroundColour.key(), QString::number(clAqua)}});
        openDialog();
        Form7->ColorDialog2.Ask = scripted<TColor>({clWhite, std::nullopt});
        Form7->FontDialog1.Ask = scripted<FontChoice>({courier(20, clGray), std::nullopt});
        // The first click takes white and the second gets the cancel. The font button below goes
        // through the same pair.
        Form7->ui->Button2->click();
        Form7->ui->Button2->click();
        Form7->ui->Button3->click();
        Form7->ui->Button3->click();
        Form7->ui->BitBtn1->click();

        QCOMPARE(Form1->Label1->backgroundColor(), clWhite);
        QCOMPARE(Form1->Label1->fontColor(), clGray);
        QCOMPARE(Form1->Label1->font().family(), QStringLiteral("Courier"));
        QCOMPARE(Form1->Label1->font().pointSize(), 20);
        QVERIFY(Form1->Label1->font().italic());
        // White and gray are in use for background and digits, and the window's own colour comes
        // out as silver, equal to neither.
        QCOMPARE(Form1->Color, clSilver);
        // The new 20-point font changes the space the text needs, and the window has to follow its
        // label.
        QCOMPARE(Form1->size(), Form1->Label1->size());
    }

    void okWithoutChoosersChangesOnlyCheckBoxesAndFormat()
    {
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {
            {Key::Date.key(), "1"},
            {Key::Transparent.key(), "1"},
            {Key::BackgroundColour.key(), QString::number(clAqua)},
            {Key::FontColour.key(), QString::number(clTeal)},
            {Key::Italic.key(), "true"},
            {Key::FontSize.key(), "30"}});
        const QFont clockFont = Form1->Label1->font();
        // Kept because OK without a chooser must leave the window's colour as it was, even when
        // transparency is switched off in the same step.
        const TColor key = Form1->Color;
        openDialog();
        QVERIFY(Form7->ui->CheckBox3->isChecked());
        QVERIFY(Form7->ui->CheckBox1->isChecked());
        Form7->ui->CheckBox3->setChecked(false);
        Form7->ui->CheckBox1->setChecked(false);
        Form7->ui->ComboBox1->setCurrentIndex(2);
        Form7->ui->BitBtn1->click();

        QCOMPARE(Form1->Label1->font(), clockFont);
        QCOMPARE(Form1->Label1->backgroundColor(), clAqua);
        QCOMPARE(Form1->Label1->fontColor(), clTeal);
        QCOMPARE(Form1->Color, key);
        QVERIFY(!Form1->Label1->isTransparent());
        QCOMPARE(w->stored(Key::Date.key()), QStringLiteral("0"));
        QCOMPARE(Form1->Label3, QStringLiteral("2"));
        Form1->Timer1Timer();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("09:05"));
    }

    // The group "Chování": the boxes show the clock's options, Storno keeps them,
    // OK gives them to the clock at once and its save stores them.
    void behaviourOptionsApplyOnOkOnly()
    {
        // One option starts on and the other off, so both directions of a change are covered.
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {{Key::LockPosition.key(), "1"}});
        openDialog();
        QVERIFY(!Form7->ui->MouseThroughBox->isChecked());
        QVERIFY(Form7->ui->LockPositionBox->isChecked());
        Form7->ui->MouseThroughBox->setChecked(true);
        Form7->ui->LockPositionBox->setChecked(false);
        Form7->ui->BitBtn2->click();
        QVERIFY(!Form1->behaviour().mouseThrough);
        QVERIFY(Form1->behaviour().lockPosition);

        // The boxes must be filled from the clock again: the ticks dropped by Storno may not show
        // up here.
        openDialog();
        QVERIFY(!Form7->ui->MouseThroughBox->isChecked());
        QVERIFY(Form7->ui->LockPositionBox->isChecked());
        Form7->ui->MouseThroughBox->setChecked(true);
        Form7->ui->LockPositionBox->setChecked(false);
        Form7->ui->HideOverFullScreenBox->setChecked(true);
        Form7->ui->OutlineBox->setChecked(true);
        // Measured before OK, since the outline widens the window as soon as it is applied,
        // without waiting for a tick or a save.
        const QSize plainSize = Form1->size();
        Form7->ui->BitBtn1->click();
        QVERIFY(Form1->behaviour().mouseThrough);
        QVERIFY(!Form1->behaviour().lockPosition);
        QVERIFY(Form1->behaviour().hideOverFullScreen);
        QVERIFY(Form1->look().outline);
        QVERIFY(Form1->size().width() > plainSize.width()); // room for the outline, at once
        QCOMPARE(w->stored(Key::MouseThrough.key()), QStringLiteral("(missing)")); // the clock's save stores it
        Form1->SaveSettings();
        QCOMPARE(w->stored(Key::MouseThrough.key()), QStringLiteral("1"));
        QCOMPARE(w->stored(Key::LockPosition.key()), QStringLiteral("0")); // turned off, not left "1"
        QCOMPARE(w->stored(Key::Outline.key()), QStringLiteral("1"));
        openDialog();
        QVERIFY(Form7->ui->OutlineBox->isChecked());
    }

    // The autostart entry is the setting: the box shows it, Storno leaves it, OK
    // makes or removes it.
    void startAtLoginIsTheAutostartEntry()
    {
        QTemporaryDir config;
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        // Where the autostart entry is a file under XDG_CONFIG_HOME, this keeps the test away from
        // the user's own entries.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // A failed QVERIFY returns from the function, so the variable is put back by a guard. It
        // is declared after `config` and therefore runs before the folder is deleted.
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previous); });
        const QString self = QCoreApplication::applicationFilePath();
        // An entry left by a copy of the clock elsewhere does not start this one.
        QCOMPARE(Platform::setStartsAtLogin(true, QDir::rootPath() + u"elsewhere/zorbel"_s), QString());
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {});

        openDialog();
        // An entry exists at this point, but for another path: the box answers for this program's
        // path only.
        QVERIFY(!Form7->ui->StartAtLoginBox->isChecked());
        Form7->ui->StartAtLoginBox->setChecked(true);
        Form7->ui->BitBtn2->click();
        QVERIFY(!Platform::startsAtLogin(self));

        openDialog();
        QVERIFY(!Form7->ui->StartAtLoginBox->isChecked());
        Form7->ui->StartAtLoginBox->setChecked(true);
        Form7->ui->BitBtn1->click();
        QVERIFY(Platform::startsAtLogin(self));
        QCOMPARE(w->messages, QStringList());

        openDialog();
        QVERIFY(Form7->ui->StartAtLoginBox->isChecked());
        Form7->ui->StartAtLoginBox->setChecked(false);
        Form7->ui->BitBtn1->click();
        QVERIFY(!Platform::startsAtLogin(self));
        // The entry for the other path, there from the start, must not be back once this program's
        // own has been removed.
        QVERIFY(!Platform::startsAtLogin(u"/elsewhere/zorbel"_s));
    }

    // A program whose path the session's launchers would misread (here a "$",
    // which a shell expands) gets no entry: OK shows why and keeps the dialog
    // open, and the box shows "off" when it opens again. The path is this test's
    // own, so it runs again from a copy in such a folder.
    void startAtLoginRefusesAPathLaunchersMisread()
    {
#ifdef Q_OS_WIN
        QSKIP("the Run value starts a path with a \"$\" as it is");
#else
        // The variable marks the copy started below. The copy takes this branch and returns at its
        // end, otherwise it would make and start a further copy of itself.
        if (qEnvironmentVariableIsSet("ZORBEL_REFUSED_COPY")) {
            const QString self = QCoreApplication::applicationFilePath();
            // Makes sure the copy really runs from the folder with the "$", without which the
            // refusal could not be seen.
            QVERIFY(self.contains(u'$'));
            w = std::make_unique<DialogWindows>(DialogWindows::Stored {});
            openDialog();
            Form7->ui->StartAtLoginBox->setChecked(true);
            Form7->ui->BitBtn1->click();
            QCOMPARE(w->messages,
                     QStringList {u"Unable to start "_s + self + u" at login: the path holds \"$\""_s});
            QVERIFY(Form7->isVisible());
            QVERIFY(!QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/autostart"_s));
            // The refused OK left the dialog open, so it is closed first; only then does opening
            // it prepare the box anew.
            Form7->ui->BitBtn2->click();
            openDialog();
            QVERIFY(!Form7->ui->StartAtLoginBox->isChecked());
            return;
        }
        // Beside the test, where it can run even when temporary folders cannot.
        QTemporaryDir scratch(QCoreApplication::applicationDirPath() + u"/refused-XXXXXX"_s);
        QVERIFY(scratch.isValid());
        // A shell would replace "$HOME" in this folder name by the home folder and so look for the
        // program at a different path.
        const QString copy = scratch.path() + u"/hodiny$HOME/tst_settingsdialog"_s;
        // QFile::copy does not create folders. It does carry over the permissions, which is what
        // makes the copy executable.
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ZORBEL_REFUSED_COPY"_s, u"1"_s);
        // A folder that does not exist yet, so the copy can tell from a missing "autostart" inside
        // it that nothing was written.
        environment.insert(u"XDG_CONFIG_HOME"_s, scratch.path() + u"/config"_s);
        child.setProcessEnvironment(environment);
        // Merged, so that the output shown with a failure holds both the copy's results and its
        // error output.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the current function as argument makes the copy run this one test instead of the
        // whole class.
        child.start(copy, {QString::fromLatin1(QTest::currentTestFunction())});
        QVERIFY(child.waitForFinished(50000));
        const QString said = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(said));
        // The three are initTestCase, this test and cleanupTestCase. The exit code alone would
        // also be 0 if the copy had skipped the test.
        QVERIFY2(said.contains(u"Totals: 3 passed, 0 failed"_s), qPrintable(said));
#endif
    }

    void formatThatIsNoNumberStopsThePreparation()
    {
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {
            {Key::Format.key(), "abc"},
            {Key::FontSize.key(), "30"},
            {Key::BackgroundColour.key(), QString::number(clAqua)}});
        // Read before the dialog opens, because the check below is that preparing it never got as
        // far as the background colour.
        const TColor designColour = Form7->ColorDialog2.Color;
        openDialog();

        QCOMPARE(w->messages, QStringList {"'abc' is not a valid integer value."});
        QVERIFY(Form7->isVisible());
        QCOMPARE(Form7->FontDialog1.Font.pointSize(), 30); // the first step ran
        QCOMPARE(Form7->FontDialog1.Font.family(), QStringLiteral("MS Sans Serif"));
        // The font is prepared before the format and the background colour after it, so the stored
        // aqua does not arrive here while the 30 points do.
        QCOMPARE(Form7->ColorDialog2.Color, designColour);

        // Nothing is selected, whatever an earlier opening chose: OK stores that.
        QCOMPARE(Form7->ui->ComboBox1->currentIndex(), -1);
        Form7->ui->BitBtn1->click();
        QCOMPARE(w->stored(Key::Seconds.key()), QStringLiteral("0"));
        QCOMPARE(w->stored(Key::LeadingZero.key()), QStringLiteral("1"));
        QCOMPARE(Form1->Label3, QStringLiteral("-1"));
        // Saving replaces the unreadable "abc" by the clock's current format, -1, so the next
        // start finds a number.
        Form1->SaveSettings();
        QCOMPARE(w->stored(Key::Format.key()), QStringLiteral("-1"));
    }

    void refusedWriteKeepsTheDialogOpen()
    {
        w = std::make_unique<DialogWindows>(DialogWindows::Stored {}, DialogWindows::File::Unwritable);
        openDialog();
        Form7->ColorDialog2.Ask = scripted<TColor>({clAqua});
        Form7->FontDialog1.Ask = scripted<FontChoice>({courier(20, clTeal)});
        Form7->ui->Button2->click();
        Form7->ui->Button3->click();
        // Row 3 differs from the clock's "1", so the check further down can tell whether the
        // format was taken.
        Form7->ui->ComboBox1->setCurrentIndex(3);
        Form7->ui->BitBtn1->click();

        QCOMPARE(w->messages, QStringList {"Unable to write to " + QDir::toNativeSeparators(w->iniPath) + "."});
        QVERIFY(Form7->isVisible());
        // The colours and the font reach the clock although the write fails, while the format does
        // not: Label3 keeps "1". Code that changes the order of steps in OK has to keep this
        // split.
        QCOMPARE(Form1->Label1->backgroundColor(), clAqua);
        QCOMPARE(Form1->Label1->fontColor(), clTeal);
        QCOMPARE(Form1->Label1->font().family(), QStringLiteral("Courier"));
        QCOMPARE(Form1->Label3, QStringLiteral("1"));
        QVERIFY(!Form7->Accepted);
    }

    // The real font chooser, answered by a script that clicks its colour button.
    void fontChooserOffersTheColour_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }

    void fontChooserOffersTheColour()
    {
        QFETCH(bool, confirm);
        bool sawColourButton = false;
        // Queued before askFont is called, as that call returns only when the chooser closes.
        // Capturing by reference is fine because the timer fires during the call, while the locals
        // still exist.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() != QStringLiteral("Barva..."))
                    continue;
                sawColourButton = true;
                // The same trick one level deeper: button->click() does not return until the
                // colour chooser closes, so its answer must be waiting before the click.
                QTimer::singleShot(0, [] {
                    if (auto *colours = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
                        // A TColor keeps red in its lowest byte, the reverse of QColor's order.
                        // Without toQColor, 0x0000FF would be taken for blue.
                        colours->setCurrentColor(toQColor(red));
                        colours->accept();
                    }
                });
                button->click();
            }
            QFont font = dialog->currentFont();
            font.setPointSize(17);
            dialog->setCurrentFont(font);
            // Colour and size have been changed by now in both rows, so a cancel has something to
            // throw away.
            confirm ? dialog->accept() : dialog->reject();
        });
        const std::optional<FontChoice> chosen = askFont(courier(12, clBlack), nullptr);

        QVERIFY(sawColourButton);
        QCOMPARE(chosen.has_value(), confirm);
        if (confirm) {
            QCOMPARE(chosen->Color, red);
            QCOMPARE(chosen->Font.pointSize(), 17);
        }
    }

    // Fontconfig draws the missing "Arial" with its metric twin "Liberation Sans".
    void fontChooserOkWithoutChangeKeepsFontAndFile_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("drawnStyle");
        QTest::newRow("installed, bold") << "Liberation Sans" << true << false << "Bold";
        QTest::newRow("installed, italic") << "Liberation Sans" << false << true << "Italic";
        QTest::newRow("missing, bold") << "Arial" << true << false << "Bold";
        QTest::newRow("missing, bold italic") << "Arial" << true << true << "Bold Italic";
    }

    void fontChooserOkWithoutChangeKeepsFontAndFile()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
#ifdef Q_OS_WIN
        if (family == u"Arial")
            QSKIP("Windows has Arial: drawing a missing Arial with its metric twin is fontconfig's");
#endif
        QVERIFY(czechStyleNames());
        w = std::make_unique<DialogWindows>(storedFont(family, bold, italic));
        // Saving once first gives a file as the clock itself writes it. Compared with the bare
        // test keys, the second save would differ even if no setting had changed.
        Form1->SaveSettings();
        const QByteArray saved = fileBytes(w->iniPath);
        const QFont clockFont = Form1->Label1->font();
        openDialog();
        QFont opened;
        answerFontChooser(opened);
        // The chooser opens inside this click, so the answer has to be queued already.
        Form7->ui->Button3->click();
        Form7->ui->BitBtn1->click();

        // For a stored "Arial" the chooser stands on the face drawn for it, yet the clock's font
        // below must still be the one it had. Taking over the chooser's font blindly would rename
        // it to "Liberation Sans".
        QCOMPARE(opened.family(), QStringLiteral("Liberation Sans"));
        QTEST(opened.styleName(), "drawnStyle");
        QCOMPARE(opened.pointSize(), 30);
        QCOMPARE(Form1->Label1->font(), clockFont);
        Form1->SaveSettings();
        QCOMPARE(fileBytes(w->iniPath), saved);
        QCOMPARE(w->messages, QStringList());
    }

    // What is changed in the chooser is taken; a missing family keeps its name as
    // long as the face drawn for it stays chosen.
    void fontChooserChangeIsTaken_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("pickFamily");
        QTest::addColumn<QString>("pickStyle");
        QTest::addColumn<QString>("clockFamily");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Only the style differs from the drawn face: bold goes, but "Arial" stays. In the next
        // row another family is picked, and its name replaces "Arial".
        QTest::newRow("missing family, other style") << "Arial" << "Liberation Sans" << "Regular" << "Arial" << false << false;
        QTest::newRow("missing family, other family") << "Arial" << "Liberation Serif" << "Bold" << "Liberation Serif" << true << false;
        QTest::newRow("installed, italic added") << "Liberation Sans" << "Liberation Sans" << "Bold Italic" << "Liberation Sans" << true << true;
    }

    void fontChooserChangeIsTaken()
    {
        QFETCH(QString, family);
        QFETCH(QString, pickFamily);
        QFETCH(QString, pickStyle);
#ifdef Q_OS_WIN
        // Only the row that picks the twin itself depends on fontconfig; the one that picks
        // "Liberation Serif" runs everywhere.
        if (family == u"Arial" && pickFamily == u"Liberation Sans")
            QSKIP("Windows has Arial: drawing a missing Arial with its metric twin is fontconfig's");
#endif
        QVERIFY(czechStyleNames());
        // Each row starts from bold without italic, so "Regular" has to switch bold off and "Bold
        // Italic" has to add italic.
        w = std::make_unique<DialogWindows>(storedFont(family, true, false));
        openDialog();
        QFont opened;
        answerFontChooser(opened, pickFamily, pickStyle);
        Form7->ui->Button3->click();
        Form7->ui->BitBtn1->click();

        QTEST(Form1->Label1->font().family(), "clockFamily");
        QTEST(Form1->Label1->font().bold(), "bold");
        QTEST(Form1->Label1->font().italic(), "italic");
        Form1->SaveSettings();
        QTEST(w->stored(Key::FontName.key()), "clockFamily");
        QCOMPARE(w->stored(Key::Italic.key()),
                 Form1->Label1->font().italic() ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // The disabled look is the grayed picture drawn for it, not one Qt makes up.
    void buttonsShowTheirPictures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("grayed");
        QTest::newRow("OK") << "BitBtn1" << ":/images/tick.png" << ":/images/tick-disabled.png";
        QTest::newRow("Storno") << "BitBtn2" << ":/images/cross.png" << ":/images/cross-disabled.png";
    }

    void buttonsShowTheirPictures()
    {
        QFETCH(QString, button);
        QFETCH(QString, picture);
        QFETCH(QString, grayed);
        w = std::make_unique<DialogWindows>();
        const QIcon icon = Form7->findChild<QPushButton *>(button)->icon();
        // Premultiplied: fully transparent pixels compare equal whatever colour they carried.
        const auto pixels = [](const QImage &image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        // QImage compares sizes as well as pixels, so the picture files have to be 18 by 18 like
        // the pixmap asked for here.
        QCOMPARE(pixels(icon.pixmap(QSize(18, 18), QIcon::Normal).toImage()), pixels(QImage(picture)));
        QCOMPARE(pixels(icon.pixmap(QSize(18, 18), QIcon::Disabled).toImage()), pixels(QImage(grayed)));
    }

    // The clock is no window Qt counts, so closing the dialog could look like
    // closing the program's last window.
    void closingTheDialogLeavesTheProgramRunning()
    {
        w = std::make_unique<DialogWindows>();
        Form1->show();
        // The dialog is both opened and closed inside the callback, so the check covers the moment
        // its window disappears while the clock is still showing.
        QVERIFY(DialogWindows::loopSurvives([] {
            openDialog();
            Form7->ui->BitBtn2->click();
        }));
    }
};

// Creates the QApplication that widgets need before the test object is made, then runs the private
// slots.
QTEST_MAIN(SettingsDialogTest)
#include "tst_settingsdialog.moc"
