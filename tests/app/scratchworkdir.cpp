/*
 * Makes the temporary directory the working directory while the object lives, then restores the
 * previous one.
 */
#include "scratchworkdir.h"

#include <QDir>

ScratchWorkDir::ScratchWorkDir()
    : m_previous(QDir::currentPath())
{
    // If the temporary directory could not be made, the working directory stays where it was.
    if (m_dir.isValid())
        QDir::setCurrent(m_dir.path());
}

ScratchWorkDir::~ScratchWorkDir()
{
    QDir::setCurrent(m_previous);
}
