// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "testmain.h"
#include "testprocess.h"

#include <QCoreApplication>

// The program's own lines on standard error are switched by QT_LOGGING_RULES and follow
// QT_MESSAGE_PATTERN; without either they are printed as they are. A command's results on
// standard output are no log lines and stay whatever the rules.
class LoggingTest : public QObject
{
    Q_OBJECT
private slots:
    void rulesSwitchTheLines_data()
    {
        QTest::addColumn<QString>("rules");  // empty: none
        QTest::addColumn<QString>("pattern");  // empty: none
        QTest::addColumn<QByteArray>("errors");
        // Setting GLYVANTA_NO_INTERPOSE makes the program log exactly this line, which the rules
        // then switch. The other rows expect either all of it or nothing.
        const QByteArray line = "Glyvanta: GLYVANTA_NO_INTERPOSE=1: fontconfig answers every call itself\n";
        QTest::newRow("on by default") << ""
                                       << "" << line;
        QTest::newRow("its category off") << "glyvanta.fonts=false"
                                          << "" << QByteArray();
        QTest::newRow("its level off") << "glyvanta.fonts.info=false"
                                       << "" << QByteArray();
        QTest::newRow("every line of the program off") << "glyvanta.*=false"
                                                       << "" << QByteArray();
        // A rule for a different category must leave the line alone.
        QTest::newRow("another category off") << "glyvanta.engine=false"
                                              << "" << line;
        QTest::newRow("Qt's own off") << "qt.*=false"
                                      << "" << line;
        // The pattern puts category and type before the message. The "Glyvanta: " prefix is part
        // of the message itself, so it stays.
        QTest::newRow("a pattern asked for") << ""
                                             << "%{category}|%{type}|%{message}"
                                             << "glyvanta.fonts|info|" + line;
    }

    void rulesSwitchTheLines()
    {
        QFETCH(QString, rules);
        QFETCH(QString, pattern);
        QFETCH(QByteArray, errors);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GLYVANTA_NO_INTERPOSE"), QStringLiteral("1"));
        // Values from the caller's shell would change the result, so both are removed first and
        // set again only where a row asks for them.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        if (!rules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        if (!pattern.isEmpty())
            env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), pattern);
        const SeparateRunResult run = RunSeparately(QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--list")}, env);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.errors, errors);
        // Without this check, output that was empty in every row would pass the comparison below.
        QVERIFY2(run.output.contains("Fixture Latin"), run.output.constData());
        // The first row to run supplies the output that later rows must match byte for byte.
        if (m_listed.isEmpty())
            m_listed = run.output;
        QCOMPARE(run.output, m_listed);
    }

private:
    // Kept from row to row, because one test object runs them all.
    QByteArray m_listed;
};

GLYVANTA_TEST_MAIN(LoggingTest, QCoreApplication, UseFixtureFonts())

#include "tst_logging.moc"
