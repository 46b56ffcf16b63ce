#include "mainwindow.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    // The worker threads wait only for posted calls and the port: Qt's own event
    // loop wakes them far more cheaply than glib's. The GUI thread keeps glib,
    // which the platform's native dialogs need. Set before any thread starts.
    qputenv("QT_NO_THREADED_GLIB", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication app(argc, argv);
    // Taken from the application once it exists, so that it keeps the
    // platform's family and size; a font built earlier has neither.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    TerminationSignals terminationSignals;
    MainWindow window;
    window.show();
    return app.exec();
}
