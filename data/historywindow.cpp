/*
 * Keeps the newest historyCapacity distances by appending a batch, then cutting the surplus from
 * the front in one step. It turns them into points whose x is their index.
 */
#include "historywindow.h"

void appendToHistory(QVector<int> &history, const QVector<int> &samples)
{
    history += samples;
    const int surplus = history.size() - historyCapacity;
    if (surplus > 0)
        history.remove(0, surplus);
}

QVector<QPointF> historyPoints(const QVector<int> &history)
{
    const int count = history.size();
    QVector<QPointF> points(count);
    QPointF *out = points.data();
    const int *in = history.constData();
    for (int k = 0; k < count; ++k)
        out[k] = QPointF(k, in[k]);
    return points;
}
