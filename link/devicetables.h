#ifndef DEVICETABLES_H
#define DEVICETABLES_H

#include <QString>
#include <QStringList>

#include <atomic>

// Sensor models, baud rates and output rates the tool knows. Built before main
// runs and never changed afterwards, so any thread reads them without a lock.
extern const QStringList modelList;
extern const QStringList baudRateList;
extern const QStringList rateListKLR20;
extern const QStringList rateListKLR50;
extern const QStringList klrModelList;
extern const QStringList klvrModelList;
extern const QStringList unitDivideList;

// The little state that the GUI, link and history threads share outside the
// signal connections. The two texts are copied in and out under one mutex that
// guards nothing else, so it is never held together with another lock.
QString currentModel();
void setCurrentModel(const QString &model);
QString saveFilePath();
void setSaveFilePath(const QString &path);

extern std::atomic<bool> isChinese;
extern std::atomic<int> plotBatchSize;

// Clock base of the output-rate command; used on the GUI thread only.
extern int mcuClock;

#endif // DEVICETABLES_H
