#include "testmain.h"
#include "ui/listtexts.h"

#include <QCoreApplication>

namespace {

FamilyDetails Mincho()
{
    return {QStringLiteral("IPA明朝"), {QStringLiteral("IPAMincho")}, {QStringLiteral("Regular")}, true};
}

} // namespace

class ListTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void fontCountCaption_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1 << QStringLiteral("インストールフォント　1　個");
        QTest::newRow("none") << 0 << QStringLiteral("インストールフォント　0　個");
        QTest::newRow("more than 16 bits hold") << 40000 << QStringLiteral("インストールフォント　40000　個");
    }

    void fontCountCaption()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(FontCountCaption(QStringLiteral("インストールフォント"), count), expected);
    }

    void toolTipTexts_data()
    {
        QTest::addColumn<FamilyDetails>("details");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("tip");
        QTest::newRow("one style, nothing missing")
            << Mincho() << "" << "IPA明朝\nIPAMincho\nRegular のみ";
        QTest::newRow("several styles, characters missing")
            << FamilyDetails{QStringLiteral("DejaVu Sans"), {}, {"Book", "Bold", "Oblique"}, false} << "あいう"
            << "DejaVu Sans\nBook, Bold, Oblique\nあ い う がありません";
        QTest::newRow("several other names")
            << FamilyDetails{QStringLiteral("A"), {"B", "C"}, {}, false} << "𠮷" << "A\nB, C\n𠮷 がありません";
        QTest::newRow("a long list is cut")
            << FamilyDetails{QStringLiteral("A"), {}, {}, false} << QStringLiteral("x").repeated(41)
            << "A\n" + QStringLiteral("x ").repeated(40) + "… がありません";
    }

    void toolTipTexts()
    {
        QFETCH(FamilyDetails, details);
        QFETCH(QString, missing);
        QTEST(FamilyToolTip(details, missing), "tip");
    }};

GLYVANTA_TEST_MAIN(ListTextsTest, QCoreApplication, {})
#include "tst_listtexts.moc"
