// SPDX-License-Identifier: MIT
// pictavo-convert: renders any picture the viewer reads to a PNG file, for scripts and for
// file managers' thumbnails. It needs no display.
#include <fcntl.h>
#include <unistd.h>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "files/filewriter.h"
#include "limits.h"
#include "picture/formats.h"
#include "qtneeds.h"
#include "rendering.h"

using namespace pictavo;
using namespace pictavo::convert;

namespace {

constexpr int DefaultSeconds = 10;
constexpr int DefaultMemoryMiB = 512;
constexpr int MaxSide = 16384;

enum Exit { Converted = 0, Refused = 1, Usage = 2 };

QString tr(const char *text) {
    return QCoreApplication::translate("Convert", text);
}

int fail(const QString &file, const QString &reason) {
    std::fprintf(stderr, "pictavo-convert: %s: %s\n", qPrintable(file), qPrintable(reason));
    return Refused;
}

int usageError(const QString &message) {
    std::fprintf(stderr, "pictavo-convert: %s\n", qPrintable(message));
    return Usage;
}

// Qt's own notes (a missing runtime folder, an allocation refused under our limit) would
// clutter a file manager's log; every failure is reported by this program in its own words.
void quietQt(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption size{QStringLiteral("size"),
                            tr("Fit the longer side to N pixels, keeping the aspect; an icon or "
                               "cursor file gives its image nearest that size."),
                            QStringLiteral("N")};
    QCommandLineOption page{QStringLiteral("page"),
                            tr("Take image K (from 0) of an icon or cursor file."),
                            QStringLiteral("K")};
    QCommandLineOption seconds{QStringLiteral("max-seconds"),
                               tr("Give up after S seconds (default %1).").arg(DefaultSeconds),
                               QStringLiteral("S"), QString::number(DefaultSeconds)};
    QCommandLineOption memory{
        QStringLiteral("max-memory"),
        tr("Give up when the picture needs more than M MiB (default %1).").arg(DefaultMemoryMiB),
        QStringLiteral("M"), QString::number(DefaultMemoryMiB)};

    CommandLine() {
        parser.setApplicationDescription(
            tr("Renders an icon, cursor, bitmap or metafile to a PNG file."));
        parser.addOptions({size, page, seconds, memory});
        parser.addPositionalArgument(QStringLiteral("INPUT"), tr("The picture to read."));
        parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                     tr("The PNG file to write; - for standard output."));
    }

    // A whole number in [low, high] from an option, or nothing.
    std::optional<int> number(const QCommandLineOption &option, int low, int high) const {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < low || value > high) return std::nullopt;
        return value;
    }
};

// The bytes of a file small enough to look through before it is loaded; a larger one, or one
// that cannot be read, is left to the loader and starts everything it might need.
constexpr qint64 LookThroughBytes = 16 << 20;
std::optional<QByteArray> smallFileBytes(const QString &input) {
    if (!QFileInfo(input).isFile()) return std::nullopt;  // a pipe is read once, by the loader
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(LookThroughBytes + 1);
    if (bytes.size() > LookThroughBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Why the system could not read a file ("No such file or directory", "Is a directory"), or
// nothing when it can: the loader's failure was then the content's. Opened without waiting,
// so a pipe with no writer is not waited for.
QString systemReadError(const QString &input) {
    const int fd = ::open(QFile::encodeName(input).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char byte = 0;
    const bool failed = fd < 0 || (::read(fd, &byte, 1) < 0 && errno != EAGAIN);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return failed ? systemErrorText(error) : QString();
}

// Fonts need a GUI application; without a display it runs offscreen. Its platform plugin
// and font caches are ours, mapped outside the picture's memory budget.
std::unique_ptr<QGuiApplication> startFonts(int &argc, char **argv, qint64 memoryBytes) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Found directly, also when the plugin folders were dropped.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH",
                QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                  QStringLiteral("/platforms")));
    useOwnFontSetupWhereNeeded();
    uncapMemory();
    const RuntimeFolderWatch runtimeFolders;
    auto gui = std::make_unique<QGuiApplication>(argc, argv);
    runtimeFolders.removeMade();
    if (!capMemory(memoryBytes)) return nullptr;
    return gui;
}

// Qt maps a PNG's quality 70 to zlib's level 2: several times faster to write than its
// default for a thumbnail, and the file comes out no larger.
constexpr int PngQuality = 70;

QByteArray encodePng(const QImage &image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", PngQuality)) return {};
    return png;
}

}  // namespace

int main(int argc, char **argv) {
    qInstallMessageHandler(quietQt);
    QCoreApplication::setApplicationName(QStringLiteral("pictavo-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTAVO_VERSION));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    CommandLine line;
    QCommandLineParser &parser = line.parser;
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(line.help) || parser.isSet(line.version)) {
        const QCoreApplication app(argc, argv);
        if (parser.isSet(line.help)) parser.showHelp(0);
        parser.showVersion();
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) return usageError(tr("give one INPUT and one OUTPUT file"));
    RenderRequest request;
    if (parser.isSet(line.size)) {
        request.size = line.number(line.size, 1, MaxSide);
        if (!request.size)
            return usageError(tr("--size takes a whole number from 1 to %1").arg(MaxSide));
    }
    if (parser.isSet(line.page)) {
        request.page = line.number(line.page, 0, INT_MAX);
        if (!request.page) return usageError(tr("--page takes a whole number from 0"));
    }
    const auto seconds = line.number(line.seconds, 1, 3600);
    const auto memory = line.number(line.memory, 1, 1 << 20);
    if (!seconds || !memory) return usageError(tr("the limits take whole numbers from 1"));
    const QString &input = files[0];
    const QString &output = files[1];

    if (!startClock(*seconds)) return fail(input, tr("the time limit cannot be set"));
    const qint64 memoryBytes = qint64(*memory) << 20;
    if (!capMemory(memoryBytes)) return fail(input, tr("the memory limit cannot be set"));
    std::unique_ptr<QGuiApplication> gui;
    QByteArray png;
    try {
        const std::optional<QByteArray> bytes = smallFileBytes(input);
        // With no plugin folders Qt loads no plugin; its built-in PNG and BMP readers remain.
        if (bytes && !needsImagePlugins(*bytes)) QCoreApplication::setLibraryPaths({});
        const Picture::Loaded loaded =
            bytes ? Picture::fromBytes(*bytes) : Picture::fromStream(input);
        if (loaded.error == LoadError::Unreadable) {
            const QString reason = systemReadError(input);
            return fail(input, reason.isEmpty() ? describe(loaded.error) : reason);
        }
        if (!loaded.ok()) return fail(input, describe(loaded.error));
        if (loaded.picture.kind() == PictureKind::Metafile && (!bytes || needsFonts(*bytes))) {
            gui = startFonts(argc, argv, memoryBytes);
            if (!gui) return fail(input, tr("the memory limit cannot be set"));
        }
        const Rendered rendered = render(loaded.picture, request);
        if (!rendered.error.isEmpty()) return fail(input, rendered.error);
        png = encodePng(rendered.image);
    } catch (const std::bad_alloc &) {
        return fail(input, tr("not enough memory for the picture"));
    }
    if (png.isEmpty()) return fail(input, tr("the PNG cannot be encoded"));

    // Only a finished picture touches the output: a file is replaced whole or not at all, a pipe
    // or device is written through and kept.
    stopClock();
    if (const QString error = FileWriter().write(output, png); !error.isEmpty())
        return fail(output, error);
    return Converted;
}
