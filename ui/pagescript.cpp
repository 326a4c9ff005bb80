// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pagescript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Keeps at most one script of this name on a web page. Whatever was installed under the name is
// removed before the new one is inserted, so repeated calls do not pile up.
const QString kScriptName = QStringLiteral("glyvanta-page-script");

}  // namespace

void InstallPageScript(QWebEnginePage *page, const QString &script)
{
    QWebEngineScriptCollection &scripts = page->scripts();
    // find() returns a list of its own, so removing from the collection does not upset the loop.
    for (const QWebEngineScript &old : scripts.find(kScriptName))
        scripts.remove(old);
    if (script.isEmpty())
        return;
    QWebEngineScript pageScript;
    pageScript.setName(kScriptName);
    pageScript.setWorldId(QWebEngineScript::ApplicationWorld);
    pageScript.setInjectionPoint(QWebEngineScript::DocumentReady);
    pageScript.setRunsOnSubFrames(false);
    pageScript.setSourceCode(script);
    scripts.insert(pageScript);
}
