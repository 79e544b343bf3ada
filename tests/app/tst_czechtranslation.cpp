// Qt's own texts speak Czech whatever the system language.
#include "czechtranslation.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// Reads a standard button's text before and after loadCzechTranslation is applied to the
// application, then checks a colour dialog made afterwards.
class CzechTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void standardDialogsSpeakCzechUnderAnEnglishSystem()
    {
        // Must come before the load: finding English here shows that the Czech below comes from
        // it.
        QDialogButtonBox before(QDialogButtonBox::Cancel);
        QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

        loadCzechTranslation(*qApp);
        QDialogButtonBox after(QDialogButtonBox::Cancel);
        QCOMPARE(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
        QColorDialog colours;
        QVERIFY(!colours.findChildren<QPushButton *>().isEmpty());
        // Only the English title is ruled out, whatever the Czech wording.
        QVERIFY(colours.windowTitle() != QStringLiteral("Select Color"));
    }
};

QTEST_MAIN(CzechTranslationTest)
#include "tst_czechtranslation.moc"
