#include "mainwindow.h"

#include "formwidget.h"
#include "linebatcher.h"
#include "scratchworkdir.h"

#include <QtTest>

#include <QTextBrowser>

// Run only under a locale whose digits are not ASCII (see CMakeLists.txt): the
// recording file and the log keep their ASCII stamps whatever the locale.
class TestLocaleStamps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingLine();
    void logStamp();
};

void TestLocaleStamps::initTestCase()
{
    // Under ASCII digits these cases would pass whatever the stamps are built with.
    const QLocale system = QLocale::system();
    QVERIFY2(system.zeroDigit() != QLatin1Char('0'), qPrintable(system.name()));
    QCOMPARE(QLocale().zeroDigit(), system.zeroDigit());
}

void TestLocaleStamps::recordingLine()
{
    LineBatcher batcher;
    const QDateTime at(QDate(2026, 12, 16), QTime(9, 5, 7, 640));
    QCOMPARE(batcher.makeLine(1234, at.toMSecsSinceEpoch()), QStringLiteral("[2026-12-16 09:05:07]    1234"));
    QCOMPARE(batcher.makeLine(56, at.addSecs(3600).toMSecsSinceEpoch()), QStringLiteral("[2026-12-16 10:05:07]    56"));
}

void TestLocaleStamps::logStamp()
{
    ScratchWorkDir workDir;
    QVERIFY(workDir.isValid());
    MainWindow window;
    const QTime before = QTime::currentTime();
    emit window.updateInfoLabelSignal(QStringLiteral("abc"));
    const QTime after = QTime::currentTime();

    const QString line = formWidget<QTextBrowser>(&window, "infoLabel")->toPlainText();
    const auto stamped = [](const QTime &time) {
        return QLocale::c().toString(time, QStringLiteral("[hh:mm:ss]")) + QStringLiteral("abc");
    };
    QVERIFY2(line == stamped(before) || line == stamped(after), qPrintable(line));
}

QTEST_MAIN(TestLocaleStamps)
#include "tst_localestamps.moc"
