// SPDX-License-Identifier: MIT
// pictavo-convert --size 256 as a whole process, against the converter a Linux user would
// otherwise reach for on the same file, timed side by side in one run: libwmf's wmf2gd for
// WMF (it needs the URW fonts), ImageMagick's convert for ICO and BMP (Debian's ImageMagick
// has no WMF reader). Nothing on Linux converts EMF besides an office suite, so EMF runs
// alone. The repetitions of all programs are interleaved; the ratios printed at the end are
// medians, ours over theirs (below 1, we are faster), wall-clock and the children's processor
// time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "ratios.h"
#include "support/corpus.h"
#include "support/encoders.h"

extern char **environ;

using namespace pictavo::testsupport;

namespace {

// Runs a program to its end, its output thrown away; false when it failed.
bool runProcess(const std::vector<std::string> &argv) {
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

QImage drawing(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 200, 40));
    p.setPen(QPen(Qt::black, side / 32.0));
    p.drawEllipse(QRectF(side * 0.05, side * 0.05, side * 0.9, side * 0.9));
    p.setBrush(QColor(30, 90, 200));
    p.drawRect(QRectF(side * 0.3, side * 0.3, side * 0.4, side * 0.4));
    return image;
}

QImage landscape(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(250, 210, 120));
    p.fillRect(image.rect(), sky);
    return image;
}

struct Tool {
    std::string name;
    std::vector<std::string> argv;  // {in} and {out} are replaced
};

struct Case {
    std::string file;
    std::vector<Tool> tools;
};

std::vector<std::string> expand(const std::vector<std::string> &argv, const std::string &in,
                                const std::string &out) {
    std::vector<std::string> result;
    for (std::string a : argv) {
        for (const auto &[key, value] : {std::pair{std::string("{in}"), in}, {"{out}", out}})
            if (const size_t at = a.find(key); at != std::string::npos)
                a.replace(at, key.size(), value);
        result.push_back(a);
    }
    return result;
}

// Processor time (user and system) of the children that ended so far, in milliseconds.
double childrenCpuMs() {
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string work = dir.path().toStdString() + '/';
    const std::string ours = PICTAVO_CONVERT;
    const std::string magick = QFile::exists("/usr/bin/convert") ? "/usr/bin/convert" : "";
    const std::string wmf2gd = QFile::exists("/usr/bin/wmf2gd") ? "/usr/bin/wmf2gd" : "";

    // A multi-image icon as icon sets ship them, and a photo-sized bitmap.
    writeFile(
        dir.filePath("multi.ico"),
        encodeIcon({{drawing(16), 32}, {drawing(32), 32}, {drawing(48), 32}, {drawing(256), 32}}));
    writeFile(dir.filePath("photo.bmp"), encodeBmp(landscape(1024, 768), 24));
    // The libwmf drawing is in the extra set; its cases are left out when that is absent.
    for (const char *name :
         {"wmf/poi__santa.wmf", "wmf/libwmf__2doorvan.wmf", "emf/wmf2svg__fulltest.emf"})
        QFile::copy(corpusFile(QString::fromLatin1(name)),
                    dir.filePath(QFileInfo(name).fileName()));

    const Tool pictavo{"pictavo-convert", {ours, "--size", "256", "{in}", "{out}"}};
    std::vector<Case> cases;
    for (const char *wmf : {"poi__santa.wmf", "libwmf__2doorvan.wmf"}) {
        Case c{wmf, {pictavo}};
        if (!wmf2gd.empty())
            c.tools.push_back({"wmf2gd",
                               {wmf2gd, "-t", "png", "--maxwidth=256", "--maxheight=256",
                                "--maxpect", "-o", "{out}", "{in}"}});
        cases.push_back(c);
    }
    cases.push_back({"wmf2svg__fulltest.emf", {pictavo}});
    for (const char *raster : {"multi.ico", "photo.bmp"}) {
        Case c{raster, {pictavo}};
        // ImageMagick reads every image of an icon; it is handed the 256 one, as we pick it.
        const std::string input = std::string(raster) == "multi.ico" ? "{in}[3]" : "{in}";
        if (!magick.empty())
            c.tools.push_back({"imagemagick", {magick, input, "-resize", "256x256", "{out}"}});
        cases.push_back(c);
    }

    for (const Case &c : cases) {
        const std::string in = work + c.file;
        if (!QFile::exists(QString::fromStdString(in))) continue;
        for (const Tool &tool : c.tools) {
            const auto command = expand(tool.argv, in, work + c.file + "." + tool.name + ".png");
            benchmark::RegisterBenchmark((c.file + "/" + tool.name).c_str(),
                                         [command](benchmark::State &state) {
                                             const double before = childrenCpuMs();
                                             for (auto _ : state)
                                                 if (!runProcess(command)) {
                                                     state.SkipWithError("the converter failed");
                                                     break;
                                                 }
                                             state.counters["child_cpu_ms"] = benchmark::Counter(
                                                 childrenCpuMs() - before,
                                                 benchmark::Counter::kAvgIterations);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    const auto medians = pictavo::bench::runBenchmarks(argc, argv);
    std::vector<pictavo::bench::Ratio> ratios;
    for (const Case &c : cases)
        for (const Tool &tool : c.tools) {
            if (tool.name == pictavo.name) continue;
            const std::string label = c.file + " / " + tool.name;
            const std::string ours = c.file + "/" + pictavo.name, theirs = c.file + "/" + tool.name;
            ratios.push_back({label, ours, theirs, pictavo::bench::Wall});
            ratios.push_back(
                {label, ours, theirs, {pictavo::bench::Measure::Counter, "child_cpu_ms"}});
        }
    pictavo::bench::printRatios(medians, ratios);
    return 0;
}
