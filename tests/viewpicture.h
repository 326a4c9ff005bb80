// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

// The view's picture of html written to path and loaded, once the page has said it is drawn
// (after its fonts are ready, where asked) and two grabs in a row are the same: the frame with
// the fonts has come. A null image when either does not come within 20 s.
inline QImage PictureOfPage(QWebEngineView &view, const QString &path, const QString &html, bool afterFontsReady)
{
    QFile page(path);
    if (!page.open(QIODevice::WriteOnly))
        return {};
    const QString marker = QStringLiteral("drawn ") + path;
    const QString drawn =
        QStringLiteral("requestAnimationFrame(() => requestAnimationFrame(() => document.title = '%1'))").arg(marker);
    page.write((html
                + QStringLiteral("<script>%1</script>")
                      .arg(afterFontsReady ? QStringLiteral("document.fonts.ready.then(() => %1);").arg(drawn)
                                           : drawn + QLatin1Char(';')))
                   .toUtf8());
    page.close();
    view.load(QUrl::fromLocalFile(path));
    if (!QTest::qWaitFor([&] { return view.title() == marker; }, 20000))
        return {};
    QImage last;
    QImage now;
    if (!QTest::qWaitFor(
            [&] {
                now = view.grab().toImage();
                const bool same = now == last && !now.isNull();
                last = now;
                return same;
            },
            20000))
        return {};
    return now;
}
