#include "fonts/fontconfigsource.h"
#include "ui/desktop.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"
#include "ui/programdirectory.h"
#include "ui/qttexts.h"

#include <QProcess>

int main(int argc, char *argv[])
{
    PrepareHtmlView();
    const auto app = StartApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("glyvanta"));
    UseJapaneseQtTexts();

    const std::optional<QString> directory = ProgramDirectory();
    if (!directory)
        return 1;
    FontconfigSource fonts;
    frmMain window(*directory, fonts);
    if (window.Ended())
        return window.ExitCode();
    QObject::connect(&window, &frmMain::ProgramEnded, app.get(), [](int code) { QCoreApplication::exit(code); });
    window.show();
    const int code = app->exec();
    if (window.RestartWanted())
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    return window.Ended() ? window.ExitCode() : code;
}
