#ifndef HISTORYWINDOW_H
#define HISTORYWINDOW_H

#include <QPointF>
#include <QVector>

// The plot shows at most this many of the newest distances: 10001, so that a
// full window runs from x = 0 to x = 10000.
constexpr int historyCapacity = 10001;

// Appends samples to the history, oldest first, and drops the oldest beyond
// historyCapacity in one step.
void appendToHistory(QVector<int> &history, const QVector<int> &samples);

// The history as curve points: x = position in the window, y = distance.
QVector<QPointF> historyPoints(const QVector<int> &history);

#endif // HISTORYWINDOW_H
