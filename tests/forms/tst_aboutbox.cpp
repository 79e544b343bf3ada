// The about box: what it says, its fixed size, and that "O aplikaci..." never
// makes a second box.
#include "dialogwindows.h"

#include "globals.h"
#include "dialogstacking.h"
#include "xzorbel.h"
#include "zorbeloaplikaci.h"
#include "ui_zorbeloaplikaci.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

class AboutBoxTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogWindows> w;

    static int visibleBoxes()
    {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += qobject_cast<TForm3 *>(window) && window->isVisible();
        return count;
    }

    // Centred on the clock's screen, within what the frame's estimate may miss
    // (the box is placed before it has a frame); the rule is in tst_dialogplacement.
    static bool centred()
    {
        const QPoint centre = clockScreen()->availableGeometry().center();
        return (Form3->frameGeometry().center() - centre).manhattanLength() <= 16;
    }

private slots:
    void init() { w = std::make_unique<DialogWindows>(); }
    void cleanup() { w.reset(); }

    void labelsSayNameMakersContactAndYear_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::newRow("name") << "Label1" << "Zorbel 1.0 CZ" << "název programu";
        QTest::newRow("makers") << "Label2" << "Tým Zorbel" << "jméno autora";
        QTest::newRow("contact") << "Label3" << "email: " ZORBEL_CONTACT_EMAIL << "Emailová adresa autora ";
        QTest::newRow("year") << "Label4" << "2004" << "rok výroby programu";
    }

    void labelsSayNameMakersContactAndYear()
    {
        QFETCH(QString, label);
        const QLabel *shown = Form3->findChild<QLabel *>(label);
        QVERIFY(shown);
        QTEST(shown->text(), "text");
        QTEST(shown->toolTip(), "hint");
        // The whole text shows, clear of the pictures, whatever font stands in for
        // the design's and however long the contact address is.
        QVERIFY(shown->width() >= shown->sizeHint().width());
        QVERIFY(Form3->rect().contains(shown->geometry()));
        for (const QLabel *image : Form3->findChildren<QLabel *>(QRegularExpression("^Image")))
            QVERIFY2(!image->geometry().intersects(shown->geometry()), qPrintable(image->objectName()));
    }

    // The address's letters, as painted, keep clear of the pictures on both
    // sides of its line: nothing but the box's colour within a few pixels of them.
    void contactLineKeepsAGapFromThePictures()
    {
        Form1->Npovda1Click();
        const QImage box = Form3->grab().toImage();
        const QRect line = Form3->ui->Label3->geometry();
        const QRgb background = box.pixel(Form3->ui->Image4->geometry().right() + 2, line.top());
        constexpr int gap = 4;
        for (const int x0 : {Form3->ui->Image4->geometry().right() + 1, Form3->ui->Image3->x() - gap}) {
            for (int x = x0; x < x0 + gap; ++x)
                for (int y = line.top(); y <= line.bottom(); ++y)
                    QVERIFY2(box.pixel(x, y) == background, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }

    void boxHasFixedSizeAndShowsTheIcon()
    {
        Form1->Npovda1Click();
        QCOMPARE(Form3->size(), QSize(273, 258));
        QCOMPARE(Form3->minimumSize(), Form3->maximumSize());
        QVERIFY(!(Form3->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        for (const QLabel *image : {Form3->ui->Image1, Form3->ui->Image2, Form3->ui->Image3, Form3->ui->Image4,
                                    Form3->ui->Image5, Form3->ui->Image6})
            QCOMPARE(image->pixmap().size(), QSize(32, 32));
        QVERIFY(!Form3->ui->BitBtn1->button(QDialogButtonBox::Ok)->icon().isNull());
    }

    void secondOpeningLeavesOneBoxWhereItIs()
    {
        Form1->Npovda1Click();
        QVERIFY(centred());
        Form3->move(Form3->pos() + QPoint(40, 30));
        const QPoint moved = Form3->pos();
        Form1->Npovda1Click();
        QCOMPARE(visibleBoxes(), 1);
        QCOMPARE(Form3->pos(), moved);

        Form3->ui->BitBtn1->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!Form3->isVisible());
        Form1->Npovda1Click();
        QCOMPARE(visibleBoxes(), 1);
        QVERIFY(centred());
    }

    // The clock is no window Qt counts, so closing the box could look like
    // closing the program's last window.
    void closingTheBoxLeavesTheProgramRunning()
    {
        Form1->show();
        QVERIFY(DialogWindows::loopSurvives([] {
            Form1->Npovda1Click();
            Form3->ui->BitBtn1->button(QDialogButtonBox::Ok)->click();
        }));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
