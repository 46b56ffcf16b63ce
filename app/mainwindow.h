#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QString>
#include <QStringList>

class DataProcessing;
class GridPlot;
class QPushButton;
class QTimer;
class SerialDevice;
class TxtFileSaver;
class Ui_MainWindow;

// The tool's one window: the control panel, the plot and the live readouts. It
// owns the three workers and wires them to the form and to each other.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // "Chin" or "En"; any other code only clears the information log.
    void changeLanguage(QString language);
    // Rate controls for `model`, y-axis unit for the current model.
    void updateModelWidgets(QString model);
    // Darkens the button's background to `color` while it is held down.
    static void addButtonPressEffect(QPushButton *button, const QString &color);

signals:
    void connectToDeviceSignal(QString port, int baudrate, int status);
    void sendSerialDataSignal(QString sendCmdStr);
    void updateInfoLabelSignal(QString str);
    void clearDataSignal();
    void directSendSerialDataSignal(QString sendCmdStr);

private slots:
    void on_setChinBtn_clicked();
    void on_setEnBtn_clicked();
    void updateInfoLabelSlot(QString str);
    void updateDatasSlot(QString distanceStr, QString DPSStr);
    void on_saveFileBtn_clicked();
    void on_linkBtn_clicked();
    void on_unlinkBtn_clicked();
    void on_setBaudRateBtn_clicked();
    void on_setFrequencyBtn_clicked();
    void on_clearFilePathBtn_clicked();
    void on_moduleTypeBox_currentTextChanged(const QString &arg1);
    void on_clearShowDataBtn_clicked();
    void loopTimerSlot();

public slots:
    void ackMainMsgSlot(QString cmdStr, QString data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The names of the serial ports present now, in the order the system gives.
    virtual QStringList availablePortNames() const;

private:
    void initView();
    void refreshPortList();
    // Asks, in the window's language, before an existing recording file is emptied.
    bool confirmReplace(const QString &caption, const QString &fileName);
    void showNewestReadout();

    Ui_MainWindow *ui = nullptr;
    GridPlot *gridPlot = nullptr;
    DataProcessing *dataProcessing = nullptr;
    SerialDevice *serialDevice = nullptr;
    TxtFileSaver *txtFileSaver = nullptr;
    QTimer *loopTimer = nullptr;
    // The readout labels are repainted at most once a screen frame, with the
    // texts of the newest measurement.
    QTimer *readoutTimer = nullptr;
    QString newestDistance;
    QString newestRate;

    const QString langLeftIdleStyle;
    const QString langLeftActiveStyle;
    const QString langRightIdleStyle;
    const QString langRightActiveStyle;
    const QString buttonEnabledStyle;
    const QString buttonDisabledStyle;
    const QString spinEnabledStyle;
    const QString spinDisabledStyle;
};

#endif // MAINWINDOW_H
