#include "fonts/fontconfigsource.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"
#include "ui/programdirectory.h"
#include "ui/qttexts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareHtmlView();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("glyvanta"));
    UseJapaneseQtTexts();

    FontconfigSource fonts;
    frmMain window(ProgramDirectory(), fonts);
    if (window.Ended())
        return window.ExitCode();
    QObject::connect(&window, &frmMain::ProgramEnded, &app, [](int code) { QCoreApplication::exit(code); });
    window.show();
    const int code = app.exec();
    return window.Ended() ? window.ExitCode() : code;
}
