// Writes the two files over and over, in turn with two contents each, until it is killed.
// usage: fault_writer DIR
#include "core/comparisonpage.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    FontSelection table;
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        ApplyFontCheck(table, QStringLiteral("Font %1").arg(i), true);
    const QString samples[] = {QString(256, QChar(0x3042)), QString(200, QLatin1Char('b'))};
    for (unsigned long i = 0;; ++i) {
        const QString &sample = samples[i % 2];
        WriteComparisonPage(dir, table, QStringLiteral("30"), sample);
        SaveSampleText(dir, sample);
    }
}
