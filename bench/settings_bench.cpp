// SPDX-License-Identifier: MIT
// What the settings file costs the window: an organizer Insert and Remove among 200 and
// 2,000 favourites, and closing the viewer with 200, each until control is back in the event
// loop and the file written (window-thread time).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "app/forms.h"
#include "app/viewerlinks.h"
#include "favourites/frmorgfav.h"
#include "ratios.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/viewerparts.h"
#include "viewer/frmview.h"

namespace {

// Positions in the organizer's Toolbar1Buttons, passed to organizerAction.
constexpr int RemoveButton = 2;
constexpr int InsertButton = 5;

// Flushes at once, so that this preparatory write is not left to fall into a timed section.
void storeFavourites(int count) {
    QStringList favourites;
    for (int k = 0; k < count; ++k)
        favourites << QStringLiteral("/home/user/pictures/folder %1").arg(k);
    pictavo::writeNumberedList(pictavo::Reg(), pictavo::schema::Favourit,
                               pictavo::schema::FavPrefix, favourites);
    pictavo::Reg().store().flush();
}

// Handles the events of showing the window before returning, so callers start with a viewer that
// is already open.
std::unique_ptr<pictavo::FrmView> openViewer() {
    auto view = std::make_unique<pictavo::FrmView>();
    pictavo::linkViewer(*view);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// Shared body of the Insert and Remove benchmarks; the number of favourites comes from the
// benchmark's Arg.
void organizerAction(benchmark::State &state, int button) {
    const int count = int(state.range(0));
    storeFavourites(count);
    const auto view = openViewer();
    pictavo::testsupport::viewMenus(*view).MnuFav[1]->trigger();
    pictavo::FrmOrgFav &organizer = pictavo::forms::OrgFav();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass changes the list, so it is put back with the clock stopped; otherwise Remove
        // would work on 200 favourites, then 199, then 198. The first item is selected again so
        // that each pass acts on the same row.
        storeFavourites(count);
        organizer.GetAllMenus();
        view->RestoreFav();
        organizer.ListView1->setCurrentItem(organizer.ListView1->topLevelItem(0));
        // Works off the events the reset has queued, which would otherwise be counted with the
        // button's action.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        organizer.Toolbar1Buttons[button]->trigger();
        QCoreApplication::processEvents();  // the file is written here
    }
    pictavo::forms::discardOrgFav();
}

void BM_OrganizerRemove(benchmark::State &state) {
    organizerAction(state, RemoveButton);
}
BENCHMARK(BM_OrganizerRemove)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OrganizerInsert(benchmark::State &state) {
    organizerAction(state, InsertButton);
}
BENCHMARK(BM_OrganizerInsert)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// A closed viewer cannot be timed again, so each pass builds its own; only close() and the event
// handling after it are timed, not the opening or the destruction.
void BM_ViewerClose(benchmark::State &state) {
    storeFavourites(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto view = openViewer();
        state.ResumeTiming();
        view->close();
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewerClose)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Set before QApplication is constructed, because Qt chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A settings file of its own, on the disk the user's would be on.
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(cache);
    // Qt replaces the XXXXXX with random characters. Declared before the application and the
    // store, the folder is destroyed after both and takes the settings file with it.
    QTemporaryDir config(cache + QStringLiteral("/pictavo-bench-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    pictavo::IniSettingsStore store;
    // Must come before the benchmarks run, since storeFavourites writes through Reg().
    pictavo::useStoreForReg(store);
    pictavo::Reg().setTitle(pictavo::schema::Application);
    pictavo::bench::runBenchmarks(argc, argv);
    return 0;
}
