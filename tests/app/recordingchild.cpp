// The tool as its own process for the termination test: the window and the
// signal handling that main uses, recording from the pty given as the first
// argument into the file given as the second. It says "connected" on standard
// output once the link is up and "shown <text>" whenever the distance label
// changes, so the test knows what has been decoded before it sends a signal.

#include "devicetables.h"
#include "formwidget.h"
#include "mainwindow.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TerminationSignals terminationSignals;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: recordingchild <port> <recording file>\n");
        return 2;
    }

    MainWindow window;
    window.show();
    setSaveFilePath(args.at(2));
    auto *ports = formWidget<QComboBox>(&window, "portListBox");
    ports->addItem(args.at(1));
    ports->setCurrentIndex(ports->count() - 1);
    formWidget<QPushButton>(&window, "linkBtn")->click();

    auto *log = formWidget<QTextBrowser>(&window, "infoLabel");
    auto *distance = formWidget<QLabel>(&window, "distanceValueLabel");
    bool connected = false;
    QString shown = distance->text();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!connected && log->toPlainText().endsWith(QStringLiteral(" 连接成功"))) {
            connected = true;
            std::printf("connected\n");
        }
        if (distance->text() != shown) {
            shown = distance->text();
            std::printf("shown %s\n", qPrintable(shown));
        }
        std::fflush(stdout);
    });
    watch.start(10);
    return app.exec();
}
