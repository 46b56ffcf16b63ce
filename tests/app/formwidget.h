#ifndef FORMWIDGET_H
#define FORMWIDGET_H

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

// A widget of the window's form by its object name; a missing one is a broken
// form, not a failed check, so the test stops at once.
template<typename T>
T *formWidget(const QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

#endif // FORMWIDGET_H
