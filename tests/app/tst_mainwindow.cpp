/*
 * Drives a full MainWindow through its form to check language switching, model-dependent rate
 * controls, press styling, the info log and live readout labels, the connect and disconnect
 * buttons with their stored settings, the sensor commands the window emits and the choice of a
 * recording file. Each case runs in a fresh scratch working directory, because the window reads
 * and writes setting.ini there, with the recording path emptied before and after and a new window
 * built by makeWindow. Widgets are reached by object name through child. Results are read from
 * signals caught with QSignalSpy, captured debug messages, files on disk, the log view and shared
 * state such as isChinese, currentModel() and saveFilePath(). SaveDialogDriver answers file
 * dialogs and questions, and ListedPortsWindow stands in a port list the case sets.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "boundedwait.h"
#include "devicetables.h"
#include "formwidget.h"
#include "gridplot.h"
#include "messagecapture.h"
#include "savedialogdriver.h"
#include "scratchworkdir.h"

#include <QtTest>

#include <QFileDialog>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QSettings>

#include <memory>

namespace {

// The declaration appended while a button is held down; press checks expect it right after the
// button's own sheet, with no separator.
const QString pressedDeclaration = QStringLiteral("background-color: rgb(69, 104, 152);");

// The sheets the language switch sets: the active side takes the same darker background a press
// adds, the idle side the lighter one. Unlike the form's sheets they have no line breaks and use
// 18px.
const QString langLeftIdle = QStringLiteral(
        "background-color: rgb(125, 152, 187);color: rgb(255, 255, 255);font-size: 18px;text-align: left;"
        "border-top-left-radius: 5px;border-top-right-radius: 0px;border-bottom-left-radius: 5px;"
        "border-bottom-right-radius: 0px;");
const QString langLeftActive = QStringLiteral(
        "background-color: rgb(69, 104, 152);color: rgb(255, 255, 255);font-size: 18px;text-align: left;"
        "border-top-left-radius: 5px;border-top-right-radius: 0px;border-bottom-left-radius: 5px;"
        "border-bottom-right-radius: 0px;");
const QString langRightIdle = QStringLiteral(
        "background-color: rgb(125, 152, 187);color: rgb(255, 255, 255);font-size: 18px;text-align: right;"
        "border-top-left-radius: 0px;border-top-right-radius: 5px;border-bottom-left-radius: 0px;"
        "border-bottom-right-radius: 5px;");
const QString langRightActive = QStringLiteral(
        "background-color: rgb(69, 104, 152);color: rgb(255, 255, 255);font-size: 18px;text-align: right;"
        "border-top-left-radius: 0px;border-top-right-radius: 5px;border-bottom-left-radius: 0px;"
        "border-bottom-right-radius: 5px;");
// The sheets the model widgets give the rate button, one per enabled state; the disabled one greys
// background and text.
const QString buttonEnabled = QStringLiteral(
        "color: rgb(255, 255, 255);background-color: rgb(125, 152, 187);border: 2px solid;"
        "border-color: rgb(26, 95, 180);font: 18px 'Times New Roman';border-radius: 5px;");
const QString buttonDisabled = QStringLiteral(
        "color: rgb(125, 152, 187);background-color: rgb(222, 221, 218);border: 2px solid;"
        "border-color: rgb(125, 152, 187);font: 18px 'Times New Roman';border-radius: 5px;");
// The matching sheets for the spin box, again differing only in the colours of text and border.
const QString spinEnabled = QStringLiteral(
        "color: rgb(59, 79, 130);border: 2px solid; border-color: rgb(26, 95, 180);border-radius: 0;"
        "font: 18px 'Times New Roman';text-align: center");
const QString spinDisabled = QStringLiteral(
        "color: rgb(125, 152, 187);border: 2px solid; border-color: rgb(125, 152, 187);border-radius: 0;"
        "font: 18px 'Times New Roman';text-align: center");
// The button sheet exactly as the form writes it, line breaks included; the rate button's press
// effect keeps coming back to this one even after the model widgets replace it.
const QString formButtonStyle = QStringLiteral(
        "background-color: rgb(125, 152, 187);\ncolor: rgb(255, 255, 255);\nfont: 18px \"黑体\";\n"
        "border-radius: 5px;\nborder: 2px solid #4a76b3;");

// The boxes' items as the user must see them, written out rather than taken
// from the device tables, so that a wrong table entry shows here too.
const QStringList models = { "KLR10", "KLR20", "KLR50", "KLVR50", "KLVR100", "KLVR200", "KLVR300", "KLVR600", "KLVR1500" };
// The last entry is 230400, after 921600; settingsRestore's "last entries" row depends on that
// order.
const QStringList baudRates = { "9600", "19200", "38400", "115200", "256000", "460800", "921600", "230400" };
// The rates offered by the combo box for the second and for the third model; the third lacks 200.
const QStringList klr20Rates = { "1", "10", "20", "50", "100", "200" };
const QStringList klr50Rates = { "1", "10", "20", "50", "100" };

// What QSerialPortInfo lists on this machine, in its order, to compare the port box with after a
// refresh; it may be empty.
QStringList availablePortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

// The box's item texts in order; an empty box gives an empty list.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// An empty document gives an empty list rather than one empty line, so a cleared log has size 0.
QStringList logLines(const QTextEdit *log)
{
    const QString text = log->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A window whose port list the test sets: this machine may list no serial
// port at all, or only ones that cannot be told apart.
class ListedPortsWindow : public MainWindow
{
public:
    // The names the next refresh returns; changing them has no effect until something refreshes
    // the box, such as the disconnect click.
    QStringList names;

protected:
    // Replaces the real port lookup, so the names the box shows are known.
    QStringList availablePortNames() const override { return names; }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Language switch
    void languageTexts_data();
    void languageTexts();
    void languageButtonsAndLog();
    void unknownLanguageCode();
    void axisTitle_data();
    void axisTitle();
    void languageFonts();

    // Model-dependent widgets
    void modelWidgets_data();
    void modelWidgets();
    void klr20ThenKlr50();
    void klr20ThenKlvr50();
    void nameDiffersFromCurrentModel();

    // Press effect
    void pressEffect_data();
    void pressEffect();
    void rateButtonPressAfterModelUpdate();
    void languageButtonsHaveNoPressEffect();

    // Assembly, log and live labels
    void startWithoutSettings();
    void logLinesAreStampedAndCentred();
    void logKeepsLastTwenty();
    void liveLabelsShowTextsAsTheyCome();
    void logShowsPlainText_data();
    void logShowsPlainText();
    void dialogKeepsItsOwnLook();

    // Connection controls, port list, settings
    void settingsRestore_data();
    void settingsRestore();
    void connectWritesSettings();
    void disconnectRefreshesPortsAndWritesNothing();
    void refreshKeepsChosenPort_data();
    void refreshKeepsChosenPort();
    void portBoxReleaseRefreshesPorts_data();
    void portBoxReleaseRefreshesPorts();
    void clearDisplay();

    // Sensor commands
    void baudRateCommand_data();
    void baudRateCommand();
    void rateCommand_data();
    void rateCommand();
    void rateCommandWithoutRateIsRefused();
    void acknowledgement_data();
    void acknowledgement();

    // Recording-file choice
    void chooseRecordingFile_data();
    void chooseRecordingFile();
    void chooseExistingFileEmptiesIt();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void chooseUnwritableFile_data();
    void chooseUnwritableFile();
    void pathWithMarkupShownAsItIs();
    void cancelledDialogChangesNothing();
    void clearFilePath();

private:
    template<typename T>
    T *child(const char *name) const
    {
        // Looks a form widget of the current window up by object name through formWidget.
        return formWidget<T>(window.get(), name);
    }
    // Resets first, so the old window is gone before the new one reads setting.ini at
    // construction.
    void makeWindow();
    // Selects by text as a user would, so the box's change runs the window's model update; a text
    // that is not an item fails the case.
    void selectModel(const QString &model);
    QString yTitle() const;
    // The log view's lines, used after each action to see what the window wrote.
    QStringList log() const { return logLines(child<QTextBrowser>("infoLabel")); }

    std::unique_ptr<ScratchWorkDir> workDir;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindow::init()
{
    SKIP_IF_WAITS_SPENT();
    // "setting.ini" lives in the working directory: each case starts without one.
    workDir = std::make_unique<ScratchWorkDir>();
    QVERIFY(workDir->isValid());
    // The recording path lives outside the window, so each case starts without one whatever the
    // last case chose.
    setSaveFilePath(QString());
    makeWindow();
}

void TestMainWindow::cleanup()
{
    // The window goes first, before the recording path is emptied and the directory it worked in
    // is removed.
    window.reset();
    setSaveFilePath(QString());
    workDir.reset();
}

void TestMainWindow::makeWindow()
{
    window.reset();
    window = std::make_unique<MainWindow>();
}

void TestMainWindow::selectModel(const QString &model)
{
    auto *box = child<QComboBox>("moduleTypeBox");
    const int index = box->findText(model);
    QVERIFY2(index >= 0, qPrintable(model));
    box->setCurrentIndex(index);
}

QString TestMainWindow::yTitle() const
{
    return window->findChild<GridPlot *>()->axisTitle(QwtPlot::yLeft).text();
}

// The window's translations use an ASCII colon, unlike the form's full-width one, so even the
// Chinese column differs from the form texts.
void TestMainWindow::languageTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    QTest::newRow("moduleTypeLabel") << "moduleTypeLabel" << QStringLiteral("型号:") << "Product:";
    QTest::newRow("scanPortLabel") << "scanPortLabel" << QStringLiteral("串口:") << "COM:";
    QTest::newRow("baudRateLabel") << "baudRateLabel" << QStringLiteral("波特率:") << "Baudrate:";
    QTest::newRow("linkBtn") << "linkBtn" << QStringLiteral("连接") << "Connect";
    QTest::newRow("unlinkBtn") << "unlinkBtn" << QStringLiteral("断开") << "Disconnect";
    QTest::newRow("setBaudRateBtn") << "setBaudRateBtn" << QStringLiteral("设置波特率") << "Set Baudrate";
    QTest::newRow("setFrequencyBtn") << "setFrequencyBtn" << QStringLiteral("设置频率") << "Set Rate";
    QTest::newRow("saveFileLabel") << "saveFileLabel" << QStringLiteral("手动保存文件") << "Manually Save The File";
    QTest::newRow("saveFilePathLabel") << "saveFilePathLabel" << QStringLiteral("数据文件名:") << "FileName:";
    QTest::newRow("saveFileBtn") << "saveFileBtn" << QStringLiteral("保存") << "Save";
    QTest::newRow("clearFilePathBtn") << "clearFilePathBtn" << QStringLiteral("清空") << "Clear";
    QTest::newRow("clearShowDataBtn") << "clearShowDataBtn" << QStringLiteral("清空显示数据") << "Clear The Display Data";
    QTest::newRow("distanceLabel") << "distanceLabel" << QStringLiteral("距离:") << "Dist:";
    QTest::newRow("DpsLabel") << "DpsLabel" << QStringLiteral("频率:") << "Rate:";
    // Not translated: they keep the form's texts in both languages.
    QTest::newRow("setChinBtn") << "setChinBtn" << QStringLiteral("  中文") << QStringLiteral("  中文");
    QTest::newRow("setEnBtn") << "setEnBtn" << "ENGLISH  " << "ENGLISH  ";
    QTest::newRow("distanceValueLabel") << "distanceValueLabel" << "0.0" << "0.0";
}

void TestMainWindow::languageTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    QWidget *w = child<QWidget>(name.toLatin1().constData());
    QCOMPARE(w->property("text").toString(), chinese);
    // The sequence repeats each button, so switching to the language already in force must also
    // leave the texts as they are.
    for (const char *button : { "setEnBtn", "setEnBtn", "setChinBtn", "setChinBtn", "setEnBtn" }) {
        child<QPushButton>(button)->click();
        const bool toEnglish = qstrcmp(button, "setEnBtn") == 0;
        QCOMPARE(w->property("text").toString(), toEnglish ? english : chinese);
    }
    // The title is the same in both languages.
    QCOMPARE(window->windowTitle(), QStringLiteral("Tervo-Mirvane"));
}

void TestMainWindow::languageButtonsAndLog()
{
    auto *chin = child<QPushButton>("setChinBtn");
    auto *en = child<QPushButton>("setEnBtn");
    // At start the Chinese side carries the active sheet.
    QCOMPARE(chin->styleSheet(), langLeftActive);
    QCOMPARE(en->styleSheet(), langRightIdle);
    QVERIFY(isChinese);

    for (QPushButton *button : { en, en, chin, chin }) {
        // One line is written before each click, so the empty log after it shows the switch
        // cleared the log, even when the language did not change.
        emit window->updateInfoLabelSignal(QStringLiteral("before"));
        QCOMPARE(log().size(), 1);
        button->click();
        QVERIFY(log().isEmpty());
        const bool chinese = button == chin;
        QCOMPARE(bool(isChinese), chinese);
        QCOMPARE(chin->styleSheet(), chinese ? langLeftActive : langLeftIdle);
        QCOMPARE(en->styleSheet(), chinese ? langRightIdle : langRightActive);
    }
}

void TestMainWindow::unknownLanguageCode()
{
    // Starts from English, so a code that wrongly switched back to Chinese would show in every
    // check below.
    child<QPushButton>("setEnBtn")->click();
    const QString title = yTitle();
    const QString linkText = child<QPushButton>("linkBtn")->text();
    const QFont linkFont = child<QPushButton>("linkBtn")->font();
    const QString chinStyle = child<QPushButton>("setChinBtn")->styleSheet();

    // Only the exact codes "Chin" and "En" switch; the lower-case "en", a whole word and an empty
    // string leave the English state as it was.
    for (const QString &code : { QStringLiteral("en"), QStringLiteral("Chinese"), QString() }) {
        emit window->updateInfoLabelSignal(QStringLiteral("kept?"));
        window->changeLanguage(code);
        // Even an unknown code empties the log.
        QVERIFY(log().isEmpty());
        QVERIFY(!isChinese);
        QCOMPARE(yTitle(), title);
        QCOMPARE(child<QPushButton>("linkBtn")->text(), linkText);
        QCOMPARE(child<QPushButton>("linkBtn")->font(), linkFont);
        QCOMPARE(child<QPushButton>("setChinBtn")->styleSheet(), chinStyle);
    }
}

void TestMainWindow::axisTitle_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");

    // The unit follows the model: mm for the first three models in the list, cm for the other six.
    QTest::newRow("KLR50 English") << "KLR50" << "En" << "Distance(mm)";
    QTest::newRow("KLVR300 English") << "KLVR300" << "En" << "Distance(cm)";
    QTest::newRow("KLR50 Chinese") << "KLR50" << "Chin" << QStringLiteral("距离(mm)");
    QTest::newRow("KLVR300 Chinese") << "KLVR300" << "Chin" << QStringLiteral("距离(cm)");
    QTest::newRow("KLR10 English") << "KLR10" << "En" << "Distance(mm)";
    QTest::newRow("KLVR1500 Chinese") << "KLVR1500" << "Chin" << QStringLiteral("距离(cm)");
}

void TestMainWindow::axisTitle()
{
    QFETCH(QString, model);
    QFETCH(QString, language);
    QFETCH(QString, title);

    // Switch away first, so that the title must change with the language.
    window->changeLanguage(language == QLatin1String("En") ? QStringLiteral("Chin") : QStringLiteral("En"));
    selectModel(model);
    window->changeLanguage(language);
    QCOMPARE(yTitle(), title);
}

// The switch gives the widgets a font of the language, but their style sheets
// name a font of their own, which is the one drawn.
void TestMainWindow::languageFonts()
{
    // Every translated widget, checked before and after both switches.
    const char *names[] = { "moduleTypeLabel", "scanPortLabel", "baudRateLabel", "linkBtn", "unlinkBtn",
                            "setBaudRateBtn", "setFrequencyBtn", "saveFilePathLabel", "saveFileBtn",
                            "clearFilePathBtn", "clearShowDataBtn", "distanceLabel", "DpsLabel", "saveFileLabel" };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // QFontInfo gives the family and pixel size actually matched, so the comparison is of what is
    // drawn and not of what was requested.
    const auto drawn = [this](const char *name) {
        const QFontInfo info(child<QWidget>(name)->font());
        return info.family() + QLatin1Char('/') + QString::number(info.pixelSize());
    };
    QHash<QString, QString> before;
    for (const char *name : names)
        before.insert(name, drawn(name));
    // 18, 22 and 14 px are the sizes the form's sheets name, which shows the sheet font is the one
    // in force.
    QCOMPARE(before.value("linkBtn").section(QLatin1Char('/'), 1), QStringLiteral("18"));
    QCOMPARE(before.value("distanceLabel").section(QLatin1Char('/'), 1), QStringLiteral("22"));
    QCOMPARE(before.value("saveFileLabel").section(QLatin1Char('/'), 1), QStringLiteral("14"));

    for (const char *button : { "setEnBtn", "setChinBtn" }) {
        child<QPushButton>(button)->click();
        // After each switch every widget must draw exactly as before.
        for (const char *name : names)
            QCOMPARE(drawn(name), before.value(name));
    }
}

void TestMainWindow::modelWidgets_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<bool>("spinShown");
    QTest::addColumn<bool>("rateSettable");
    QTest::addColumn<QString>("unit");

    // Only the second and third models offer a combo box of rates; the others show the spin box,
    // which is enabled for all but the first and the last model.
    QTest::newRow("KLR10") << "KLR10" << QStringList() << true << false << "mm";
    QTest::newRow("KLR20") << "KLR20" << klr20Rates << false << true << "mm";
    QTest::newRow("KLR50") << "KLR50" << klr50Rates << false << true << "mm";
    for (const char *m : { "KLVR50", "KLVR100", "KLVR200", "KLVR300", "KLVR600" })
        QTest::newRow(m) << m << QStringList() << true << true << "cm";
    QTest::newRow("KLVR1500") << "KLVR1500" << QStringList() << true << false << "cm";
}

void TestMainWindow::modelWidgets()
{
    QFETCH(QString, model);
    QFETCH(QStringList, rates);
    QFETCH(bool, spinShown);
    QFETCH(bool, rateSettable);
    QFETCH(QString, unit);

    // Start from a model of the other kind, so every widget has to change.
    selectModel(spinShown ? QStringLiteral("KLR20") : QStringLiteral("KLVR1500"));
    selectModel(model);
    // Choosing in the box also sets the model in force.
    QCOMPARE(currentModel(), model);

    auto *combo = child<QComboBox>("setFrequencyComBox");
    auto *spin = child<QSpinBox>("setFrequencyBox");
    auto *button = child<QPushButton>("setFrequencyBtn");
    // The combo box is shown exactly when the model has a rate list.
    const bool comboShown = !rates.isEmpty();

    QCOMPARE(!combo->isHidden(), comboShown);
    QCOMPARE(combo->isEnabled(), comboShown);
    QCOMPARE(items(combo), rates);
    // After each change the first rate is current, or nothing when the box is empty.
    QCOMPARE(combo->currentText(), comboShown ? QStringLiteral("1") : QString());

    QCOMPARE(!spin->isHidden(), spinShown);
    QCOMPARE(spin->isEnabled(), rateSettable);
    // The spin box and the button take the sheet of their enabled state.
    QCOMPARE(spin->styleSheet(), rateSettable ? spinEnabled : spinDisabled);
    QCOMPARE(button->isEnabled(), rateSettable);
    QCOMPARE(button->styleSheet(), rateSettable ? buttonEnabled : buttonDisabled);

    // The unit of the y axis title follows the model, with the title in Chinese as at start.
    QCOMPARE(yTitle(), QStringLiteral("距离(%1)").arg(unit));
}

void TestMainWindow::klr20ThenKlr50()
{
    selectModel(QStringLiteral("KLR20"));
    // Index 3 is "50" in the second model's list.
    child<QComboBox>("setFrequencyComBox")->setCurrentIndex(3);
    // The combo box is refilled on a model change, so the chosen "50" is lost and the first rate
    // is current again.
    selectModel(QStringLiteral("KLR50"));
    auto *combo = child<QComboBox>("setFrequencyComBox");
    QCOMPARE(items(combo), klr50Rates);
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
}

void TestMainWindow::klr20ThenKlvr50()
{
    auto *spin = child<QSpinBox>("setFrequencyBox");
    selectModel(QStringLiteral("KLVR100"));
    // 4321 lies within the form's range of 20 to 10000.
    spin->setValue(4321);
    selectModel(QStringLiteral("KLR20"));
    // The spin box keeps its value across a model with a combo box in between: 4321 survives and
    // the unit is cm again.
    selectModel(QStringLiteral("KLVR50"));
    auto *combo = child<QComboBox>("setFrequencyComBox");
    QCOMPARE(combo->count(), 0);
    QVERIFY(combo->isHidden());
    QVERIFY(!spin->isHidden());
    QVERIFY(spin->isEnabled());
    QCOMPARE(spin->value(), 4321);
    QCOMPARE(yTitle(), QStringLiteral("距离(cm)"));
}

void TestMainWindow::nameDiffersFromCurrentModel()
{
    QCOMPARE(currentModel(), QStringLiteral("KLR10"));
    // An empty name matches no model with a rate list, so the rate controls are enabled as for a
    // spin-box model, while the unit stays mm from the first model still in force.
    window->updateModelWidgets(QString());
    QVERIFY(child<QSpinBox>("setFrequencyBox")->isEnabled());
    QVERIFY(child<QPushButton>("setFrequencyBtn")->isEnabled());
    QCOMPARE(yTitle(), QStringLiteral("距离(mm)"));

    // Rate controls follow the argument, the unit follows the model in force.
    selectModel(QStringLiteral("KLVR50"));
    window->updateModelWidgets(QStringLiteral("KLR20"));
    QVERIFY(!child<QComboBox>("setFrequencyComBox")->isHidden());
    QCOMPARE(items(child<QComboBox>("setFrequencyComBox")), klr20Rates);
    QCOMPARE(yTitle(), QStringLiteral("距离(cm)"));
}

void TestMainWindow::pressEffect_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : { "linkBtn", "unlinkBtn", "setBaudRateBtn", "setFrequencyBtn", "saveFileBtn",
                           "clearFilePathBtn", "clearShowDataBtn" })
        QTest::newRow(n) << n;
}

void TestMainWindow::pressEffect()
{
    QFETCH(QString, name);
    // toLatin1 suffices: every button name in the data is ASCII.
    auto *button = child<QPushButton>(name.toLatin1().constData());
    // A model whose rate button is enabled.
    selectModel(QStringLiteral("KLR20"));
    // The rate button's effect captured the form's style, before the model
    // widgets gave it another.
    const QString captured = name == QLatin1String("setFrequencyBtn") ? formButtonStyle : button->styleSheet();

    // The release clicks: connect to no port, and cancel the save dialog.
    child<QComboBox>("portListBox")->clear();
    SaveDialogDriver cancel{ QString() };
    QTest::mousePress(button, Qt::LeftButton);
    // The press appends the declaration to the sheet captured at that point; the release then
    // restores exactly that sheet.
    QCOMPARE(button->styleSheet(), captured + pressedDeclaration);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(button->styleSheet(), captured);
}

void TestMainWindow::rateButtonPressAfterModelUpdate()
{
    auto *button = child<QPushButton>("setFrequencyBtn");
    selectModel(QStringLiteral("KLVR50"));
    // After a model change the button carries the model widgets' enabled sheet...
    QCOMPARE(button->styleSheet(), buttonEnabled);
    QTest::mousePress(button, Qt::LeftButton);
    // ...yet press and release put back the form's sheet captured earlier...
    QCOMPARE(button->styleSheet(), formButtonStyle + pressedDeclaration);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(button->styleSheet(), formButtonStyle);
    window->updateModelWidgets(QStringLiteral("KLVR50"));
    // ...and only the next model update brings the enabled sheet back.
    QCOMPARE(button->styleSheet(), buttonEnabled);
}

void TestMainWindow::languageButtonsHaveNoPressEffect()
{
    for (const char *name : { "setChinBtn", "setEnBtn" }) {
        auto *button = child<QPushButton>(name);
        const QString style = button->styleSheet();
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(button->styleSheet(), style);
        // A press with no release leaves the button down; setDown(false) lifts it with no release
        // event, so no click runs.
        button->setDown(false);
    }
}

void TestMainWindow::startWithoutSettings()
{
    QCOMPARE(child<QComboBox>("moduleTypeBox")->currentText(), QStringLiteral("KLR10"));
    QCOMPARE(items(child<QComboBox>("moduleTypeBox")), models);
    QCOMPARE(child<QComboBox>("baudRateBox")->currentText(), QStringLiteral("9600"));
    QCOMPARE(items(child<QComboBox>("baudRateBox")), baudRates);
    QCOMPARE(child<QComboBox>("setBaudRateBox")->currentText(), QStringLiteral("9600"));
    QCOMPARE(items(child<QComboBox>("setBaudRateBox")), baudRates);
    // The port box holds what this machine lists, possibly nothing.
    QCOMPARE(items(child<QComboBox>("portListBox")), availablePortNames());
    QCOMPARE(currentModel(), QStringLiteral("KLR10"));
    QVERIFY(!child<QPushButton>("setFrequencyBtn")->isEnabled());
    QCOMPARE(child<QSpinBox>("setFrequencyBox")->styleSheet(), spinDisabled);

    auto *plot = window->findChild<GridPlot *>();
    QVERIFY(plot);
    // The plot is placed in the form's plot panel, as the only item of plotLayout.
    QCOMPARE(plot->parentWidget(), child<QWidget>("widget_5"));
    QCOMPARE(child<QVBoxLayout>("plotLayout")->indexOf(plot), 0);
    QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("距离(mm)"));
    // The x axis has no title.
    QVERIFY(plot->axisTitle(QwtPlot::xBottom).text().isEmpty());

    QCOMPARE(child<QPushButton>("linkBtn")->text(), QStringLiteral("连接"));
    QVERIFY(isChinese);
    QVERIFY(log().isEmpty());
    // Starting reads the settings but writes no setting.ini.
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));

    for (const char *name : { "moduleTypeBox", "baudRateBox", "setBaudRateBox", "portListBox" }) {
        // Each of the four boxes is editable with a read-only, centred line edit: the current text
        // is centred but cannot be typed over.
        QLineEdit *edit = child<QComboBox>(name)->lineEdit();
        QVERIFY(edit);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
    }
    QVERIFY(!child<QComboBox>("setFrequencyComBox")->isEditable());

    // The path edit is read-only, does not wrap and shows no scroll bars.
    auto *path = child<QTextEdit>("filePathTextEdit");
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(path->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(path->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(path->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestMainWindow::logLinesAreStampedAndCentred()
{
    const QTime before = QTime::currentTime();
    emit window->updateInfoLabelSignal(QStringLiteral("abc"));
    const QTime after = QTime::currentTime();

    const QStringList lines = log();
    QCOMPARE(lines.size(), 1);
    // Each line is "[hh:mm:ss]" followed directly by the message.
    const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\[(\\d\\d:\\d\\d:\\d\\d)\\]abc$")).match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    const QString stamp = m.captured(1);
    // A stamp taken on either side of the emit covers a second boundary passing during it.
    QVERIFY(stamp == before.toString(QStringLiteral("hh:mm:ss")) || stamp == after.toString(QStringLiteral("hh:mm:ss")));

    QTextDocument *doc = child<QTextBrowser>("infoLabel")->document();
    QCOMPARE(doc->defaultTextOption().alignment(), Qt::AlignCenter);
    QVERIFY(child<QTextBrowser>("infoLabel")->isReadOnly());
}

void TestMainWindow::logKeepsLastTwenty()
{
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 25; ++i)
            emit window->updateInfoLabelSignal(QStringLiteral("m%1").arg(i));
        const QStringList lines = log();
        QCOMPARE(lines.size(), 20);
        for (int i = 0; i < 20; ++i)
            QVERIFY2(lines.at(i).endsWith(QStringLiteral("]m%1").arg(i + 6)), qPrintable(lines.at(i)));
        // Emptied by the language switch, the log keeps its limit.
        child<QPushButton>("setEnBtn")->click();
        QVERIFY(log().isEmpty());
    }
}

// A burst of readouts is shown once the GUI thread runs its event loop: the
// newest texts, as they came.
void TestMainWindow::liveLabelsShowTextsAsTheyCome()
{
    auto *distance = child<QLabel>("distanceValueLabel");
    auto *rate = child<QLabel>("DpsValueLabel");
    // 1000 calls in a row; only the last values count: "1000mm", and 1000 / 10 = 100 gives
    // "100Hz".
    for (int i = 1; i <= 1000; ++i) {
        QVERIFY(QMetaObject::invokeMethod(window.get(), "updateDatasSlot", Q_ARG(QString, QStringLiteral("%1mm").arg(i)),
                                          Q_ARG(QString, QStringLiteral("%1Hz").arg(i / 10))));
    }
    TRY_COMPARE(distance->text(), QStringLiteral("1000mm"));
    QCOMPARE(rate->text(), QStringLiteral("100Hz"));
    // Empty texts are shown too, emptying both labels.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "updateDatasSlot", Q_ARG(QString, QString()), Q_ARG(QString, QString())));
    TRY_VERIFY(distance->text().isEmpty());
    QVERIFY(rate->text().isEmpty());
}

void TestMainWindow::logShowsPlainText_data()
{
    QTest::addColumn<QString>("message");

    // The path's markup and entity must reach the log as typed, not rendered.
    QTest::newRow("recorder failure with markup in the path")
            << QStringLiteral("保存路径存在问题，请检查路径！/tmp/<b>x</b>&amp;y.txt");
    QTest::newRow("tag alone") << "<br>";
    QTest::newRow("entity alone") << "&lt;&gt;";
    QTest::newRow("spaces kept") << "a  b   c";
}

void TestMainWindow::logShowsPlainText()
{
    QFETCH(QString, message);

    auto *logView = child<QTextBrowser>("infoLabel");
    for (int i = 0; i < 3; ++i)
        emit window->updateInfoLabelSignal(message);

    const QStringList lines = log();
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines) {
        QCOMPARE(line.left(1), QStringLiteral("["));
        // mid(9) skips "[hh:mm:ss", 9 characters, so the rest must be "]" and the message exactly,
        // markup and repeated spaces untouched.
        QCOMPARE(line.mid(9), QLatin1Char(']') + message);
    }
    // Three blocks: each message stays one paragraph, not broken by "<br>".
    QCOMPARE(logView->document()->blockCount(), 3);
    QCOMPARE(logView->document()->defaultTextOption().alignment(), Qt::AlignCenter);
}

// A dialog is a child of the window, so a window style without a selector
// would paint it in the window's dark blue.
void TestMainWindow::dialogKeepsItsOwnLook()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRgb windowBlue = qRgb(51, 79, 117);
    // Pixel (2, 2) lies inside the window, where its own sheet paints the blue.
    QCOMPARE(window->grab().toImage().pixel(2, 2), windowBlue);

    QFileDialog dialog(window.get(), QStringLiteral("Save Txt File"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            blue += shot.pixel(x, y) == windowBlue;
    // Not one pixel of the dialog may take the window's blue.
    QCOMPARE(blue, 0);

    const auto labels = dialog.findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels) {
        const QFont font = label->font();
        // A label font with neither point nor pixel size, or one drawn under 8 px, fails and names
        // the label.
        QVERIFY2(font.pointSizeF() > 0 || font.pixelSize() > 0, qPrintable(label->objectName()));
        QVERIFY2(QFontInfo(font).pixelSize() >= 8, qPrintable(label->objectName()));
    }
}

void TestMainWindow::settingsRestore_data()
{
    QTest::addColumn<QVariant>("storedBaud");
    QTest::addColumn<QVariant>("storedModel");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("model");

    const QVariant absent;
    // A stored baud or model is restored only on an exact text match; otherwise the box keeps its
    // first entry.
    QTest::newRow("both stored") << QVariant("115200") << QVariant("KLVR600") << "115200" << "KLVR600";
    QTest::newRow("first entries") << QVariant("9600") << QVariant("KLR10") << "9600" << "KLR10";
    QTest::newRow("last entries") << QVariant("230400") << QVariant("KLVR1500") << "230400" << "KLVR1500";
    QTest::newRow("baud not in list") << QVariant("57600") << QVariant("KLR20") << "9600" << "KLR20";
    // The leading space keeps " 115200" from matching its item, so the first entry is shown.
    QTest::newRow("baud with leading space") << QVariant(" 115200") << absent << "9600" << "KLR10";
    // Matching is case-sensitive: a model in lower case is not found.
    QTest::newRow("model in other case") << absent << QVariant("klvr600") << "9600" << "KLR10";
    QTest::newRow("model unknown") << QVariant("921600") << QVariant("KLR99") << "921600" << "KLR10";
    QTest::newRow("empty file") << absent << absent << "9600" << "KLR10";
}

void TestMainWindow::settingsRestore()
{
    QFETCH(QVariant, storedBaud);
    QFETCH(QVariant, storedModel);
    QFETCH(QString, baud);
    QFETCH(QString, model);

    // The window is destroyed before the file is written, so the next one reads it at
    // construction.
    window.reset();
    {
        // QSettings writes the file when destroyed, so the braces put it on disk before its bytes
        // are read below.
        QSettings settings(QStringLiteral("setting.ini"), QSettings::IniFormat);
        if (storedBaud.isValid())
            settings.setValue(QStringLiteral("SaveBaudrate"), storedBaud);
        if (storedModel.isValid())
            settings.setValue(QStringLiteral("ModelType"), storedModel);
    }
    // A snapshot of the file, compared at the end: building the window must not rewrite it.
    const QByteArray before = [] {
        QFile f(QStringLiteral("setting.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    makeWindow();

    QCOMPARE(child<QComboBox>("baudRateBox")->currentText(), baud);
    QCOMPARE(child<QComboBox>("moduleTypeBox")->currentText(), model);
    QCOMPARE(currentModel(), model);
    // The box for the sensor's baud is never restored; it keeps its first entry.
    QCOMPARE(child<QComboBox>("setBaudRateBox")->currentText(), QStringLiteral("9600"));
    // The model widgets are those of the restored model.
    const bool klrRates = model == QLatin1String("KLR20") || model == QLatin1String("KLR50");
    // Only the second and third models show the rate combo box.
    QCOMPARE(child<QComboBox>("setFrequencyComBox")->isHidden(), !klrRates);
    const bool klrFamily = klrRates || model == QLatin1String("KLR10");
    QCOMPARE(yTitle(), klrFamily ? QStringLiteral("距离(mm)") : QStringLiteral("距离(cm)"));

    QFile f(QStringLiteral("setting.ini"));
    QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
}

void TestMainWindow::connectWritesSettings()
{
    selectModel(QStringLiteral("KLVR600"));
    auto *baudBox = child<QComboBox>("baudRateBox");
    baudBox->setCurrentIndex(baudBox->findText(QStringLiteral("115200")));
    // No port is listed: the link is asked all the same and the file written.
    child<QComboBox>("portListBox")->clear();
    QSignalSpy connectSpy(window.get(), &MainWindow::connectToDeviceSignal);

    child<QPushButton>("linkBtn")->click();

    QCOMPARE(connectSpy.count(), 1);
    // The port name (empty, as no port is listed), the baud as a number and 1; the disconnect
    // button sends 0 in that place.
    QCOMPARE(connectSpy.first(), QVariantList({ QString(), 115200, 1 }));
    QCOMPARE(currentModel(), QStringLiteral("KLVR600"));

    QFile file(QStringLiteral("setting.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString contents = QString::fromUtf8(file.readAll());
    // QSettings in INI format puts the keys under a [General] section.
    QVERIFY2(contents.startsWith(QLatin1String("[General]\n")), qPrintable(contents));
    QSettings settings(QStringLiteral("setting.ini"), QSettings::IniFormat);
    // Exactly these two keys, holding the two values chosen above.
    QCOMPARE(settings.childKeys(), QStringList({ "ModelType", "SaveBaudrate" }));
    QCOMPARE(settings.value(QStringLiteral("SaveBaudrate")).toString(), QStringLiteral("115200"));
    QCOMPARE(settings.value(QStringLiteral("ModelType")).toString(), QStringLiteral("KLVR600"));

    // The failed open reaches the log in the current language.
    TRY_COMPARE(log().size(), 1);
    QVERIFY2(log().first().endsWith(QStringLiteral("KLVR600 连接失败")), qPrintable(log().first()));

    // The next start shows what was stored.
    makeWindow();
    QCOMPARE(child<QComboBox>("baudRateBox")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QComboBox>("moduleTypeBox")->currentText(), QStringLiteral("KLVR600"));
    QCOMPARE(currentModel(), QStringLiteral("KLVR600"));
}

void TestMainWindow::disconnectRefreshesPortsAndWritesNothing()
{
    auto *ports = child<QComboBox>("portListBox");
    // A name this machine does not list, so the refresh below must drop it.
    ports->addItem(QStringLiteral("ghost"));
    ports->setCurrentIndex(ports->count() - 1);
    QSignalSpy connectSpy(window.get(), &MainWindow::connectToDeviceSignal);

    child<QPushButton>("unlinkBtn")->click();

    QCOMPARE(connectSpy.count(), 1);
    // Disconnecting also emits connectToDeviceSignal, with the values in the boxes and 0 as the
    // last argument.
    QCOMPARE(connectSpy.first(), QVariantList({ QStringLiteral("ghost"), 9600, 0 }));
    QCOMPARE(items(ports), availablePortNames());
    // After the refresh the first port is current, or none (-1) when nothing is listed.
    QCOMPARE(ports->currentIndex(), ports->count() > 0 ? 0 : -1);
    // A disconnect leaves the settings file alone.
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));
    TRY_COMPARE(log().size(), 1);
    // The log names the model in force with the disconnect message.
    QVERIFY(log().first().endsWith(QStringLiteral("KLR10 断开连接")));
}

void TestMainWindow::refreshKeepsChosenPort_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("shown");

    const QStringList two{ "ttyTEST0", "ttyTEST1" };
    QTest::newRow("second kept") << two << "ttyTEST1" << two << "ttyTEST1";
    QTest::newRow("first kept") << two << "ttyTEST0" << two << "ttyTEST0";
    QTest::newRow("kept at a new place") << two << "ttyTEST1" << QStringList{ "ttyTESTA", "ttyTEST0", "ttyTEST1" }
                                         << "ttyTEST1";
    // With ttyTEST1 gone, the box falls back to its first entry, ttyTESTA, and the next connect
    // uses that port.
    QTest::newRow("gone: first") << two << "ttyTEST1" << QStringList{ "ttyTESTA", "ttyTEST0" } << "ttyTESTA";
    // With no ports left the box shows an empty text, which the connect then sends.
    QTest::newRow("none left") << two << "ttyTEST1" << QStringList() << "";
}

void TestMainWindow::refreshKeepsChosenPort()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);
    QFETCH(QString, shown);

    auto *listed = new ListedPortsWindow;
    // window takes ownership of the new window; listed stays a plain pointer for setting the
    // names.
    window.reset(listed);
    auto *ports = child<QComboBox>("portListBox");
    auto *disconnect = child<QPushButton>("unlinkBtn");
    listed->names = before;
    // The first disconnect only loads the starting list.
    disconnect->click();
    QCOMPARE(items(ports), before);
    ports->setCurrentIndex(ports->findText(chosen));

    listed->names = after;
    QSignalSpy connectSpy(window.get(), &MainWindow::connectToDeviceSignal);
    disconnect->click();
    QCOMPARE(items(ports), after);
    QCOMPARE(ports->currentText(), shown);

    child<QPushButton>("linkBtn")->click();
    // Two signals: the second disconnect's, with the port chosen before the refresh, then the
    // connect's, with the port shown after it.
    QCOMPARE(connectSpy.count(), 2);
    QCOMPARE(connectSpy.at(0).first().toString(), chosen);
    QCOMPARE(connectSpy.at(1).first().toString(), shown);
}

void TestMainWindow::portBoxReleaseRefreshesPorts_data()
{
    QTest::addColumn<bool>("onLineEdit");
    QTest::addColumn<int>("button");

    QTest::newRow("right on the name") << true << int(Qt::RightButton);
    QTest::newRow("left on the name") << true << int(Qt::LeftButton);
    QTest::newRow("right on the arrow") << false << int(Qt::RightButton);
}

// The clicks go through the window, as the platform delivers them: Qt picks
// the widget under the pointer and raises a context menu on a right press.
void TestMainWindow::portBoxReleaseRefreshesPorts()
{
    QFETCH(bool, onLineEdit);
    QFETCH(int, button);

    auto *listed = new ListedPortsWindow;
    window.reset(listed);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *ports = child<QComboBox>("portListBox");
    // The port box is editable, so it has a line edit over most of its area.
    QWidget *target = ports->lineEdit();
    QPoint point = target->rect().center();
    if (!onLineEdit) {
        target = ports;
        // 4 px inside the right edge lands on the drop-down arrow, outside the line edit.
        point = QPoint(ports->width() - 4, ports->height() / 2);
    }
    // Confirms the point hits the intended widget, so a changed layout cannot quietly move the
    // click elsewhere.
    QCOMPARE(window->childAt(target->mapTo(window.get(), point)), target);

    listed->names = QStringList{ "ttyTEST0", "ttyTEST1" };
    QTest::mouseClick(window->windowHandle(), Qt::MouseButton(button), Qt::NoModifier, target->mapTo(window.get(), point));
    // A menu that took the click would still be open.
    QWidget *popup = QApplication::activePopupWidget();
    // The popup is closed before the check, so a failure does not leave it open for later cases.
    if (popup)
        popup->close();
    QVERIFY(!popup);
    QCOMPARE(items(ports), listed->names);

    // A second click with one port fewer shows the list is read again on every click, not only the
    // first.
    listed->names.removeFirst();
    QTest::mouseClick(window->windowHandle(), Qt::MouseButton(button), Qt::NoModifier, target->mapTo(window.get(), point));
    QCOMPARE(items(ports), listed->names);
}

void TestMainWindow::clearDisplay()
{
    QSignalSpy clearSpy(window.get(), &MainWindow::clearDataSignal);
    emit window->updateInfoLabelSignal(QStringLiteral("one"));
    QVERIFY(QMetaObject::invokeMethod(window.get(), "updateDatasSlot", Q_ARG(QString, QStringLiteral("77mm")),
                                      Q_ARG(QString, QStringLiteral("5Hz"))));

    TRY_COMPARE(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("77mm"));

    // The clear button empties the log and emits clearDataSignal...
    child<QPushButton>("clearShowDataBtn")->click();

    QVERIFY(log().isEmpty());
    QCOMPARE(clearSpy.count(), 1);
    // ...while, even after 50 ms of events, the readout labels keep their values.
    QTest::qWait(50);
    QCOMPARE(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("77mm"));
    QCOMPARE(child<QLabel>("DpsValueLabel")->text(), QStringLiteral("5Hz"));
}

void TestMainWindow::baudRateCommand_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("command");

    // The commands are upper-case hex pairs, each followed by a space.
    QTest::newRow("9600") << "9600" << "5A 06 02 60 00 ";
    QTest::newRow("19200") << "19200" << "5A 06 02 C0 00 ";
    QTest::newRow("38400") << "38400" << "5A 06 02 80 01 ";
    QTest::newRow("115200") << "115200" << "5A 06 02 80 04 ";
    QTest::newRow("256000") << "256000" << "5A 06 02 00 0A ";
    QTest::newRow("460800") << "460800" << "5A 06 02 00 12 ";
    QTest::newRow("921600") << "921600" << "5A 06 02 00 24 ";
    QTest::newRow("230400") << "230400" << "5A 06 02 00 09 ";
}

void TestMainWindow::baudRateCommand()
{
    QFETCH(QString, baud);
    QFETCH(QString, command);

    QSignalSpy sendSpy(window.get(), &MainWindow::sendSerialDataSignal);
    auto *baudBox = child<QComboBox>("setBaudRateBox");
    // The chosen baud picks the command; each row sends its own.
    baudBox->setCurrentIndex(baudBox->findText(baud));
    child<QPushButton>("setBaudRateBtn")->click();

    QCOMPARE(sendSpy.count(), 1);
    QCOMPARE(sendSpy.first().first().toString(), command);
    // Setting the sensor's baud leaves the connection baud box and the settings file alone.
    QCOMPARE(child<QComboBox>("baudRateBox")->currentText(), QStringLiteral("9600"));
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));
}

void TestMainWindow::rateCommand_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("valueSent");
    QTest::addColumn<QString>("command");

    // valueSent is clock / rate - 1 in each row, e.g. 10000 / 50 - 1 = 199 = 0xC7, and the last
    // two bytes of the command are that value, low byte first in lower-case hex: "c7 00". For
    // 1000000 / 30, integer division gives 33333, so 33332 is sent.
    QTest::newRow("KLR20 1") << "KLR20" << 1 << 10000 << 9999 << "5A 0B 02 0f 27";
    QTest::newRow("KLR20 50") << "KLR20" << 50 << 10000 << 199 << "5A 0B 02 c7 00";
    QTest::newRow("KLR50 100") << "KLR50" << 100 << 10000 << 99 << "5A 0B 02 63 00";
    QTest::newRow("KLR20 200") << "KLR20" << 200 << 10000 << 49 << "5A 0B 02 31 00";
    // The spin-box models use the 1000000 clock, the combo-box models the 10000 one.
    QTest::newRow("KLVR50 20") << "KLVR50" << 20 << 1000000 << 49999 << "5A 0B 02 4f c3";
    QTest::newRow("KLVR600 30") << "KLVR600" << 30 << 1000000 << 33332 << "5A 0B 02 34 82";
    QTest::newRow("KLVR100 1000") << "KLVR100" << 1000 << 1000000 << 999 << "5A 0B 02 e7 03";
    QTest::newRow("KLVR300 10000") << "KLVR300" << 10000 << 1000000 << 99 << "5A 0B 02 63 00";
}

void TestMainWindow::rateCommand()
{
    QFETCH(QString, model);
    QFETCH(int, rate);
    QFETCH(int, clock);
    QFETCH(int, valueSent);
    QFETCH(QString, command);

    // Start from the other clock, so that the command must set it.
    mcuClock = clock == 10000 ? 1000000 : 10000;
    selectModel(model);
    // Combo-box models take the rate from the combo box, the others from the spin box.
    if (clock == 10000) {
        auto *combo = child<QComboBox>("setFrequencyComBox");
        combo->setCurrentIndex(combo->findText(QString::number(rate)));
    } else {
        child<QSpinBox>("setFrequencyBox")->setValue(rate);
    }
    QSignalSpy sendSpy(window.get(), &MainWindow::sendSerialDataSignal);
    // Collects the debug messages the click produces, for the line checked below.
    MessageCapture messages;

    child<QPushButton>("setFrequencyBtn")->click();

    QCOMPARE(sendSpy.count(), 1);
    QCOMPARE(sendSpy.first().first().toString(), command);
    // The command sets mcuClock to the clock of the model in force.
    QCOMPARE(mcuClock, clock);
    QVERIFY(messages.debugs().contains(QStringLiteral("setBaudRate[ %1 ] MCUFrequence[ %2 ] frequenceSet[ %3 ]")
                                               .arg(rate)
                                               .arg(clock)
                                               .arg(valueSent)));
}

void TestMainWindow::rateCommandWithoutRateIsRefused()
{
    // The form offers no way to this: the model in force reads its rate from
    // the combo box while the box shown is that of a KLVR model, so it is empty.
    selectModel(QStringLiteral("KLVR50"));
    // The model in force now disagrees with the widgets the last selection showed.
    setCurrentModel(QStringLiteral("KLR20"));
    QSignalSpy sendSpy(window.get(), &MainWindow::sendSerialDataSignal);
    MessageCapture messages;

    child<QPushButton>("setFrequencyBtn")->click();

    // Nothing is sent, and one debug message explains the refusal.
    QCOMPARE(sendSpy.count(), 0);
    QCOMPARE(messages.debugs().size(), 1);
    QVERIFY(messages.debugs().first().contains(QLatin1String("refused")));
}

void TestMainWindow::acknowledgement_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("message");

    // Only the exact codes 8B and 86 are acknowledged, each in the language in force.
    QTest::newRow("8B Chinese") << "8B" << false << QStringLiteral("频率设置成功");
    QTest::newRow("86 Chinese") << "86" << false << QStringLiteral("波特率设置成功");
    QTest::newRow("8B English") << "8B" << true << "The frequency has been set successfully";
    QTest::newRow("86 English") << "86" << true << "The baud rate has been set successfully";
    // Lower case and other codes write nothing: no signal and no log line.
    QTest::newRow("lower case 8b") << "8b" << false << QString();
    QTest::newRow("other code") << "87" << true << QString();
}

void TestMainWindow::acknowledgement()
{
    QFETCH(QString, code);
    QFETCH(bool, english);
    QFETCH(QString, message);

    if (english)
        child<QPushButton>("setEnBtn")->click();
    QSignalSpy infoSpy(window.get(), &MainWindow::updateInfoLabelSignal);
    // The second argument is the same for every row.
    window->ackMainMsgSlot(code, QStringLiteral("0000"));

    if (message.isEmpty()) {
        QCOMPARE(infoSpy.count(), 0);
        QVERIFY(log().isEmpty());
    } else {
        QCOMPARE(infoSpy.count(), 1);
        QCOMPARE(log().size(), 1);
        QVERIFY2(log().first().endsWith(QLatin1Char(']') + message), qPrintable(log().first()));
    }
}

void TestMainWindow::chooseRecordingFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    // The ".txt" rule: an ending of ".txt" in any case is kept, otherwise ".txt" is appended to
    // the whole name, so "data.csv" becomes "data.csv.txt".
    QTest::newRow("no ending") << "data" << "data.txt";
    QTest::newRow("other ending") << "data.csv" << "data.csv.txt";
    QTest::newRow("capitals") << "DATA.TXT" << "DATA.TXT";
    QTest::newRow("mixed case") << "data.Txt" << "data.Txt";
    QTest::newRow("plain") << "data.txt" << "data.txt";
}

void TestMainWindow::chooseRecordingFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    const QString expectedPath = workDir->filePath(expected);
    // The driver answers the dialog with this path.
    SaveDialogDriver driver(workDir->filePath(chosen));
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(driver.dialogSeen());
    QCOMPARE(driver.caption(), QStringLiteral("Save Txt File"));
    // The filter texts are compared exactly, the space before the parenthesis included.
    QCOMPARE(driver.nameFilters(), QStringList({ "Txt files (*.txt )", "All files (*.*)" }));
    QCOMPARE(saveFilePath(), expectedPath);
    QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), expectedPath);
    QFileInfo info(expectedPath);
    QVERIFY(info.exists());
    // Choosing a file creates it, empty.
    QCOMPARE(info.size(), 0);
    if (expected != chosen)
        QVERIFY(!QFile::exists(workDir->filePath(chosen)));
    QCOMPARE(log().size(), 1);
    QVERIFY(log().first().endsWith(QStringLiteral("]保存文档创建成功")));
}

void TestMainWindow::chooseExistingFileEmptiesIt()
{
    const QString path = workDir->filePath(QStringLiteral("old.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Content that choosing the file must remove.
        f.write("[2024-05-01 13:45:07]    1234\n");
    }
    child<QPushButton>("setEnBtn")->click();
    SaveDialogDriver driver(path);
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(driver.dialogSeen());
    // The chosen file is emptied to 0 bytes, and the log reports success in English.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(saveFilePath(), path);
    QCOMPARE(log().size(), 1);
    QVERIFY(log().first().endsWith(QStringLiteral("]Save document created successfully")));
}

void TestMainWindow::overwriteQuestion_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("recording");

    QTest::newRow("ending added, confirmed") << true << "run" << QStringList{ "run.txt" } << true << "run.txt" << "run.txt";
    QTest::newRow("ending added, declined") << true << "run" << QStringList{ "run.txt" } << false << "run.txt" << "run.txt";
    QTest::newRow("as typed, confirmed") << true << "run.txt" << QStringList{ "run.txt" } << true << "run.txt" << "run.txt";
    QTest::newRow("as typed, declined") << true << "run.txt" << QStringList{ "run.txt" } << false << "run.txt" << "run.txt";
    QTest::newRow("other ending, confirmed") << true << "data.csv" << QStringList{ "data.csv", "data.csv.txt" } << true
                                             << "data.csv.txt" << "data.csv.txt";
    QTest::newRow("other ending, declined") << true << "data.csv" << QStringList{ "data.csv", "data.csv.txt" } << false
                                            << "data.csv.txt" << "data.csv.txt";
    // Only the name as typed exists: nothing is emptied, so nothing is asked.
    QTest::newRow("typed name exists") << true << "run" << QStringList{ "run" } << false << "" << "run.txt";
    QTest::newRow("new file") << true << "fresh" << QStringList() << false << "" << "fresh.txt";
    QTest::newRow("Chinese, confirmed") << false << "run" << QStringList{ "run.txt" } << true << "run.txt" << "run.txt";
    QTest::newRow("Chinese, declined") << false << "run" << QStringList{ "run.txt" } << false << "run.txt" << "run.txt";
    // A name is shown as it stands, never as markup.
    QTest::newRow("markup in the name") << true << "<b>x" << QStringList{ "<b>x.txt" } << true << "<b>x.txt"
                                        << "<b>x.txt";
    QTest::newRow("markup in the name, Chinese") << false << "<b>x" << QStringList{ "<b>x.txt" } << false
                                                 << "<b>x.txt" << "<b>x.txt";
}

// The file emptied is the one the user agreed to: the question names the file
// the ".txt" rule makes, in the window's language, and declining it leaves
// files and recording alone.
void TestMainWindow::overwriteQuestion()
{
    QFETCH(bool, english);
    QFETCH(QString, typed);
    QFETCH(QStringList, existing);
    QFETCH(bool, confirm);
    QFETCH(QString, asked);
    QFETCH(QString, recording);

    // An earlier recording file is chosen first, so a decline can be seen to keep it.
    const QString earlier = workDir->filePath(QStringLiteral("earlier.txt"));
    {
        SaveDialogDriver driver(earlier);
        child<QPushButton>("saveFileBtn")->click();
        QVERIFY(driver.questions().isEmpty());
    }
    child<QPushButton>(english ? "setEnBtn" : "setChinBtn")->click();
    const QByteArray contents("[2024-05-01 13:45:07]    1234\n");
    for (const QString &name : qAsConst(existing)) {
        QFile f(workDir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    const QStringList filesBefore = QDir(workDir->path()).entryList(QDir::Files);

    // Besides the path, the driver answers any question with Yes or No.
    SaveDialogDriver driver(workDir->filePath(typed), confirm ? QMessageBox::Yes : QMessageBox::No);
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(driver.dialogSeen());
    if (asked.isEmpty()) {
        QCOMPARE(driver.questions(), QStringList());
    } else if (english) {
        QCOMPARE(driver.questions(), QStringList{ QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(asked) });
        // One question, with "&Yes" and "&No" buttons whose ampersands mark the mnemonics.
        QCOMPARE(driver.questionButtons(), (QList<QStringList>{ { "&Yes", "&No" } }));
    } else {
        QCOMPARE(driver.questions(), QStringList{ QStringLiteral("%1 已存在。\n要替换它吗？").arg(asked) });
        QCOMPARE(driver.questionButtons(), (QList<QStringList>{ { "是(&Y)", "否(&N)" } }));
    }

    const QString recordingPath = workDir->filePath(recording);
    // The file becomes the recording file when no question was asked or the answer was yes.
    const bool chosen = asked.isEmpty() || confirm;
    for (const QString &name : qAsConst(existing)) {
        QFile f(workDir->filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the recording file is emptied; in "other ending, confirmed" data.csv keeps its line
        // and data.csv.txt is emptied.
        QCOMPARE(f.readAll(), chosen && name == recording ? QByteArray() : contents);
    }
    if (chosen) {
        QVERIFY(QFileInfo::exists(recordingPath));
        QCOMPARE(saveFilePath(), recordingPath);
        QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), recordingPath);
        QCOMPARE(log().size(), 1);
        QVERIFY(log().first().endsWith(english ? QStringLiteral("]Save document created successfully")
                                               : QStringLiteral("]保存文档创建成功")));
    } else {
        // A decline changes no file, keeps the earlier path and writes no log line.
        QCOMPARE(QDir(workDir->path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(saveFilePath(), earlier);
        QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), earlier);
        QVERIFY(log().isEmpty());
    }
}

void TestMainWindow::chooseUnwritableFile_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("message");
    QTest::newRow("Chinese") << false << QStringLiteral("保存文档创建失败");
    QTest::newRow("English") << true << "Failed to save document creation";
}

void TestMainWindow::chooseUnwritableFile()
{
    QFETCH(bool, english);
    QFETCH(QString, message);

    // A folder that is a regular file cannot hold the recording file.
    const QString blocker = workDir->filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (english)
        child<QPushButton>("setEnBtn")->click();
    // "/rec" under a regular file names a path whose file cannot be created.
    const QString path = blocker + QStringLiteral("/rec");
    SaveDialogDriver driver(path);
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(driver.dialogSeen());
    // The ".txt" path is taken and shown even though the file could not be made; only the log
    // reports the failure.
    QCOMPARE(saveFilePath(), path + QStringLiteral(".txt"));
    QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), path + QStringLiteral(".txt"));
    QCOMPARE(log().size(), 1);
    QVERIFY(log().first().endsWith(QLatin1Char(']') + message));
}

void TestMainWindow::pathWithMarkupShownAsItIs()
{
    // "/" inside "</b>" makes "<b>x<" a folder.
    QVERIFY(QDir(workDir->path()).mkdir(QStringLiteral("<b>x<")));
    // The file name "x</b>&amp;y.txt" sits inside that folder.
    const QString path = workDir->filePath(QStringLiteral("<b>x</b>&amp;y.txt"));
    SaveDialogDriver driver(path);
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(driver.dialogSeen());
    QCOMPARE(saveFilePath(), path);
    QVERIFY(QFileInfo::exists(path));
    // The edit shows the path as plain text, markup as typed.
    QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), path);
}

void TestMainWindow::cancelledDialogChangesNothing()
{
    const QString earlier = workDir->filePath(QStringLiteral("earlier.txt"));
    {
        SaveDialogDriver driver(earlier);
        child<QPushButton>("saveFileBtn")->click();
    }
    // Clears the log line the earlier choice wrote, so the empty-log check below concerns the
    // cancel alone.
    child<QPushButton>("clearShowDataBtn")->click();
    const QStringList before = QDir(workDir->path()).entryList(QDir::Files);

    SaveDialogDriver cancel{ QString() };
    child<QPushButton>("saveFileBtn")->click();

    QVERIFY(cancel.dialogSeen());
    // Cancelling keeps the earlier path, writes no log line and creates no file.
    QCOMPARE(saveFilePath(), earlier);
    QCOMPARE(child<QTextEdit>("filePathTextEdit")->toPlainText(), earlier);
    QVERIFY(log().isEmpty());
    QCOMPARE(QDir(workDir->path()).entryList(QDir::Files), before);
}

void TestMainWindow::clearFilePath()
{
    const QString path = workDir->filePath(QStringLiteral("kept.txt"));
    {
        SaveDialogDriver driver(path);
        child<QPushButton>("saveFileBtn")->click();
    }
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("line\n");
    }
    // Clears the earlier success line, so the empty log below concerns the path clearing alone.
    child<QPushButton>("clearShowDataBtn")->click();

    child<QPushButton>("clearFilePathBtn")->click();

    QVERIFY(saveFilePath().isEmpty());
    QVERIFY(child<QTextEdit>("filePathTextEdit")->toPlainText().isEmpty());
    QVERIFY(log().isEmpty());
    // The file keeps its 5 bytes, "line\n": clearing the path forgets the file without emptying or
    // deleting it.
    QCOMPARE(QFileInfo(path).size(), 5);
}

// QTEST_MAIN creates the application; the moc include is needed because TestMainWindow declares
// Q_OBJECT inside this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
