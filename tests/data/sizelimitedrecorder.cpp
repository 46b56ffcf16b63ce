// The text recorder in a process of its own whose file size limit stands in
// for a disk that fills up. It appends one batch under the limit, lifts the
// limit as freed space would, appends a second batch, and prints every message
// the recorder reports, one per line.
//
//   sizelimitedrecorder <file> <limit in bytes> <lines in the first batch> <lines in the second>
//
// Line n of the two batches (counted from 0 across both) reads
// "[2024-05-01 13:45:07]    " followed by 1000 + n.

#include "txtfilesaver.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

bool setFileSizeLimit(rlim_t bytes)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

QStringList lines(int first, int count)
{
    QStringList out;
    for (int n = first; n < first + count; ++n)
        out << QStringLiteral("[2024-05-01 13:45:07]    %1").arg(1000 + n);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: sizelimitedrecorder <file> <limit> <first batch> <second batch>\n");
        return 2;
    }
    const QString path = args.at(1);
    const int first = args.at(3).toInt();
    const int second = args.at(4).toInt();

    // Past the limit a write fails with EFBIG, as on a full disk, instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    TxtFileSaver saver;
    QObject::connect(
            &saver, &TxtFileSaver::updateInfoLabelSignal, &saver,
            [](const QString &message) {
                std::printf("%s\n", message.toUtf8().constData());
                std::fflush(stdout);
            },
            Qt::DirectConnection);
    const auto save = [&saver, &path](const QStringList &batch) {
        QMetaObject::invokeMethod(&saver, [&saver, &path, batch] { saver.saveFileSlot(path, batch); },
                                  Qt::BlockingQueuedConnection);
    };

    if (!setFileSizeLimit(rlim_t(args.at(2).toLongLong())))
        return 3;
    save(lines(0, first));
    if (!setFileSizeLimit(RLIM_INFINITY))
        return 3;
    save(lines(first, second));
    return 0;
}
