// SPDX-License-Identifier: MIT
// Stepping through a folder of 2,000 icons with F5 ("Next Icon") in the real viewer, each
// step painted on screen, against floors, minimal Qt programs that read the next file with
// Qt's reader on each step and paint it: "floor" only paints the picture; "textfloor" also
// draws the texts a step changes, as cheaply as Qt draws text; "listfloor" shows the folder's
// names in a stock list of the viewer's size with the file selected. CPU of the whole process
// and wall time per step, medians of interleaved repetitions (ratios.h), ours over each floor
// at the end.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QWidget>
#include <map>
#include <string_view>

#include "ratios.h"
#include "support/encoders.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;

namespace {

constexpr int kIcons = 2000;

QImage gradient(int side, int seed) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y,
                           qRgba((x * 255) / side, (y * 255) / side, (seed * 37 + x * y) & 0xFF,
                                 x < side / 8 ? 0 : 255));
    return image;
}

// A folder of icons whose first image is the 32-pixel one (the one either side shows), with a
// 16-pixel one and, when asked, a 256-pixel PNG. The files are dated an hour back, as the
// files of a folder someone browses are, not written a moment ago.
QString iconFolder(bool withPng) {
    static std::map<bool, std::unique_ptr<QTemporaryDir>> folders;
    auto &dir = folders[withPng];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QList<QByteArray> variants;
        for (int seed = 0; seed < 8; ++seed) {
            QList<testsupport::IconImage> images = {{gradient(32, seed), 32},
                                                    {gradient(16, seed), 8}};
            if (withPng) images.append({gradient(256, seed), 32, true});
            variants.append(testsupport::encodeIcon(images));
        }
        for (int i = 0; i < kIcons; ++i) {
            const QString path =
                dir->filePath(QStringLiteral("icon%1.ico").arg(i, 4, 10, QChar(u'0')));
            testsupport::writeFile(path, variants[i % variants.size()]);
            testsupport::ageModificationTime(path);
        }
        testsupport::ageModificationTime(dir->path());
    }
    return dir->path();
}

// The viewer at 100% (each icon at its own size) on the folder; F5 then steps.
class ViewerStepper {
public:
    explicit ViewerStepper(bool withPng) {
        testsupport::viewMenus(m_session.view()).MnuZoom[1]->trigger();
        m_session.view().setIconPath(iconFolder(withPng));
        QCoreApplication::processEvents();
        m_next = testsupport::viewMenus(m_session.view()).MnuView[4];
    }
    void step() {
        m_next->trigger();
        QCoreApplication::processEvents();
    }

private:
    testsupport::ViewerSession m_session;
    QAction *m_next = nullptr;
};

class FloorView : public QWidget {
public:
    using QWidget::QWidget;
    // Reads the file with Qt's reader and paints it next.
    void showFile(const QString &path) {
        m_image = QImageReader(path).read();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPoint(0, 0), m_image);
    }

private:
    QImage m_image;
};

QStringList iconNames(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.ico")}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

class FloorStepper {
public:
    explicit FloorStepper(bool withPng)
        : m_folder(iconFolder(withPng)), m_names(iconNames(m_folder)) {
        m_view.resize(256, 256);
        m_view.show();
        QCoreApplication::processEvents();
    }
    void step() {
        m_index = (m_index + 1) % int(m_names.size());
        m_view.showFile(m_folder + u'/' + m_names[m_index]);
        QCoreApplication::processEvents();
    }

private:
    const QString m_folder;
    const QStringList m_names;
    FloorView m_view;
    int m_index = 0;
};

// The list floor: a list of the viewer's file list's size beside the picture; F5 makes the
// next name current, and the list's own signal reads and paints the file.
class ListFloorStepper {
public:
    explicit ListFloorStepper(bool withPng)
        : m_folder(iconFolder(withPng)), m_names(iconNames(m_folder)) {
        m_window.resize(420, 260);
        m_list.setModel(&m_names);
        m_list.setUniformItemSizes(true);
        m_list.setGeometry(0, 0, 156, 121);
        m_view.setGeometry(160, 0, 256, 256);
        QObject::connect(m_list.selectionModel(), &QItemSelectionModel::currentRowChanged, &m_view,
                         [this](const QModelIndex &current) {
                             m_view.showFile(m_folder + u'/' + current.data().toString());
                         });
        m_window.show();
        QCoreApplication::processEvents();
    }
    void step() {
        const int next = (m_list.currentIndex().row() + 1) % m_names.rowCount();
        m_list.setCurrentIndex(m_names.index(next));
        QCoreApplication::processEvents();
    }

private:
    const QString m_folder;
    QStringListModel m_names;
    QWidget m_window;
    QListView m_list{&m_window};
    FloorView m_view{&m_window};
};

// The text floor: the picture floor and the texts a step changes in the viewer, drawn as cheaply
// as Qt draws text, each laid out once (QStaticText): a list of the folder's names, the current
// one highlighted, repainting only the rows that change and scrolled a row at a time, and two
// panels with the name and the position. What no viewer that shows those texts can do without.
QStaticText staticText(const QString &text) {
    QStaticText result(text);
    result.setTextFormat(Qt::PlainText);
    result.setPerformanceHint(QStaticText::AggressiveCaching);
    return result;
}

class TextRows : public QWidget {
public:
    TextRows(const QStringList &names, QWidget *parent)
        : QWidget(parent), m_names(names), m_rowHeight(fontMetrics().height()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setCurrent(int current) {
        const int before = m_current;
        m_current = current;
        const int visible = height() / m_rowHeight;
        update(rowRect(before));
        if (current < m_top || current >= m_top + visible) {
            const int top = std::max(0, current - visible + 1);
            scroll(0, (m_top - top) * m_rowHeight);
            m_top = top;
        }
        update(rowRect(current));
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        const QRect area = event->rect();
        for (int row = m_top + area.top() / m_rowHeight;
             row < m_names.size() && rowRect(row).top() <= area.bottom(); ++row) {
            const QRect rect = rowRect(row);
            const bool current = row == m_current;
            painter.fillRect(rect, palette().color(current ? QPalette::Highlight : QPalette::Base));
            painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
            QStaticText &text = m_texts[row];
            if (text.text().isEmpty()) text = staticText(m_names[row]);
            painter.drawStaticText(rect.topLeft() + QPoint(2, 0), text);
        }
    }

private:
    QRect rowRect(int row) const {
        return QRect(0, (row - m_top) * m_rowHeight, width(), m_rowHeight);
    }

    const QStringList &m_names;
    const int m_rowHeight;
    QHash<int, QStaticText> m_texts;  // each name laid out once
    int m_current = 0;
    int m_top = 0;
};

class TextPanel : public QWidget {
public:
    explicit TextPanel(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void setText(const QString &text) {
        m_text = staticText(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.drawStaticText(QPoint(3, 2), m_text);
    }

private:
    QStaticText m_text;
};

class TextFloorStepper {
public:
    explicit TextFloorStepper(bool withPng)
        : m_folder(iconFolder(withPng)), m_names(iconNames(m_folder)) {
        m_window.resize(420, 300);
        m_list.setGeometry(0, 0, 156, 121);
        m_view.setGeometry(160, 0, 256, 256);
        m_name.setGeometry(0, 270, 200, 20);
        m_position.setGeometry(204, 270, 80, 20);
        m_window.show();
        QCoreApplication::processEvents();
    }
    void step() {
        m_index = (m_index + 1) % int(m_names.size());
        m_list.setCurrent(m_index);
        m_view.showFile(m_folder + u'/' + m_names[m_index]);
        m_name.setText(m_names[m_index]);
        m_position.setText(QString::number(m_index + 1) + u'/' + QString::number(m_names.size()));
        QCoreApplication::processEvents();
    }

private:
    const QString m_folder;
    const QStringList m_names;
    QWidget m_window;
    TextRows m_list{m_names, &m_window};
    FloorView m_view{&m_window};
    TextPanel m_name{&m_window};
    TextPanel m_position{&m_window};
    int m_index = 0;
};

template <typename Stepper>
void steps(benchmark::State &state, bool withPng) {
    Stepper stepper(withPng);
    for (auto _ : state) stepper.step();
}

template <typename Stepper>
void untimedSteps(int count, bool withPng) {
    Stepper stepper(withPng);
    for (int i = 0; i < count; ++i) stepper.step();
}

// "--steps N [--png] [--floor | --textfloor | --listfloor]": N steps of the viewer (or of a floor)
// alone, no timing, for an instruction count under callgrind; the difference of two counts divided
// by that of their steps is one step's.
bool profileSteps() {
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--steps"));
    if (at < 0 || at + 1 >= arguments.size()) return false;
    const int count = arguments[at + 1].toInt();
    const bool withPng = arguments.contains(QStringLiteral("--png"));
    if (arguments.contains(QStringLiteral("--floor")))
        untimedSteps<FloorStepper>(count, withPng);
    else if (arguments.contains(QStringLiteral("--textfloor")))
        untimedSteps<TextFloorStepper>(count, withPng);
    else if (arguments.contains(QStringLiteral("--listfloor")))
        untimedSteps<ListFloorStepper>(count, withPng);
    else
        untimedSteps<ViewerStepper>(count, withPng);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (profileSteps()) return 0;
    using Runner = void (*)(benchmark::State &, bool);
    const std::pair<const char *, Runner> runners[] = {{"viewer", steps<ViewerStepper>},
                                                       {"floor", steps<FloorStepper>},
                                                       {"textfloor", steps<TextFloorStepper>},
                                                       {"listfloor", steps<ListFloorStepper>}};
    for (const char *icons : {"icons", "icons_with_png"})
        for (const auto &[name, runner] : runners)
            benchmark::RegisterBenchmark((std::string(name) + '/' + icons).c_str(), runner,
                                         std::string_view(icons) != "icons")
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
    const auto medians = bench::runBenchmarks(argc, argv);
    std::vector<bench::Ratio> ratios;
    const std::string notAFloor = "not a floor: our list paints less than a stock QListView";
    for (const char *floor : {"floor", "textfloor", "listfloor"})
        for (const char *icons : {"icons", "icons_with_png"})
            for (const bench::Measure &clock : {bench::Cpu, bench::Wall})
                ratios.push_back({std::string("viewer / ") + floor + ", " + icons,
                                  std::string("viewer/") + icons, std::string(floor) + '/' + icons,
                                  clock, std::string_view(floor) == "listfloor" ? notAFloor : ""});
    // What the texts alone cost a step, however plainly they are drawn.
    for (const char *icons : {"icons", "icons_with_png"})
        for (const bench::Measure &clock : {bench::Cpu, bench::Wall})
            ratios.push_back({std::string("textfloor / floor, ") + icons,
                              std::string("textfloor/") + icons, std::string("floor/") + icons,
                              clock});
    bench::printRatios(medians, ratios);
    return 0;
}
