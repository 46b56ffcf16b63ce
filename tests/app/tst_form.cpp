/*
 * Checks the object tree, layouts, fonts, style sheets, texts and by-name connections that
 * Ui_MainWindow::setupUi builds on a bare FormHost window, with no application logic involved.
 * init builds a fresh host and form for every case and cleanup deletes both, so no case sees the
 * clicks, items or resizes of another. objectTable is the one description of the tree:
 * membersFollowTheTable ties its row order to the form's member pointers, and objects walks it row
 * by row for class, parent, placement and size bounds. The other data-driven cases cover what the
 * table does not hold, and all of them look objects up by name through the object helper.
 */
#include "ui_mainwindow.h"

#include "boundedwait.h"

#include <QtTest>

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstring>

namespace {

// The largest widget extent Qt allows, (1 << 24) - 1, the same value as QWIDGETSIZE_MAX; a widget
// whose maximum size was never limited reads it back in both directions.
const int maxExtent = 16777215;

// A bare window with the ten slots that the form connects by name; each one
// only counts its calls.
class FormHost : public QMainWindow
{
    Q_OBJECT

public:
    // Calls per button, keyed by the button's object name; a key exists only once its slot has
    // run, so calls.size() counts the distinct slots reached and calls.isEmpty() means none ran.
    QHash<QString, int> calls;
    // Every text the model combo box reported as current, in order, including the one reported
    // when its first item is added.
    QStringList modelTexts;

private slots:
    // setupUi connects these by name: a slot called on_<object>_<signal> is joined to that signal
    // of the form object with that name, so renaming either side leaves the slot unconnected,
    // which connectionsByName then reports.
    void on_setChinBtn_clicked() { ++calls[QStringLiteral("setChinBtn")]; }
    void on_setEnBtn_clicked() { ++calls[QStringLiteral("setEnBtn")]; }
    void on_linkBtn_clicked() { ++calls[QStringLiteral("linkBtn")]; }
    void on_unlinkBtn_clicked() { ++calls[QStringLiteral("unlinkBtn")]; }
    void on_clearShowDataBtn_clicked() { ++calls[QStringLiteral("clearShowDataBtn")]; }
    // Takes the text argument, so it pairs with currentTextChanged(QString) of moduleTypeBox; it
    // records the texts instead of counting, and modelBoxReachesItsSlot checks them.
    void on_moduleTypeBox_currentTextChanged(const QString &arg1) { modelTexts << arg1; }
    void on_setBaudRateBtn_clicked() { ++calls[QStringLiteral("setBaudRateBtn")]; }
    void on_setFrequencyBtn_clicked() { ++calls[QStringLiteral("setFrequencyBtn")]; }
    void on_saveFileBtn_clicked() { ++calls[QStringLiteral("saveFileBtn")]; }
    void on_clearFilePathBtn_clicked() { ++calls[QStringLiteral("clearFilePathBtn")]; }
};

// One row per form member, in the order of the form's members; objects checks each field against
// the live object of that name.
struct ObjectRow
{
    const char *name;
    // The class name as the meta-object reports it, compared exactly, so an object of a subclass
    // fails the row.
    const char *className;
    // The parent object; for a layout placed on a widget, the widget it manages.
    const char *parent;
    // The layout that holds the object, "" for a top layout, "-" for none.
    const char *placedIn;
    // Position inside placedIn as indexOf or itemAt report it; -1 for actions, top layouts and the
    // central widget, which are not items of a layout.
    int index;
    // Expected minimumSize and maximumSize; actions and layouts carry none (-1 x -1) since their
    // rows never reach the size checks.
    QSize minimum;
    QSize maximum;
};

const QSize none(-1, -1);
// A minimum that fixes only the height: height(40) is 0 x 40, leaving the width free to shrink to
// nothing.
QSize height(int h) { return QSize(0, h); }
// A maximum that caps only the height: fixedMax(40) is 16777215 x 40, so together with height(40)
// the widget keeps a fixed height of 40 but may grow in width.
QSize fixedMax(int h) { return QSize(maxExtent, h); }
// Qt's defaults for a widget with no size limits, 0 x 0 and 16777215 x 16777215.
const QSize free0(0, 0);
const QSize freeMax(maxExtent, maxExtent);

// The rows follow the order of Ui_MainWindow's members, because membersFollowTheTable reads the
// members by position; a row added or moved here must be added or moved in the form too. For a top
// layout the parent field names the widget it manages, for a nested layout the enclosing layout,
// which objects checks in two different ways.
const ObjectRow objectTable[] = {
    { "setChineseAction", "QAction", "MainWindow", "-", -1, none, none },
    { "setEnglishAction", "QAction", "MainWindow", "-", -1, none, none },
    { "centralWidget", "QWidget", "MainWindow", "-", -1, free0, freeMax },
    { "horizontalLayout_2", "QHBoxLayout", "centralWidget", "", -1, none, none },
    { "widget", "QWidget", "centralWidget", "horizontalLayout_2", 0, QSize(250, 0), freeMax },
    { "verticalLayout", "QVBoxLayout", "widget", "", -1, none, none },
    { "horizontalLayout", "QHBoxLayout", "verticalLayout", "verticalLayout", 0, none, none },
    { "setChinBtn", "QPushButton", "widget", "horizontalLayout", 0, height(40), fixedMax(40) },
    { "setEnBtn", "QPushButton", "widget", "horizontalLayout", 1, height(40), fixedMax(40) },
    { "horizontalLayout_6", "QHBoxLayout", "verticalLayout", "verticalLayout", 1, none, none },
    { "moduleTypeLabel", "QLabel", "widget", "horizontalLayout_6", 0, height(40), fixedMax(40) },
    { "moduleTypeBox", "QComboBox", "widget", "horizontalLayout_6", 1, height(35), fixedMax(35) },
    { "horizontalLayout_4", "QHBoxLayout", "verticalLayout", "verticalLayout", 2, none, none },
    { "scanPortLabel", "QLabel", "widget", "horizontalLayout_4", 0, height(40), fixedMax(40) },
    { "portListBox", "QComboBox", "widget", "horizontalLayout_4", 1, height(35), fixedMax(35) },
    { "horizontalLayout_3", "QHBoxLayout", "verticalLayout", "verticalLayout", 3, none, none },
    { "baudRateLabel", "QLabel", "widget", "horizontalLayout_3", 0, height(40), fixedMax(40) },
    { "baudRateBox", "QComboBox", "widget", "horizontalLayout_3", 1, height(35), fixedMax(35) },
    { "horizontalLayout_7", "QHBoxLayout", "verticalLayout", "verticalLayout", 4, none, none },
    { "linkBtn", "QPushButton", "widget", "horizontalLayout_7", 0, height(40), fixedMax(40) },
    { "unlinkBtn", "QPushButton", "widget", "horizontalLayout_7", 1, height(40), fixedMax(40) },
    { "horizontalLayout_9", "QHBoxLayout", "verticalLayout", "verticalLayout", 5, none, none },
    { "setBaudRateBtn", "QPushButton", "widget", "horizontalLayout_9", 0, height(40), fixedMax(40) },
    { "setBaudRateBox", "QComboBox", "widget", "horizontalLayout_9", 1, height(35), fixedMax(35) },
    { "horizontalLayout_8", "QHBoxLayout", "verticalLayout", "verticalLayout", 6, none, none },
    { "setFrequencyBtn", "QPushButton", "widget", "horizontalLayout_8", 0, height(40), fixedMax(40) },
    { "setFrequencyBox", "QSpinBox", "widget", "horizontalLayout_8", 1, height(35), fixedMax(35) },
    { "setFrequencyComBox", "QComboBox", "widget", "horizontalLayout_8", 2, height(35), fixedMax(35) },
    { "infoLabel", "QTextBrowser", "widget", "verticalLayout", 7, height(60), freeMax },
    { "clearShowDataBtn", "QPushButton", "widget", "verticalLayout", 8, height(40), fixedMax(40) },
    { "widget_3", "QWidget", "widget", "verticalLayout", 9, height(140), fixedMax(140) },
    { "verticalLayout_4", "QVBoxLayout", "widget_3", "", -1, none, none },
    { "saveFileLabel", "QLabel", "widget_3", "verticalLayout_4", 0, height(40), fixedMax(40) },
    { "horizontalLayout_10", "QHBoxLayout", "verticalLayout_4", "verticalLayout_4", 1, none, none },
    { "saveFilePathLabel", "QLabel", "widget_3", "horizontalLayout_10", 0, height(40), fixedMax(40) },
    { "filePathTextEdit", "QTextEdit", "widget_3", "horizontalLayout_10", 1, height(35), fixedMax(35) },
    { "horizontalLayout_11", "QHBoxLayout", "verticalLayout_4", "verticalLayout_4", 2, none, none },
    { "saveFileBtn", "QPushButton", "widget_3", "horizontalLayout_11", 0, height(40), fixedMax(40) },
    { "clearFilePathBtn", "QPushButton", "widget_3", "horizontalLayout_11", 1, height(40), fixedMax(40) },
    { "gridLayout", "QVBoxLayout", "horizontalLayout_2", "horizontalLayout_2", 1, none, none },
    { "widget_5", "QWidget", "centralWidget", "gridLayout", 0, free0, freeMax },
    { "verticalLayout_5", "QVBoxLayout", "widget_5", "", -1, none, none },
    { "plotLayout", "QVBoxLayout", "verticalLayout_5", "verticalLayout_5", 0, none, none },
    { "widget_4", "QWidget", "centralWidget", "gridLayout", 1, free0, freeMax },
    { "horizontalLayout_5", "QHBoxLayout", "widget_4", "", -1, none, none },
    { "distanceLabel", "QLabel", "widget_4", "horizontalLayout_5", 0, height(25), fixedMax(25) },
    { "distanceValueLabel", "QLabel", "widget_4", "horizontalLayout_5", 1, height(25), fixedMax(25) },
    { "DpsLabel", "QLabel", "widget_4", "horizontalLayout_5", 2, height(25), fixedMax(25) },
    { "DpsValueLabel", "QLabel", "widget_4", "horizontalLayout_5", 3, height(25), fixedMax(25) },
};

// Derived from the table, so it follows added rows; it serves both as the expected member count
// and as an array size in membersFollowTheTable.
const int objectCount = int(sizeof(objectTable) / sizeof(objectTable[0]));

} // namespace

// Makes QMargins usable as a QTest data column, which layouts_data needs for its margins column.
Q_DECLARE_METATYPE(QMargins)

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void membersFollowTheTable();
    void objects_data();
    void objects();
    void layouts_data();
    void layouts();
    void fonts_data();
    void fonts();
    void styleTexts_data();
    void styleTexts();
    void defaultTexts_data();
    void defaultTexts();
    void emptyDocuments();
    void windowProperties();
    void presetObjectNameIsKept();
    void startsEmpty();
    void connectionsByName_data();
    void connectionsByName();
    void modelBoxReachesItsSlot();

private:
    // Resolves a table name: the host itself when its object name matches, since setupUi names the
    // window "MainWindow", otherwise the first descendant of that name at any depth.
    template<typename T = QObject>
    T *object(const char *name) const
    {
        // findChild searches only below the host, so without this check the "MainWindow" rows in
        // fonts_data and styleTexts_data would find nothing.
        if (host->objectName() == QLatin1String(name))
            return qobject_cast<T *>(host);
        // Null when no descendant has the name or, through the cast, when the one found is not a
        // T.
        return host->findChild<T *>(QLatin1String(name));
    }

    // Created anew in init and deleted in cleanup, so every case starts from a freshly built form.
    FormHost *host = nullptr;
    Ui_MainWindow *ui = nullptr;
};

void TestForm::init()
{
    host = new FormHost;
    ui = new Ui_MainWindow;
    // setupUi builds every widget, layout and action as a descendant of host and stores a pointer
    // to each in ui.
    ui->setupUi(host);
}

void TestForm::cleanup()
{
    // The form is only pointers to objects that host owns, so deleting ui frees no widget;
    // deleting host then tears down the whole tree.
    delete ui;
    delete host;
}

// The form is a plain record of 49 pointers, in the table's order.
void TestForm::membersFollowTheTable()
{
    // On a 64-bit build 49 pointers make 392 bytes; an extra member, or one of another size,
    // changes sizeof and fails here, before the memcpy below could read past the form.
    QCOMPARE(int(sizeof(Ui_MainWindow)), objectCount * int(sizeof(void *)));
    QObject *members[objectCount];
    // Copies the members out in declaration order, so members[i] is the i-th member; reading each
    // one's objectName then ties it to row i of the table.
    std::memcpy(members, ui, sizeof(members));
    for (int i = 0; i < objectCount; ++i)
        QCOMPARE(members[i]->objectName(), QString::fromLatin1(objectTable[i].name));
}

void TestForm::objects_data()
{
    // One data row per table row, tagged with the object's name, so a failure names the object
    // rather than a row number.
    QTest::addColumn<int>("row");
    for (int i = 0; i < objectCount; ++i)
        QTest::newRow(objectTable[i].name) << i;
}

void TestForm::objects()
{
    QFETCH(int, row);
    const ObjectRow &r = objectTable[row];
    QObject *obj = object(r.name);
    QVERIFY(obj);
    QCOMPARE(obj->metaObject()->className(), r.className);

    // Layouts are checked by nesting, not size: a top layout must be its widget's layout() with
    // that widget as parentWidget, a nested one must be a child of the enclosing layout and the
    // item at its index there.
    if (auto *layout = qobject_cast<QLayout *>(obj)) {
        // An empty placedIn marks a top layout; the widget it manages is then found under parent.
        if (*r.placedIn == '\0') {
            auto *managed = object<QWidget>(r.parent);
            QCOMPARE(managed->layout(), layout);
            QCOMPARE(layout->parentWidget(), managed);
        } else {
            QCOMPARE(layout->parent(), object(r.parent));
            // itemAt returns the layout item, and layout() yields the nested layout it wraps; e.g.
            // horizontalLayout is item 0 of verticalLayout, which is also its parent.
            QCOMPARE(object<QLayout>(r.placedIn)->itemAt(r.index)->layout(), layout);
        }
        return;
    }

    // Actions and widgets share the parent check; an action then stops, having no placement or
    // size.
    QCOMPARE(obj->parent(), object(r.parent));
    auto *widget = qobject_cast<QWidget *>(obj);
    if (!widget)
        return;
    // Only centralWidget has "-" among the widgets: setCentralWidget places it, not a layout.
    if (QLatin1String(r.placedIn) == QLatin1String("-")) {
        QCOMPARE(host->centralWidget(), widget);
    } else {
        auto *layout = object<QLayout>(r.placedIn);
        QVERIFY(layout);
        // indexOf counts layout items, nested layouts included, so infoLabel is item 7 of
        // verticalLayout after its seven row layouts, and clearShowDataBtn item 8.
        QCOMPARE(layout->indexOf(widget), r.index);
    }
    // e.g. setChinBtn must read 0 x 40 and 16777215 x 40: a fixed height of 40 with any width.
    QCOMPARE(widget->minimumSize(), r.minimum);
    QCOMPARE(widget->maximumSize(), r.maximum);
}

void TestForm::layouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QVector<int>>("stretch");

    // A margin left at -1 in a nested layout reads back as 0.
    QTest::newRow("horizontalLayout_2") << "horizontalLayout_2" << 10 << QMargins(10, 10, 10, 10) << QVector<int>{ 1, 6 };
    // Ten stretches for the ten items of verticalLayout: the seven row layouts, infoLabel with
    // stretch 10, clearShowDataBtn and widget_3, in table order.
    QTest::newRow("verticalLayout") << "verticalLayout" << 5 << QMargins(5, 5, 5, 5)
                                    << QVector<int>{ 2, 2, 2, 0, 2, 2, 2, 10, 0, 3 };
    QTest::newRow("horizontalLayout") << "horizontalLayout" << 0 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_6") << "horizontalLayout_6" << 0 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_4") << "horizontalLayout_4" << 0 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_3") << "horizontalLayout_3" << 0 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_7") << "horizontalLayout_7" << 5 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_9") << "horizontalLayout_9" << 5 << QMargins() << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_8") << "horizontalLayout_8" << 5 << QMargins() << QVector<int>{ 1, 1, 1 };
    // QMargins takes left, top, right, bottom, so verticalLayout_4 has 1 on three sides and 5 at
    // the bottom.
    QTest::newRow("verticalLayout_4") << "verticalLayout_4" << 5 << QMargins(1, 1, 1, 5) << QVector<int>{ 1, 2, 2 };
    QTest::newRow("horizontalLayout_10") << "horizontalLayout_10" << 5 << QMargins(5, 0, 5, 0) << QVector<int>{ 1, 1 };
    QTest::newRow("horizontalLayout_11") << "horizontalLayout_11" << 5 << QMargins(5, 0, 5, 0) << QVector<int>{ 0, 0 };
    QTest::newRow("gridLayout") << "gridLayout" << 5 << QMargins() << QVector<int>{ 1, 0 };
    // One item, plotLayout, with stretch 0.
    QTest::newRow("verticalLayout_5") << "verticalLayout_5" << 0 << QMargins() << QVector<int>{ 0 };
    // plotLayout is empty after setupUi, so its count is 0 and the stretch list is empty;
    // startsEmpty checks the same count directly.
    QTest::newRow("plotLayout") << "plotLayout" << 0 << QMargins(5, 10, 10, 10) << QVector<int>{};
    QTest::newRow("horizontalLayout_5") << "horizontalLayout_5" << 5 << QMargins(0, 15, 0, 15)
                                        << QVector<int>{ 1, 1, 1, 1 };
}

void TestForm::layouts()
{
    QFETCH(QString, name);
    QFETCH(int, spacing);
    QFETCH(QMargins, margins);
    QFETCH(QVector<int>, stretch);

    // Looked up as QBoxLayout, the base of both box kinds; the count is checked before any
    // stretch, so an extra or missing item fails on the count and not on a shifted stretch.
    auto *layout = host->findChild<QBoxLayout *>(name);
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), spacing);
    // contentsMargins compares all four sides at once.
    QCOMPARE(layout->contentsMargins(), margins);
    QCOMPARE(layout->count(), stretch.size());
    for (int i = 0; i < stretch.size(); ++i)
        QCOMPARE(layout->stretch(i), stretch.at(i));
}

void TestForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("ownFont");
    QTest::addColumn<bool>("normalWeightSet");
    QTest::addColumn<bool>("kerning");

    // Family names are compared as whole strings, the bracketed part included.
    const QString mono = QStringLiteral("Times New Roman [Mono]");
    const QString hei = QStringLiteral("黑体");
    const QString roman = QStringLiteral("Times New Roman");

    QTest::newRow("MainWindow") << "MainWindow" << mono << true << false << true;
    // These carry no font of their own; family stays empty because fonts returns before reading
    // it.
    for (const char *n : { "centralWidget", "widget", "widget_3", "widget_5", "widget_4", "setFrequencyBox",
                           "clearShowDataBtn" })
        QTest::newRow(n) << n << QString() << false << false << true;
    for (const char *n : { "setChinBtn", "setEnBtn", "infoLabel" })
        QTest::newRow(n) << n << hei << true << false << true;
    // Fonts with the weight written out and kerning turned off.
    for (const char *n : { "moduleTypeLabel", "scanPortLabel", "baudRateLabel", "DpsLabel" })
        QTest::newRow(n) << n << hei << true << true << false;
    // Fonts with the weight written out and kerning on, for the combo boxes and the path edit.
    for (const char *n : { "moduleTypeBox", "portListBox", "baudRateBox", "setBaudRateBox", "setFrequencyComBox",
                           "filePathTextEdit" })
        QTest::newRow(n) << n << roman << true << true << true;
    for (const char *n : { "linkBtn", "unlinkBtn", "setBaudRateBtn", "setFrequencyBtn", "saveFileLabel",
                           "saveFilePathLabel", "saveFileBtn", "clearFilePathBtn" })
        QTest::newRow(n) << n << hei << true << true << true;
    // The three readout labels all set the weight; the two value labels use the same family as the
    // window.
    QTest::newRow("distanceLabel") << "distanceLabel" << hei << true << true << true;
    QTest::newRow("distanceValueLabel") << "distanceValueLabel" << mono << true << true << true;
    QTest::newRow("DpsValueLabel") << "DpsValueLabel" << mono << true << true << true;
}

void TestForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(bool, ownFont);
    QFETCH(bool, normalWeightSet);
    QFETCH(bool, kerning);

    // toLatin1 suffices because every object name in the rows is ASCII.
    auto *w = object<QWidget>(name.toLatin1().constData());
    QVERIFY(w);
    // WA_SetFont is set only when setFont was called on the widget itself, not when its font came
    // from a parent.
    QCOMPARE(w->testAttribute(Qt::WA_SetFont), ownFont);
    // Under a style sheet Qt 5 does not hand the window's font down, so for
    // widgets without a font of their own only its absence can be checked.
    if (!ownFont)
        return;
    QCOMPARE(w->font().family(), family);
    QCOMPARE(w->font().kerning(), kerning);
    QVERIFY(!w->font().italic());
    QVERIFY(!w->font().bold());
    // resolve() holds a bit for each font attribute set explicitly; WeightResolved tells a weight
    // written as normal apart from one merely inherited as normal.
    QCOMPARE(bool(w->font().resolve() & QFont::WeightResolved), normalWeightSet);
    // No form font carries a size: the sizes come from the style texts.
    QCOMPARE(bool(w->font().resolve() & QFont::SizeResolved), false);
}

void TestForm::styleTexts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("style");

    // The selector makes the window's background apply to the window alone, not to the widgets and
    // dialogs below it.
    QTest::newRow("window") << QStringList{ "MainWindow" } << QStringLiteral("QMainWindow#MainWindow { background-color: rgb(51, 79, 117); }");
    // Style sheets are compared as exact strings, line breaks, trailing spaces and semicolons
    // included, so even reformatting a sheet in the form fails these rows.
    QTest::newRow("control panel") << QStringList{ "widget" }
                                   << QStringLiteral("background-color: rgb(228, 231, 240);\nborder-radius: 10px;");
    QTest::newRow("language left") << QStringList{ "setChinBtn" }
                                   << QStringLiteral("background-color: rgb(125, 152, 187);\ncolor: rgb(255, 255, 255);\n"
                                                     "font-size: 22px;\ntext-align: left;\nborder-top-left-radius: 5px;\n"
                                                     "border-top-right-radius: 0px;\nborder-bottom-left-radius: 5px;\n"
                                                     "border-bottom-right-radius: 0px;\ntext-left: 20px; ");
    QTest::newRow("language right") << QStringList{ "setEnBtn" }
                                    << QStringLiteral("background-color: rgb(125, 152, 187);\ncolor: rgb(255, 255, 255);\n"
                                                      "font-size: 22px;\ntext-align: right;\nborder-top-left-radius: 0px;\n"
                                                      "border-top-right-radius: 5px;\nborder-bottom-left-radius: 0px;\n"
                                                      "border-bottom-right-radius: 5px;");
    // One row may list several widgets that must all carry the same sheet.
    QTest::newRow("field label") << QStringList{ "moduleTypeLabel", "scanPortLabel", "baudRateLabel" }
                                 << QStringLiteral("color: rgb(59, 79, 130);\nfont: 18px \"黑体\";");
    QTest::newRow("model box") << QStringList{ "moduleTypeBox" }
                               << QStringLiteral("border-radius: 0;\nborder: 2px solid #4a76b3;\ncolor: rgb(59, 79, 130);\n"
                                                 "font: 18px \"Times New Roman\";\n");
    QTest::newRow("combo") << QStringList{ "portListBox", "baudRateBox" }
                           << QStringLiteral("border-radius: 0;\nborder: 2px solid #4a76b3;\nfont: 18px \"Times New Roman\";\n"
                                             "color: rgb(59, 79, 130);");
    QTest::newRow("button") << QStringList{ "linkBtn", "unlinkBtn", "setFrequencyBtn", "clearShowDataBtn" }
                            << QStringLiteral("background-color: rgb(125, 152, 187);\ncolor: rgb(255, 255, 255);\n"
                                              "font: 18px \"黑体\";\nborder-radius: 5px;\nborder: 2px solid #4a76b3;");
    QTest::newRow("baud button") << QStringList{ "setBaudRateBtn" }
                                 << QStringLiteral("background-color: rgb(125, 152, 187);\nfont: 18px \"黑体\";\n"
                                                   "color: rgb(255, 255, 255);\nborder-radius: 5px;\nborder: 2px solid; \n"
                                                   "border-color: rgb(26, 95, 180);");
    QTest::newRow("centred combo") << QStringList{ "setBaudRateBox", "setFrequencyComBox" }
                                   << QStringLiteral("border-radius: 0;\nborder: 2px solid #4a76b3;\n"
                                                     "font: 18px \"Times New Roman\";\ncolor: rgb(59, 79, 130);\n"
                                                     "QComboBox { text-align: center; }");
    QTest::newRow("spin") << QStringList{ "setFrequencyBox" }
                          << QStringLiteral("border-radius: 0;\nborder: 2px solid #4a76b3;\nfont: 18px \"Times New Roman\";\n"
                                            "color: rgb(59, 79, 130);\ntext-align: center;");
    QTest::newRow("info log") << QStringList{ "infoLabel" }
                              << QStringLiteral("background-color: rgb(69, 104, 152);\ncolor: rgb(255, 255, 255);\n"
                                                "font-size: 15px;\nborder-radius: 0px;\ntext-align: left;\n");
    QTest::newRow("save panel") << QStringList{ "widget_3" }
                                << QStringLiteral("background-color: rgb(228, 231, 240);\nborder: 2px solid #4a76b3;\n"
                                                  "border-top-left-radius: 5px;\nborder-top-right-radius: 5px;\n"
                                                  "border-bottom-left-radius: 5px;\nborder-bottom-right-radius: 5px;");
    QTest::newRow("save heading") << QStringList{ "saveFileLabel" }
                                  << QStringLiteral("background-color: rgb(125, 152, 187);\nborder: 2px solid #4a76b3;\n"
                                                    "color: rgb(255, 255, 255);\nfont: 14px \"黑体\";\n"
                                                    "border-top-left-radius: 5px;\nborder-top-right-radius: 5px;\n"
                                                    "border-bottom-left-radius: 0px;\nborder-bottom-right-radius: 0px;\n");
    QTest::newRow("path label") << QStringList{ "saveFilePathLabel" }
                                << QStringLiteral("color: rgb(59, 79, 130);\nfont: 18px \"黑体\";\n"
                                                  "border: 0px solid #4a76b3;");
    QTest::newRow("path edit") << QStringList{ "filePathTextEdit" }
                               << QStringLiteral("background-color: rgb(255, 255, 255);\nborder-radius: 0;\n"
                                                 "color: rgb(59, 79, 130);\nfont: 18px \"Times New Roman\";");
    QTest::newRow("save button") << QStringList{ "saveFileBtn", "clearFilePathBtn" }
                                 << QStringLiteral("background-color: rgb(125, 152, 187);\ncolor: rgb(255, 255, 255);\n"
                                                   "font: 18px \"黑体\";\nborder-radius: 5px;");
    QTest::newRow("plot panel") << QStringList{ "widget_5", "widget_4" }
                                << QStringLiteral("background-color: rgb(228, 231, 240);\nborder-radius: 5px;");
    QTest::newRow("readout label") << QStringList{ "distanceLabel", "DpsLabel" }
                                   << QStringLiteral("color: rgb(59, 79, 130);\nfont: 22px \"黑体\";");
    QTest::newRow("readout value") << QStringList{ "distanceValueLabel", "DpsValueLabel" }
                                   << QStringLiteral("color: rgb(59, 79, 130);\nfont-size: 22px;");
    // A widget with no sheet returns an empty QString, which this row compares against.
    QTest::newRow("no style") << QStringList{ "centralWidget" } << QString();
}

void TestForm::styleTexts()
{
    QFETCH(QStringList, names);
    QFETCH(QString, style);
    // Each listed widget is checked in turn; QVERIFY2 names the one that is missing.
    for (const QString &name : names) {
        auto *w = object<QWidget>(name.toLatin1().constData());
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->styleSheet(), style);
    }
}

void TestForm::defaultTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The form's texts before any language switch; the language buttons keep their leading and
    // trailing spaces.
    QTest::newRow("setChinBtn") << "setChinBtn" << QStringLiteral("  中文");
    QTest::newRow("setEnBtn") << "setEnBtn" << QStringLiteral("ENGLISH  ");
    // The colon here is the full-width U+FF1A; after its own language switch the main window sets
    // an ASCII colon instead.
    QTest::newRow("moduleTypeLabel") << "moduleTypeLabel" << QStringLiteral("型号\uFF1A");
    QTest::newRow("scanPortLabel") << "scanPortLabel" << QStringLiteral("串口\uFF1A");
    QTest::newRow("baudRateLabel") << "baudRateLabel" << QStringLiteral("波特率\uFF1A");
    QTest::newRow("linkBtn") << "linkBtn" << QStringLiteral("连接");
    QTest::newRow("unlinkBtn") << "unlinkBtn" << QStringLiteral("断开");
    QTest::newRow("setBaudRateBtn") << "setBaudRateBtn" << QStringLiteral("设置波特率");
    QTest::newRow("setFrequencyBtn") << "setFrequencyBtn" << QStringLiteral("设置频率");
    QTest::newRow("clearShowDataBtn") << "clearShowDataBtn" << QStringLiteral("清空显示数据");
    QTest::newRow("saveFileLabel") << "saveFileLabel" << QStringLiteral("手动保存文件");
    QTest::newRow("saveFilePathLabel") << "saveFilePathLabel" << QStringLiteral("数据文件名");
    QTest::newRow("saveFileBtn") << "saveFileBtn" << QStringLiteral("保存");
    QTest::newRow("clearFilePathBtn") << "clearFilePathBtn" << QStringLiteral("清空");
    QTest::newRow("distanceLabel") << "distanceLabel" << QStringLiteral("距离值\uFF1A");
    QTest::newRow("distanceValueLabel") << "distanceValueLabel" << QStringLiteral("0.0");
    QTest::newRow("DpsLabel") << "DpsLabel" << QStringLiteral("频率\uFF1A");
    QTest::newRow("DpsValueLabel") << "DpsValueLabel" << QStringLiteral("0.0");
}

void TestForm::defaultTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Reading the "text" property lets labels and buttons share one path; an object with no such
    // property gives an invalid QVariant and so an empty string.
    QObject *obj = object(name.toLatin1().constData());
    QVERIFY(obj);
    QCOMPARE(obj->property("text").toString(), text);
}

void TestForm::emptyDocuments()
{
    QCOMPARE(ui->setChineseAction->text(), QStringLiteral("中文"));
    QCOMPARE(ui->setEnglishAction->text(), QStringLiteral("English"));
    // A rich-text tool tip holding both languages, split by a line break.
    QCOMPARE(ui->portListBox->toolTip(),
             QStringLiteral("<html><head/><body><p>单击鼠标右键可更新串口列表。<br/>"
                            "Right-click to refresh the serial port list.</p></body></html>"));

    // Compared once the style sheets are in force, which give the documents
    // their default fonts.
    host->show();
    // Waits until the window is exposed, so the sheets have been applied to the documents before
    // toHtml is read.
    QVERIFY(QTest::qWaitForWindowExposed(host));
    // The fixed preamble toHtml writes before the body of every document.
    const QString head = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
            "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
            "p, li { white-space: pre-wrap; }\n"
            "</style></head>");
    // The body's family and 15px come from infoLabel's font and sheet; the single empty paragraph
    // keeps the form's own alignment, family and 18px.
    QCOMPARE(ui->infoLabel->toHtml(),
             head + QStringLiteral(
                     "<body style=\" font-family:'黑体'; font-size:15px; font-weight:400; font-style:normal;\">\n"
                     "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                     "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-family:'Ubuntu'; "
                     "font-size:18px;\"><br /></p></body></html>"));
    // The path edit's body takes its family and 18px from its sheet; its empty paragraph is
    // justified.
    QCOMPARE(ui->filePathTextEdit->toHtml(),
             head + QStringLiteral(
                     "<body style=\" font-family:'Times New Roman'; font-size:18px; font-weight:400; font-style:normal;\">\n"
                     "<p align=\"justify\" style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                     "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-family:'Ubuntu';\">"
                     "<br /></p></body></html>"));
    // One empty block and no plain text: the form stores only formatting in both documents.
    for (QTextEdit *edit : { static_cast<QTextEdit *>(ui->infoLabel), ui->filePathTextEdit }) {
        QCOMPARE(edit->document()->blockCount(), 1);
        QVERIFY(edit->document()->toPlainText().isEmpty());
    }
}

void TestForm::windowProperties()
{
    QCOMPARE(host->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(host->size(), QSize(1105, 754));
    QCOMPARE(host->windowTitle(), QStringLiteral("Tervo-Mirvane"));
    QCOMPARE(host->iconSize(), QSize(15, 15));
    // The form adds no menu bar, status bar or tool bar.
    QVERIFY(!host->menuWidget());
    QVERIFY(!host->findChild<QStatusBar *>());
    QVERIFY(host->findChildren<QToolBar *>().isEmpty());
    // Both language buttons lay out right to left.
    QCOMPARE(ui->setChinBtn->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ui->setEnBtn->layoutDirection(), Qt::RightToLeft);
    for (QLabel *label : { ui->moduleTypeLabel, ui->scanPortLabel, ui->baudRateLabel, ui->saveFilePathLabel })
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(ui->saveFileLabel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(ui->distanceLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(ui->DpsLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(ui->distanceValueLabel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(ui->DpsValueLabel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(ui->setFrequencyBox->alignment(), Qt::AlignCenter);
    // The spin box allows 20 to 10000 and starts at 1000.
    QCOMPARE(ui->setFrequencyBox->minimum(), 20);
    QCOMPARE(ui->setFrequencyBox->maximum(), 10000);
    QCOMPARE(ui->setFrequencyBox->value(), 1000);

    // Shown, the panel keeps its minimum width, and once the window is wide
    // enough the two sides share the spare width 1 : 6.
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));
    // At the form's width of 1105, 1105 - 20 margins - 10 spacing leaves 1075; a 1/7 share is
    // about 153, below the 250 minimum, so the panel stays at 250.
    QCOMPARE(ui->widget->width(), 250);
    host->resize(2130, 754);
    // At 2130, 2130 - 30 leaves 2100, and 1 : 6 gives 300 and 1800; TRY_COMPARE waits for the
    // layout pass that runs from the event loop after the resize.
    TRY_COMPARE(ui->widget_5->width(), 1800);
    QCOMPARE(ui->widget->width(), 300);
    // Narrowed again, the panel falls back to its 250 minimum.
    host->resize(400, 754);
    TRY_COMPARE(ui->widget->width(), 250);
}

void TestForm::presetObjectNameIsKept()
{
    FormHost named;
    named.setObjectName(QStringLiteral("toolWindow"));
    Ui_MainWindow form;
    // setupUi names the window only while its object name is empty, so a name set beforehand
    // survives.
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("toolWindow"));
}

void TestForm::startsEmpty()
{
    // The form leaves plotLayout and all five combo boxes empty.
    QCOMPARE(ui->plotLayout->count(), 0);
    for (QComboBox *box : { ui->moduleTypeBox, ui->portListBox, ui->baudRateBox, ui->setBaudRateBox, ui->setFrequencyComBox })
        QCOMPARE(box->count(), 0);
    // The same placement objects checks from the table, read here through the form's own members.
    QCOMPARE(ui->setFrequencyBox->parentWidget(), ui->widget);
    QCOMPARE(ui->horizontalLayout_8->indexOf(ui->setFrequencyComBox), 2);
}

void TestForm::connectionsByName_data()
{
    QTest::addColumn<QString>("button");
    // Nine buttons, each with a slot of its own; moduleTypeBox has its own case.
    for (const char *n : { "setChinBtn", "setEnBtn", "linkBtn", "unlinkBtn", "clearShowDataBtn", "setBaudRateBtn",
                           "setFrequencyBtn", "saveFileBtn", "clearFilePathBtn" })
        QTest::newRow(n) << n;
}

void TestForm::connectionsByName()
{
    QFETCH(QString, button);
    // findChild is enough here: every button name is unique under the host.
    auto *b = host->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
    // Exactly one call to the button's own slot...
    QCOMPARE(host->calls.value(button), 1);
    int total = 0;
    for (int n : qAsConst(host->calls))
        total += n;
    // ...and a sum of 1 over all counts, so no other slot ran as well.
    QCOMPARE(total, 1);
    QVERIFY(host->modelTexts.isEmpty());
    // The actions reach no slot.
    ui->setChineseAction->trigger();
    ui->setEnglishAction->trigger();
    // Still one key: triggering the actions added none.
    QCOMPARE(host->calls.size(), 1);
}

void TestForm::modelBoxReachesItsSlot()
{
    // addItems makes the first item current, which reports its text once; setCurrentIndex(1)
    // reports the second, so two texts in that order.
    ui->moduleTypeBox->addItems({ QStringLiteral("KLR10"), QStringLiteral("KLVR50") });
    ui->moduleTypeBox->setCurrentIndex(1);
    QCOMPARE(host->modelTexts, QStringList({ QStringLiteral("KLR10"), QStringLiteral("KLVR50") }));
    // No button slot ran while the combo box changed.
    QVERIFY(host->calls.isEmpty());
}

// QTEST_MAIN creates the application; the moc include is needed because FormHost and TestForm
// declare Q_OBJECT inside this file.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
