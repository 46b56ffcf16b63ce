/*
 * Builds the control window and routes everything between the form and three workers. Buttons and
 * boxes emit signals to the serial link, and the link's distances pass through the data processor
 * to the plot. Its save requests go to the file saver, and its texts, acknowledgements and
 * readouts come back to the slots here. The chosen baud rate and model are read from an ini file
 * at start and written on each connect. The model in force decides the rate controls and the
 * plot's distance unit, the language buttons relabel the form, and readouts are buffered and shown
 * at most once per screen frame.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dataprocessing.h"
#include "devicetables.h"
#include "gridplot.h"
#include "recordingfile.h"
#include "sensorcommands.h"
#include "serialdevice.h"
#include "txtfilesaver.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace {

// A relative name, so the ini file is resolved against the process's current working directory;
// the two keys hold the last connected baud rate and model as the texts shown in their boxes.
const QString settingsFileName = QStringLiteral("setting.ini");
const QString baudRateKey = QStringLiteral("SaveBaudrate");
const QString modelKey = QStringLiteral("ModelType");
// About one frame of a 60 Hz screen: a label is not repainted more often than it can be seen.
constexpr int screenFrameMs = 16;

// The unit follows the model family of the model in force, not of the one shown.
void setDistanceAxisTitle(GridPlot *plot, bool chinese)
{
    // Models in klrModelList get millimetres and every other model centimetres; for example, a
    // model outside that list in English gives "Distance(cm)".
    const bool millimetres = klrModelList.contains(currentModel());
    QString title;
    if (chinese)
        title = millimetres ? QStringLiteral("距离(mm)") : QStringLiteral("距离(cm)");
    else
        title = millimetres ? QStringLiteral("Distance(mm)") : QStringLiteral("Distance(cm)");
    plot->setAxisTitle(QwtPlot::yLeft, title);
}

} // namespace

// The style sheets are fixed texts kept per window. The idle and active pairs colour the two
// language buttons, and the enabled and disabled pairs grey out the rate button and spin box for
// models that cannot set a rate.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , langLeftIdleStyle(QStringLiteral(
              "background-color: rgb(125, 152, 187);color: rgb(255, 255, 255);font-size: 18px;text-align: left;"
              "border-top-left-radius: 5px;border-top-right-radius: 0px;border-bottom-left-radius: 5px;"
              "border-bottom-right-radius: 0px;"))
    , langLeftActiveStyle(QStringLiteral(
              "background-color: rgb(69, 104, 152);color: rgb(255, 255, 255);font-size: 18px;text-align: left;"
              "border-top-left-radius: 5px;border-top-right-radius: 0px;border-bottom-left-radius: 5px;"
              "border-bottom-right-radius: 0px;"))
    , langRightIdleStyle(QStringLiteral(
              "background-color: rgb(125, 152, 187);color: rgb(255, 255, 255);font-size: 18px;text-align: right;"
              "border-top-left-radius: 0px;border-top-right-radius: 5px;border-bottom-left-radius: 0px;"
              "border-bottom-right-radius: 5px;"))
    , langRightActiveStyle(QStringLiteral(
              "background-color: rgb(69, 104, 152);color: rgb(255, 255, 255);font-size: 18px;text-align: right;"
              "border-top-left-radius: 0px;border-top-right-radius: 5px;border-bottom-left-radius: 0px;"
              "border-bottom-right-radius: 5px;"))
    , buttonEnabledStyle(QStringLiteral(
              "color: rgb(255, 255, 255);background-color: rgb(125, 152, 187);border: 2px solid;"
              "border-color: rgb(26, 95, 180);font: 18px 'Times New Roman';border-radius: 5px;"))
    , buttonDisabledStyle(QStringLiteral(
              "color: rgb(125, 152, 187);background-color: rgb(222, 221, 218);border: 2px solid;"
              "border-color: rgb(125, 152, 187);font: 18px 'Times New Roman';border-radius: 5px;"))
    , spinEnabledStyle(QStringLiteral(
              "color: rgb(59, 79, 130);border: 2px solid; border-color: rgb(26, 95, 180);border-radius: 0;"
              "font: 18px 'Times New Roman';text-align: center"))
    , spinDisabledStyle(QStringLiteral(
              "color: rgb(125, 152, 187);border: 2px solid; border-color: rgb(125, 152, 187);border-radius: 0;"
              "font: 18px 'Times New Roman';text-align: center"))
{
    // setupUi must come first: initView reaches into the form's widgets, and setupUi joins the
    // on_… slots to their widgets by name.
    ui->setupUi(this);
    initView();
}

MainWindow::~MainWindow()
{
    // The form object only holds pointers; the widgets themselves are children of the window and
    // go with it.
    delete ui;
    // Each worker stops its thread before it goes, so no slot of it runs on a
    // half-destroyed object; the link hands its last lines to the recorder,
    // which is therefore deleted after it.
    delete gridPlot;
    delete dataProcessing;
    delete serialDevice;
    delete txtFileSaver;
    delete loopTimer;
}

void MainWindow::initView()
{
    // The workers, the plot and loopTimer are made without a parent, which is why the destructor
    // deletes each of them by hand.
    serialDevice = new SerialDevice();
    // The axis title given here is replaced at once by changeLanguage further down.
    gridPlot = new GridPlot(QString(), QStringLiteral("距离(mm)"));
    dataProcessing = new DataProcessing();
    txtFileSaver = new TxtFileSaver();
    loopTimer = new QTimer();

    ui->plotLayout->addWidget(gridPlot);

    // Window signals drive the link (connect, send, direct send) and the processor (clear). The
    // link feeds the log, the readouts, the acknowledgements, the processor and the file saver,
    // and the processor feeds the plot.
    connect(this, &MainWindow::connectToDeviceSignal, serialDevice, &SerialDevice::connectToDeviceSlot);
    connect(this, &MainWindow::sendSerialDataSignal, serialDevice, &SerialDevice::sendSerialDataSlot);
    connect(this, &MainWindow::updateInfoLabelSignal, this, &MainWindow::updateInfoLabelSlot);
    connect(this, &MainWindow::clearDataSignal, dataProcessing, &DataProcessing::clearDataSlot);
    connect(serialDevice, &SerialDevice::updateInfoLabelSignal, this, &MainWindow::updateInfoLabelSlot);
    connect(txtFileSaver, &TxtFileSaver::updateInfoLabelSignal, this, &MainWindow::updateInfoLabelSlot);
    connect(serialDevice, &SerialDevice::updateDatasSignal, this, &MainWindow::updateDatasSlot);
    connect(serialDevice, &SerialDevice::ackMainMsgSignal, this, &MainWindow::ackMainMsgSlot);
    connect(serialDevice, &SerialDevice::updateDistanceSignal, dataProcessing, &DataProcessing::updateDistanceSlot);
    connect(serialDevice, &SerialDevice::saveFileSignal, txtFileSaver, &TxtFileSaver::saveFileSlot);
    connect(dataProcessing, &DataProcessing::gridPlotSignal, gridPlot, &GridPlot::updateDataAndChangeRangeSlot);
    connect(loopTimer, &QTimer::timeout, this, &MainWindow::loopTimerSlot);
    connect(this, &MainWindow::directSendSerialDataSignal, serialDevice, &SerialDevice::directSendSerialDataSlot);

    // Parented to the window, so it is deleted with it; single-shot, so it fires once per burst of
    // readouts.
    readoutTimer = new QTimer(this);
    readoutTimer->setSingleShot(true);
    // A precise timer keeps the interval close to one frame instead of letting the system coarsen
    // it.
    readoutTimer->setTimerType(Qt::PreciseTimer);
    readoutTimer->setInterval(screenFrameMs);
    connect(readoutTimer, &QTimer::timeout, this, &MainWindow::showNewestReadout);

    const QString pressedColor = QStringLiteral("rgb(69, 104, 152)");
    // Each press colour is laid over the style sheet the button has at this point, as setupUi left
    // it.
    addButtonPressEffect(ui->linkBtn, pressedColor);
    addButtonPressEffect(ui->unlinkBtn, pressedColor);
    addButtonPressEffect(ui->setBaudRateBtn, pressedColor);
    addButtonPressEffect(ui->setFrequencyBtn, pressedColor);
    addButtonPressEffect(ui->saveFileBtn, pressedColor);
    addButtonPressEffect(ui->clearFilePathBtn, pressedColor);
    addButtonPressEffect(ui->clearShowDataBtn, pressedColor);

    // Read-only line edits centre the shown entry and leave choosing from the
    // list as the only way to change it.
    for (QComboBox *box : { ui->moduleTypeBox, ui->baudRateBox, ui->setBaudRateBox, ui->portListBox }) {
        auto *lineEdit = new QLineEdit();
        lineEdit->setReadOnly(true);
        lineEdit->setAlignment(Qt::AlignCenter);
        box->setLineEdit(lineEdit);
    }

    ui->moduleTypeBox->addItems(modelList);
    ui->baudRateBox->addItems(baudRateList);
    ui->setBaudRateBox->addItems(baudRateList);

    // A click anywhere on the port box re-reads the list, as its tooltip says.
    // The copy menu of a read-only port name would take the right click, and
    // the box would open that same menu for a click beside the name.
    ui->portListBox->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->portListBox->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->portListBox->installEventFilter(this);
    ui->portListBox->lineEdit()->installEventFilter(this);
    refreshPortList();
    // Starts in Chinese; this sets isChinese before anything is logged, and it clears the log.
    changeLanguage(QStringLiteral("Chin"));

    {
        QSettings settings(settingsFileName, QSettings::IniFormat);
        // indexOf gives -1 for a missing or unknown value; with the test > 0, that case and the
        // first entry both leave the box on its first entry, and any later match is selected.
        const int baudIndex = baudRateList.indexOf(settings.value(baudRateKey).toString());
        if (baudIndex > 0)
            ui->baudRateBox->setCurrentIndex(baudIndex);
        const QString storedModel = settings.value(modelKey).toString();
        const int modelIndex = modelList.indexOf(storedModel);
        // Restoring the model sets both the model in force and the shown entry; an unknown or
        // first model changes neither.
        if (modelIndex > 0) {
            setCurrentModel(storedModel);
            ui->moduleTypeBox->setCurrentIndex(modelIndex);
        }
        // Called directly: when the restored index is already the shown one, setCurrentIndex
        // changes nothing and the text-changed slot does not run, yet the rate controls must still
        // match the shown model.
        updateModelWidgets(ui->moduleTypeBox->currentText());
    }

    // The log keeps centred lines, at most 20 of them; each line added beyond that drops the
    // oldest from the top.
    QTextDocument *log = ui->infoLabel->document();
    QTextOption option = log->defaultTextOption();
    option.setAlignment(Qt::AlignCenter);
    log->setDefaultTextOption(option);
    log->setMaximumBlockCount(20);

    // The recording path is shown on one unwrapped line without scroll bars, and it can still take
    // focus by Tab or click.
    ui->filePathTextEdit->setReadOnly(true);
    ui->filePathTextEdit->setFocusPolicy(Qt::StrongFocus);
    ui->filePathTextEdit->setLineWrapMode(QTextEdit::NoWrap);
    ui->filePathTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->filePathTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MainWindow::changeLanguage(QString language)
{
    // Any code other than "En" or "Chin" skips all relabelling and leaves isChinese as it was.
    const bool english = language == QLatin1String("En");
    if (english || language == QLatin1String("Chin")) {
        const bool chinese = !english;
        ui->setChinBtn->setStyleSheet(chinese ? langLeftActiveStyle : langLeftIdleStyle);
        ui->setEnBtn->setStyleSheet(chinese ? langRightIdleStyle : langRightActiveStyle);

        // Picks one of two UTF-8 literals, so each label's two texts sit side by side in one call.
        const auto text = [chinese](const char *zh, const char *en) {
            return chinese ? QString::fromUtf8(zh) : QString::fromUtf8(en);
        };
        ui->moduleTypeLabel->setText(text("型号:", "Product:"));
        ui->scanPortLabel->setText(text("串口:", "COM:"));
        ui->baudRateLabel->setText(text("波特率:", "Baudrate:"));
        ui->linkBtn->setText(text("连接", "Connect"));
        ui->unlinkBtn->setText(text("断开", "Disconnect"));
        ui->setBaudRateBtn->setText(text("设置波特率", "Set Baudrate"));
        ui->setFrequencyBtn->setText(text("设置频率", "Set Rate"));
        ui->saveFileLabel->setText(text("手动保存文件", "Manually Save The File"));
        ui->saveFilePathLabel->setText(text("数据文件名:", "FileName:"));
        ui->saveFileBtn->setText(text("保存", "Save"));
        ui->clearFilePathBtn->setText(text("清空", "Clear"));
        ui->clearShowDataBtn->setText(text("清空显示数据", "Clear The Display Data"));
        ui->distanceLabel->setText(text("距离:", "Dist:"));
        ui->DpsLabel->setText(text("频率:", "Rate:"));

        // The axis title follows the language here and the model in updateModelWidgets; each call
        // passes the other's current state.
        setDistanceAxisTitle(gridPlot, chinese);

        // One font for the listed controls: a Chinese face in Chinese and Times New Roman in
        // English, both at 18 points.
        QFont font(chinese ? QStringLiteral("黑体") : QStringLiteral("Times New Roman"), 18);
        for (QWidget *w : std::initializer_list<QWidget *>{
                     ui->moduleTypeLabel, ui->scanPortLabel, ui->baudRateLabel, ui->linkBtn, ui->unlinkBtn,
                     ui->setBaudRateBtn, ui->setFrequencyBtn, ui->saveFilePathLabel, ui->saveFileBtn,
                     ui->clearFilePathBtn, ui->clearShowDataBtn, ui->distanceLabel, ui->DpsLabel })
            w->setFont(font);
        // saveFileLabel alone gets 18 pixels instead of 18 points, so its size does not follow the
        // screen's dots per inch.
        font.setPixelSize(18);
        ui->saveFileLabel->setFont(font);

        // Later log messages, chosen in updateInfoLabel callers and confirmReplace, read this
        // flag.
        isChinese = chinese;
    }
    // The log is emptied on every call, even for an unknown code, so no message in the old
    // language stays behind.
    ui->infoLabel->clear();
}

void MainWindow::on_setChinBtn_clicked()
{
    changeLanguage(QStringLiteral("Chin"));
}

void MainWindow::on_setEnBtn_clicked()
{
    changeLanguage(QStringLiteral("En"));
}

void MainWindow::updateModelWidgets(QString model)
{
    // For these models the rate button and spin box are disabled and greyed.
    static const QStringList noRateModels{ QStringLiteral("KLR10"), QStringLiteral("KLVR1500") };

    // Cleared first, so switching between KLR20 and KLR50 does not mix their rate lists.
    ui->setFrequencyComBox->clear();
    const bool klr20 = model == QLatin1String("KLR20");
    // KLR20 and KLR50 take their rate from a fixed list in the combo box, while every other model
    // types it into the spin box; only one of the two controls is shown.
    if (klr20 || model == QLatin1String("KLR50")) {
        ui->setFrequencyComBox->setEnabled(true);
        ui->setFrequencyComBox->setVisible(true);
        ui->setFrequencyComBox->addItems(klr20 ? rateListKLR20 : rateListKLR50);
        ui->setFrequencyBox->setEnabled(false);
        ui->setFrequencyBox->setVisible(false);
    } else {
        ui->setFrequencyComBox->setEnabled(false);
        ui->setFrequencyComBox->setVisible(false);
        ui->setFrequencyBox->setEnabled(true);
        ui->setFrequencyBox->setVisible(true);
    }

    // Applied after the branch above. For KLR10 and KLVR1500 the visible spin box is disabled
    // again, and for KLR20 and KLR50 the hidden spin box is re-enabled but stays hidden.
    const bool rateSettable = !noRateModels.contains(model);
    ui->setFrequencyBtn->setEnabled(rateSettable);
    ui->setFrequencyBtn->setStyleSheet(rateSettable ? buttonEnabledStyle : buttonDisabledStyle);
    ui->setFrequencyBox->setEnabled(rateSettable);
    ui->setFrequencyBox->setStyleSheet(rateSettable ? spinEnabledStyle : spinDisabledStyle);

    // The unit comes from currentModel(), so a caller must set the model in force first when the
    // two must agree.
    setDistanceAxisTitle(gridPlot, isChinese);
}

void MainWindow::addButtonPressEffect(QPushButton *button, const QString &color)
{
    // The style captured now is what every release restores. The appended background-color comes
    // last in the sheet, so it overrides any earlier one.
    const QString capturedStyle = button->styleSheet();
    const QString pressedStyle = capturedStyle + QStringLiteral("background-color: %1;").arg(color);
    // Direct connections apply the style inside the press and release themselves; with the button
    // as context object, both connections end when the button is destroyed.
    connect(
            button, &QAbstractButton::pressed, button,
            [button, pressedStyle]() { button->setStyleSheet(pressedStyle); }, Qt::DirectConnection);
    connect(
            button, &QAbstractButton::released, button,
            [button, capturedStyle]() { button->setStyleSheet(capturedStyle); }, Qt::DirectConnection);
}

void MainWindow::updateInfoLabelSlot(QString str)
{
    // In ASCII digits, like the recording lines, whatever the system's locale.
    const QString line = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("[hh:mm:ss]")) + str;

    // As plain text, which append() cannot be told to use: a path in a
    // message may hold "<" or "&", and it must be shown as it is.
    QScrollBar *scrollBar = ui->infoLabel->verticalScrollBar();
    // Read before inserting: only a log already scrolled to its end follows the new line, so a
    // user reading older lines is not moved.
    const bool atBottom = scrollBar->value() >= scrollBar->maximum();
    QTextCursor cursor(ui->infoLabel->document());
    cursor.movePosition(QTextCursor::End);
    // No block break before the first line, which would leave an empty line at the top.
    if (!ui->infoLabel->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    if (atBottom)
        scrollBar->setValue(scrollBar->maximum());
}

// Runs once per measurement, thousands of times a second: it only keeps the
// texts, and the labels take the newest of them once a frame.
void MainWindow::updateDatasSlot(QString distanceStr, QString DPSStr)
{
    // Only the newest pair is kept; texts that arrive while the timer runs overwrite each other
    // and are never shown.
    newestDistance = distanceStr;
    newestRate = DPSStr;
    // The timer is started, not restarted. Restarting it on every value would push the single shot
    // back for as long as a steady stream lasts, so the labels would never update; as written, the
    // first reading after a pause shows within one frame.
    if (!readoutTimer->isActive())
        readoutTimer->start();
}

// Runs only from readoutTimer and shows whichever pair is newest at that moment.
void MainWindow::showNewestReadout()
{
    ui->distanceValueLabel->setText(newestDistance);
    ui->DpsValueLabel->setText(newestRate);
}

void MainWindow::on_saveFileBtn_clicked()
{
    const QString caption = QStringLiteral("Save Txt File");
    // The dialog would ask about the name as typed, but the ".txt" rule may
    // make another file of it: the question belongs to the file emptied.
    QString fileName = QFileDialog::getSaveFileName(this, caption, QString(),
                                                    QStringLiteral("Txt files (*.txt );;All files (*.*)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
    // An empty name means the dialog was cancelled; nothing changes.
    if (fileName.isEmpty())
        return;
    fileName = recordingFilePath(fileName);
    // Declining keeps the previous recording path and leaves the existing file untouched.
    if (QFileInfo::exists(fileName) && !confirmReplace(caption, fileName))
        return;

    // Emptied before the link can see the new path, so no batch lands in the
    // old contents.
    QFile file(fileName);
    // Opening WriteOnly creates the file or cuts an existing one to zero length; the handle is
    // closed at once, since the file only has to exist and be empty.
    const bool created = file.open(QIODevice::WriteOnly | QIODevice::Text);
    file.close();

    // The path is set and shown even when the open failed; only the logged message differs.
    setSaveFilePath(fileName);
    ui->filePathTextEdit->setPlainText(fileName);

    QString message;
    if (created)
        message = isChinese ? QStringLiteral("保存文档创建成功") : QStringLiteral("Save document created successfully");
    else
        message = isChinese ? QStringLiteral("保存文档创建失败") : QStringLiteral("Failed to save document creation");
    emit updateInfoLabelSignal(message);
}

bool MainWindow::confirmReplace(const QString &caption, const QString &fileName)
{
    // Only the file name, not its folder, appears in the question.
    const QString name = QFileInfo(fileName).fileName();
    QMessageBox question(QMessageBox::Warning, caption,
                         isChinese ? QStringLiteral("%1 已存在。\n要替换它吗？").arg(name)
                                   : QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                         QMessageBox::Yes | QMessageBox::No, this);
    // A file name is no markup: "<b>x.txt" is asked about as it stands.
    question.setTextFormat(Qt::PlainText);
    // No is the default, so pressing Enter does not empty the file.
    question.setDefaultButton(QMessageBox::No);
    if (isChinese) {
        // The Chinese texts keep the Y and N mnemonics of the standard buttons.
        question.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        question.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    }
    // Any answer other than Yes keeps the existing file.
    return question.exec() == QMessageBox::Yes;
}

void MainWindow::on_linkBtn_clicked()
{
    // toInt gives 0 for a text that is not a number.
    const int baudRate = ui->baudRateBox->currentText().toInt();
    const QString port = ui->portListBox->currentText();
    // The last argument is 1 here and 0 in on_unlinkBtn_clicked; both send the port and baud rate
    // currently shown.
    emit connectToDeviceSignal(port, baudRate, 1);

    {
        // The choices are saved on every connect attempt, so the next start restores them.
        QSettings settings(settingsFileName, QSettings::IniFormat);
        settings.setValue(baudRateKey, ui->baudRateBox->currentText());
        settings.setValue(modelKey, ui->moduleTypeBox->currentText());
    }
    setCurrentModel(ui->moduleTypeBox->currentText());
}

void MainWindow::on_unlinkBtn_clicked()
{
    const int baudRate = ui->baudRateBox->currentText().toInt();
    const QString port = ui->portListBox->currentText();
    emit connectToDeviceSignal(port, baudRate, 0);
    // The list is re-read after disconnecting, keeping the chosen port when it is still present.
    refreshPortList();
}

void MainWindow::on_setBaudRateBtn_clicked()
{
    // A baud rate outside the sensor's table gives baudRateCommand's bare prefix.
    emit sendSerialDataSignal(SensorCommands::baudRateCommand(ui->setBaudRateBox->currentText().toInt()));
}

void MainWindow::on_setFrequencyBtn_clicked()
{
    // The model in force, not the shown entry, picks both the clock and the control that supplies
    // the rate.
    const QString model = currentModel();
    int rate;
    if (model == QLatin1String("KLR20") || model == QLatin1String("KLR50")) {
        mcuClock = 10000;
        rate = ui->setFrequencyComBox->currentText().toInt();
    } else {
        mcuClock = 1000000;
        rate = ui->setFrequencyBox->value();
    }
    if (rate < 1) {
        // No divider exists for it; sending anything would set the sensor to a
        // rate nobody chose.
        qDebug() << "setBaudRate[" << rate << "] refused: no valid rate";
        return;
    }

    // Integer division. A KLR20 or KLR50 rate of 10 gives 10000 / 10 - 1 = 999, and a spin-box
    // rate of 1000 on another model gives 1000000 / 1000 - 1 = 999 as well. A rate of 3 on the
    // smaller clock gives 3333 - 1 = 3332, dropping the remainder.
    const int valueSent = mcuClock / rate - 1;
    qDebug() << "setBaudRate[" << rate << "] MCUFrequence[" << mcuClock << "] frequenceSet[" << valueSent << "]";
    emit sendSerialDataSignal(SensorCommands::rateCommand(valueSent));
}

void MainWindow::on_clearFilePathBtn_clicked()
{
    // Clears the recording path and its display; the file on disk is left as it is.
    setSaveFilePath(QString());
    ui->filePathTextEdit->clear();
}

// The model in force is set before the widgets are updated, because updateModelWidgets takes the
// axis unit from currentModel().
void MainWindow::on_moduleTypeBox_currentTextChanged(const QString &arg1)
{
    setCurrentModel(arg1);
    updateModelWidgets(arg1);
}

void MainWindow::on_clearShowDataBtn_clicked()
{
    // The log is cleared here, while the processor's stored data is cleared by its clearDataSlot.
    ui->infoLabel->clear();
    emit clearDataSignal();
}

void MainWindow::loopTimerSlot()
{
    emit directSendSerialDataSignal(QStringLiteral("55 AA 81 00 FA"));
}

void MainWindow::ackMainMsgSlot(QString cmdStr, QString data)
{
    Q_UNUSED(data)
    const QString message = SensorCommands::acknowledgementMessage(cmdStr, isChinese);
    // Codes without a message are dropped rather than logged as a bare timestamp.
    if (message.isEmpty())
        return;
    emit updateInfoLabelSignal(message);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Any button: the tooltip asks for a right click, but a left one refreshes too.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == ui->portListBox || watched == ui->portListBox->lineEdit()))
        refreshPortList();
    // The event is never consumed: after the refresh the box still handles the click and opens its
    // freshly filled list.
    return QMainWindow::eventFilter(watched, event);
}

QStringList MainWindow::availablePortNames() const
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

void MainWindow::refreshPortList()
{
    // The next connect opens the port shown, so a port still present stays chosen.
    const QString chosen = ui->portListBox->currentText();
    ui->portListBox->clear();
    ui->portListBox->addItems(availablePortNames());
    // findText gives -1 when the port is gone; in that case, as for index 0, the box stays on the
    // first port that addItems listed.
    const int index = ui->portListBox->findText(chosen);
    if (index > 0)
        ui->portListBox->setCurrentIndex(index);
}
