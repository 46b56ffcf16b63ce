#include "devicetables.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex sharedTextMutex;
QString currentModelText;
} // namespace

// Definition order is construction order: the tables are built in the order the
// rest of the tool documents them, and destroyed in reverse after main returns.
const QStringList modelList = {
    QStringLiteral("KLR10"), QStringLiteral("KLR20"), QStringLiteral("KLR50"),
    QStringLiteral("KLVR50"), QStringLiteral("KLVR100"), QStringLiteral("KLVR200"),
    QStringLiteral("KLVR300"), QStringLiteral("KLVR600"), QStringLiteral("KLVR1500"),
};
// Not in numeric order: "230400" after "921600" is the order the form shows.
const QStringList baudRateList = {
    QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
    QStringLiteral("115200"), QStringLiteral("256000"), QStringLiteral("460800"),
    QStringLiteral("921600"), QStringLiteral("230400"),
};
const QStringList rateListKLR20 = {
    QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20"),
    QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
};
const QStringList rateListKLR50 = {
    QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20"),
    QStringLiteral("50"), QStringLiteral("100"),
};

namespace {
QString saveFilePathText;
} // namespace

const QStringList klrModelList = {
    QStringLiteral("KLR10"), QStringLiteral("KLR20"), QStringLiteral("KLR50"),
};
const QStringList klvrModelList = {
    QStringLiteral("KLVR50"), QStringLiteral("KLVR100"), QStringLiteral("KLVR200"),
    QStringLiteral("KLVR300"), QStringLiteral("KLVR600"), QStringLiteral("KLVR1500"),
};
// No model divides its distance today; the list keeps the hook the decoder tests.
const QStringList unitDivideList;

std::atomic<bool> isChinese { true };
std::atomic<int> plotBatchSize { 50 };
int mcuClock = 1000000;

QString currentModel()
{
    QMutexLocker locker(&sharedTextMutex);
    return currentModelText;
}

void setCurrentModel(const QString &model)
{
    QMutexLocker locker(&sharedTextMutex);
    currentModelText = model;
}

QString saveFilePath()
{
    QMutexLocker locker(&sharedTextMutex);
    return saveFilePathText;
}

void setSaveFilePath(const QString &path)
{
    QMutexLocker locker(&sharedTextMutex);
    saveFilePathText = path;
}
